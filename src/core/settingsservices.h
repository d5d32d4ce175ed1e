// CSettingsServices: the user's remembered choices (the last holding-tab size and type, the
// notices not to be shown again), the display the program shows on and the user's way of writing
// counts (core/countformat.h). The choices live in the application's settings behind this
// interface, never in process-wide state, so that every thread reads a consistent copy and every
// test starts from known choices; a worker thread answers from a copy taken when it starts, and
// what it chooses stays in that copy. Reached through GetSettingsServices
// (core/applicationservices.h).
#pragma once

#include "core/countformat.h"
#include "core/units.h"

#include <memory>
#include <optional>

// The holding-tab size and type the user chose last, offered again by every new set of tabs.
// Each size keeps the length unit it was given in, so a later part in another unit gets the same
// length.
struct CRememberedTabDefaults
{
    double height = 0.0;
    ELengthUnit heightUnits = ELengthUnit::Inches;
    double length = 0.0;
    ELengthUnit lengthUnits = ELengthUnit::Inches;
    int type = 0;

    [[nodiscard]] bool operator==(const CRememberedTabDefaults&) const = default;
};

// The notices shown with the check box "Do not show this dialog again." (string 198).
enum class EOptOutNotice
{
    DrillConversion,       // a drill cut becomes line cuts
    DrillOffsetTooSmall,   // the offset of a drill cut's holes is below the tool
    DrillOffsetSpecified,  // a drill cut's holes are offset by the specified size
    ToolPathOffset,        // a cut changes between filled and unfilled with an unfitting side
};

class CSettingsServices
{
  public:
    virtual ~CSettingsServices() = default;

    // The tab size and type the user chose last; none before the first choice.
    [[nodiscard]] virtual std::optional<CRememberedTabDefaults>
    GetRememberedTabDefaults() const = 0;
    virtual void SetRememberedTabDefaults(const CRememberedTabDefaults& defaults) = 0;
    // Whether the user asked not to see the notice again.
    [[nodiscard]] virtual bool IsNoticeOptedOut(EOptOutNotice notice) const = 0;
    virtual void SetNoticeOptedOut(EOptOutNotice notice) = 0;
    // The height in pixels of the screen the program shows on; drawing sizes follow it.
    [[nodiscard]] virtual int GetScreenHeight() const = 0;
    // How the counts of messages are written for the user (grouped in the user's locale); a
    // worker keeps the one it was started with.
    [[nodiscard]] virtual std::shared_ptr<const CCountFormat> GetCountFormat() const = 0;
};
