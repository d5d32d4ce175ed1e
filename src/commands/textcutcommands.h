// The text-cut commands: one small undoable command per property the text-cut editor changes —
// position, layout (with the path cut), font, milling of the path cut, path offset, path
// direction, start shift along the path, size, letter spacing and the text.
//
// Contract:
// - Each command holds one value. A run puts it on the cut through the cut's setter and keeps
//   the value it replaced, so the next run (undo, then redo) puts that one back.
// - A run that changes nothing answers false (the setters' tolerances decide), so the manager
//   records no empty step; the position command succeeds unless the place lies beyond what a
//   part file holds. A run fails, changing nothing, when the text cut has left the document.
// - Hints unless silent: 2 with the text cut; 11 with the path cut for the path-milling command.
// - What a run allocates (the value it keeps, the hint's cut list) is made before the cut
//   changes, and the cut takes a value whole: memory running out changes nothing.
// - The cut must be a text cut registered in the document when a command is made (programming
//   error otherwise).
// User-interface thread only.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "cuts/cuttoolpathconfig.h"
#include "cuts/textcut.h"
#include "geometry/point2d.h"

#include <string>

namespace UNDO {

// What the text commands share: the document, the text cut and the hint after a change.
class CTextCutCommand : public CCommand
{
  protected:
    CTextCutCommand(CCommandTarget& document, const CSharedPointerWContainer& cut);

    // The text cut while it is in the document; null otherwise.
    [[nodiscard]] CTextCut* GetTextCut() const;
    // Sends hint 2 with the cut when changed and not silent; answers changed.
    bool Notify(bool changed, bool silent);
    // stringId's text, a blank and the cut's name.
    [[nodiscard]] std::string Describe(unsigned stringId) const;

    CCommandTarget& m_document;
    CSharedPointerWContainer m_cut;

  private:
    // The cut the hint names, made with the command.
    CCutArray m_changed;
};

// A property set by one setter of the cut and read back by its getter: each run exchanges the
// held value with the cut's.
template <class TValue, auto Get, auto Set>
class CTextCutValueCommand : public CTextCutCommand
{
  public:
    bool Execute(bool silent) override { return Exchange(silent); }
    bool Unexecute(bool silent) override { return Exchange(silent); }

  protected:
    CTextCutValueCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                         TValue value)
        : CTextCutCommand(document, cut),
          m_value(std::move(value))
    {}

  private:
    bool Exchange(bool silent)
    {
        CTextCut* const text = GetTextCut();
        if (text == nullptr) return false;
        TValue old = (text->*Get)();
        const bool changed = (text->*Set)(m_value);
        if (changed) m_value = std::move(old);
        return Notify(changed, silent);
    }

    TValue m_value;
};

// "Position <name>": moves the centre of the text; refused (kept for the user: CCommand::Refuse)
// only at a place a part file cannot hold (commands/cutexchange.h).
class CTextCutCenterPositionCommand final : public CTextCutCommand
{
  public:
    CTextCutCenterPositionCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                                  const CDPoint2D& position);
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override { return Exchange(silent); }

  private:
    bool Exchange(bool silent);

    CDPoint2D m_position;
};

// "Text Curve Type <name>": a new layout with the current path cut, or the current layout with
// a new path cut (the editor never changes both). Undo also restores the start shift the cut had
// when the command was made, which changing the layout resets.
class CTextCutCurvatureTypeCommand final : public CTextCutCommand
{
  public:
    CTextCutCurvatureTypeCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                                 CTextCut::CURVATURE_TYPE type,
                                 const CSharedPointerWContainer& path);
    bool Execute(bool silent) override { return Exchange(silent, false); }
    bool Unexecute(bool silent) override { return Exchange(silent, true); }

  private:
    bool Exchange(bool silent, bool undo);

    CSharedPointerWContainer m_path;
    double m_startShift = 0.0;
    CTextCut::CURVATURE_TYPE m_type;
};

// The kinds of font change, each with its own description.
enum class ETextFontChange
{
    Face,    // "Text font."
    Bold,    // "Text bold."
    Italic,  // "Text italic."
};

class CTextCutFontCommand final
    : public CTextCutValueCommand<CTextCut::CFontInfo, &CTextCut::GetFontInfo,
                                  &CTextCut::SetFontInfo>
{
  public:
    CTextCutFontCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                        const CTextCut::CFontInfo& font, ETextFontChange change);
};

// "Text Path Cutable <name>": stops (mill false) or resumes (mill true) machining the path cut
// along which the text is laid. Stopping sets the path's own depths to 0 (overriding the part's
// default); resuming gives back the configuration the path had when the command was made if the
// path was machined then, else lets the path take the part's default depth again. Undo restores
// the configuration of that time in full. Fails while the text follows no path cut.
class CTextCutPathCutPathCommand final : public CTextCutCommand
{
  public:
    CTextCutPathCutPathCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                               bool mill);
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

    // Whether a configuration makes the tool cut below the start depth.
    [[nodiscard]] static bool IsMilled(const CCutToolPathConfig& config);

  private:
    bool Apply(const CCutToolPathConfig& config, bool silent);

    CCutToolPathConfig m_saved;
    bool m_mill;
};

class CTextCutPathOffsetCommand final
    : public CTextCutValueCommand<double, &CTextCut::GetPathOffset, &CTextCut::SetPathOffset>
{
  public:
    CTextCutPathOffsetCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                              double offset);
};

class CTextCutPathReverseCommand final
    : public CTextCutValueCommand<bool, &CTextCut::GetPathReverse, &CTextCut::SetPathReverse>
{
  public:
    CTextCutPathReverseCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                               bool reverse);
};

class CTextCutPathShiftCommand final
    : public CTextCutValueCommand<double, &CTextCut::GetPathStartShift,
                                  &CTextCut::SetPathStartShift>
{
  public:
    CTextCutPathShiftCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                             double shift);
};

// "Text Size <size> <name>".
class CTextCutSizeCommand final
    : public CTextCutValueCommand<int, &CTextCut::GetSizing, &CTextCut::SetSizing>
{
  public:
    CTextCutSizeCommand(CCommandTarget& document, const CSharedPointerWContainer& cut, int size);
};

// "Text spacing <name>".
class CTextCutSpacingCommand final
    : public CTextCutValueCommand<double, &CTextCut::GetSpacing, &CTextCut::SetSpacing>
{
  public:
    CTextCutSpacingCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                           double spacing);
};

// "Text change. <new text>": the undo list shows what the text became.
class CTextCutTextCommand final
    : public CTextCutValueCommand<std::string, &CTextCut::GetText, &CTextCut::SetText>
{
  public:
    CTextCutTextCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                        std::string text);
};

}  // namespace UNDO
