// CCutToolPathCommands: the decisions behind a cut's "ToolPath" commands — the side of the line
// the tool runs on (On, Inside, Outside), the offset from the line, and the option sheet — for
// the one cut the user has selected. Each change is one undo step
// (UNDO::CChangeCutToolPathCommand) and a change that would change nothing records nothing.
//
// The cut: the single selected cut of a document with a part, in select mode, that is no group
// (a group machines through its own settings). Without one every command is disabled and does
// nothing. The ribbon (main window) and, later, the cut editors call these; nothing here knows a
// widget.
#pragma once

#include "core/sharedpointerwcontainer.h"

class CCutToolPathConfig;
class CMirvexDoc;

class CCutToolPathCommands
{
  public:
    // Offsets closer than this to the present one (part unit) are no change: they are what the
    // ribbon's four-decimal box shows for the same value.
    static constexpr double kOffsetTolerance = 0.001;

    // document outlives the object.
    explicit CCutToolPathCommands(CMirvexDoc& document);

    // The cut the commands act on; null when there is none.
    [[nodiscard]] CSharedPointerWContainer GetCut() const;

    // location: CCutToolPathConfig::LOCATION_ON_LINE, LOCATION_INSIDE or LOCATION_OUTSIDE.
    // Enabled when the cut's kind allows that side.
    [[nodiscard]] bool CanSetLocation(int location) const;
    [[nodiscard]] bool IsLocation(int location) const;
    // True when the change was made.
    bool SetLocation(int location);

    // The offset applies to inside and outside tool paths only.
    [[nodiscard]] bool CanSetOffset() const;
    // The cut's offset; 0 without a cut.
    [[nodiscard]] double GetOffset() const;
    // A negative offset becomes 0; true when the change was made.
    bool SetOffset(double offset);

    // Whether the option sheet can be opened.
    [[nodiscard]] bool CanEditOptions() const { return !GetCut().IsNull(); }
    // Puts in the whole configuration the option sheet returned; true when it changed anything.
    bool ApplyOptions(const CCutToolPathConfig& config);

  private:
    bool Apply(const CCutToolPathConfig& config, int mask);

    CMirvexDoc& m_document;
};
