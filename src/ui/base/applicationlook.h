// The visual styles of the whole user interface, chosen by command id and kept in the settings
// ("ApplicationLook"). Each look is a colour scheme on the platform's widget style; the ids are
// the contract, an id outside the table gets the default scheme and is kept as it is. In every
// look a disabled control shows its text faded toward its background, so a command that cannot
// run never looks as if it could.
#pragma once

#include "ui/base/commandids.h"

#include <QString>

#include <span>

class QSettings;

struct CApplicationLook
{
    unsigned id;
    unsigned name;  // the number of its name in the Style menu
    bool offered;   // false: listed, but cannot be chosen
};

namespace APPLICATION_LOOK {
inline constexpr unsigned kDefault = RIBBON_COMMAND::kLookBlue;
// The settings value that holds the current look.
inline const QString kSettingsKey = QStringLiteral("ApplicationLook");
}  // namespace APPLICATION_LOOK

// Every look, in the order of the Style menu.
[[nodiscard]] std::span<const CApplicationLook> GetApplicationLooks();

// The look stored in settings, or the default when none is.
[[nodiscard]] unsigned ReadApplicationLook(const QSettings& settings);

// Gives the application the colour scheme of look id and stores id in settings (when it is not
// stored already).
void ApplyApplicationLook(unsigned id, QSettings& settings);
