/*
 * Puts new settings on a text cut and takes them back for undo. Each run fetches the cut afresh
 * through GetTextCut, changes it and reports through a view hint. The position and layout commands
 * swap what they hold with what the cut had, so Execute and Unexecute have to alternate; the value
 * commands do the same in the header's template and add only their description here. The
 * path-milling command works differently: it keeps the configuration it found when it was made,
 * never replaces it, and changes the path cut instead of the text.
 */
#include "commands/textcutcommands.h"

#include "commands/cutexchange.h"
#include "core/stringtable.h"

#include <cassert>
#include <utility>

namespace UNDO {

namespace {

// String-table numbers of the labels that begin the descriptions.
constexpr unsigned kPosition = 699;
constexpr unsigned kTextBold = 896;
constexpr unsigned kTextCurveType = 898;
constexpr unsigned kTextFont = 900;
constexpr unsigned kTextItalic = 901;
constexpr unsigned kTextOffset = 902;
constexpr unsigned kTextPathCutable = 903;
constexpr unsigned kTextPathReverse = 904;
constexpr unsigned kTextPathStart = 905;
constexpr unsigned kTextSize = 906;
constexpr unsigned kTextChange = 908;
// Held as text and not as a string-table number, so the spacing command joins it with the cut's
// name itself instead of calling Describe.
constexpr const char* kTextSpacing = "Text spacing";

}  // namespace

// ---------------------------------------------------------------------------------------------
// CTextCutCommand

CTextCutCommand::CTextCutCommand(CCommandTarget& document, const CSharedPointerWContainer& cut)
    : m_document(document),
      m_cut(cut),
      m_changed{cut}
{
    assert(!cut.IsNull() && document.IsCutInDocument(cut) &&
           dynamic_cast<const CTextCut*>(cut->GetCut()) != nullptr &&
           "a text command needs a text cut of the document");
}

// Called at the start of each run, because the cut may have left the document since the last one.
// The pointer is used within that run and not kept.
CTextCut* CTextCutCommand::GetTextCut() const
{
    if (m_cut.IsNull() || !m_document.IsCutInDocument(m_cut)) return nullptr;
    return dynamic_cast<CTextCut*>(m_cut->GetCut());
}

bool CTextCutCommand::Notify(bool changed, bool silent)
{
    // The list was filled in the constructor, so sending the hint needs no new list after the cut
    // has changed.
    if (changed && !silent) m_document.UpdateAllViews(EViewHint::CutsChanged, &m_changed);
    return changed;
}

// Reads the cut without a null check, so it may be called only with a cut present, as the
// constructors do.
std::string CTextCutCommand::Describe(unsigned stringId) const
{
    return GetResourceString(stringId) + " " + m_cut->GetCut()->GetName(false);
}

// ---------------------------------------------------------------------------------------------
// Position and layout

CTextCutCenterPositionCommand::CTextCutCenterPositionCommand(CCommandTarget& document,
                                                             const CSharedPointerWContainer& cut,
                                                             const CDPoint2D& position)
    : CTextCutCommand(document, cut),
      m_position(position)
{
    SetDescription(Describe(kPosition));
}

bool CTextCutCenterPositionCommand::Execute(bool silent)
{
    // Execute always holds the new position here: each run keeps the one it replaced for the next.
    if (!m_position.IsWithinFileLimits()) return Refuse(BeyondFileLimits(GetName()));
    // From (0, 0) to (10, 5): this run leaves (0, 0) in m_position, the undo puts that back and
    // leaves (10, 5) for the redo. Unexecute skips the limit check because it returns the text to
    // where it already was.
    return Exchange(silent);
}

bool CTextCutCenterPositionCommand::Exchange(bool silent)
{
    CTextCut* const text = GetTextCut();
    if (text == nullptr) return false;
    const CDPoint2D old = text->GetOriginPoint();
    static_cast<void>(text->SetOrigin(m_position));
    m_position = old;
    Notify(true, silent);
    return true;
}

CTextCutCurvatureTypeCommand::CTextCutCurvatureTypeCommand(CCommandTarget& document,
                                                           const CSharedPointerWContainer& cut,
                                                           CTextCut::CURVATURE_TYPE type,
                                                           const CSharedPointerWContainer& path)
    : CTextCutCommand(document, cut),
      m_path(path),
      m_type(type)
{
    // Read before the first run, since a change of layout resets the shift and the old value could
    // not be had afterwards.
    if (const CTextCut* text = GetTextCut()) m_startShift = text->GetPathStartShift();
    SetDescription(Describe(kTextCurveType));
}

bool CTextCutCurvatureTypeCommand::Exchange(bool silent, bool undo)
{
    CTextCut* const text = GetTextCut();
    if (text == nullptr) return false;
    const CTextCut::CURVATURE_TYPE oldType = text->GetCurveType();
    // The link itself, so that an undo gives it back also while its cut is out of the document.
    const CSharedPointerWContainer oldPath = text->GetPathLink();
    // The path is tried only when the layout already was the held one, so a run changes at most
    // one of the two. When the layout changes, m_path is not put on the cut.
    bool changed = text->SetCurveType(m_type);
    if (!changed) changed = text->SetPathCut(m_path);
    // Has to follow the layout setter, which would reset the shift again. The result does not
    // count as a change, so it has no effect on the answer or the hint.
    if (undo) static_cast<void>(text->SetPathStartShift(m_startShift));
    // Both values are swapped together; if neither setter changed anything, the held ones stay for
    // the next run.
    if (changed) {
        m_type = oldType;
        m_path = oldPath;
    }
    return Notify(changed, silent);
}

// ---------------------------------------------------------------------------------------------
// Font

namespace {

unsigned FontChangeText(ETextFontChange change)
{
    switch (change) {
    case ETextFontChange::Bold:
        return kTextBold;
    case ETextFontChange::Italic:
        return kTextItalic;
    case ETextFontChange::Face:
        break;
    }
    // Face ends here, as would a value outside the enumeration.
    return kTextFont;
}

}  // namespace

CTextCutFontCommand::CTextCutFontCommand(CCommandTarget& document,
                                         const CSharedPointerWContainer& cut,
                                         const CTextCut::CFontInfo& font, ETextFontChange change)
    : CTextCutValueCommand(document, cut, font)
{
    SetDescription(Describe(FontChangeText(change)));
}

// ---------------------------------------------------------------------------------------------
// Milling of the path cut

CTextCutPathCutPathCommand::CTextCutPathCutPathCommand(CCommandTarget& document,
                                                       const CSharedPointerWContainer& cut,
                                                       bool mill)
    : CTextCutCommand(document, cut),
      m_mill(mill)
{
    // With no path cut, m_saved keeps its default configuration; Execute and Apply then fail
    // before using it, as long as the text still has no path.
    if (const CTextCut* text = GetTextCut()) {
        const CSharedPointerWContainer path = text->GetPathCut();
        if (!path.IsNull()) m_saved = path->GetCut()->GetToolPathConfig();
    }
    SetDescription(Describe(kTextPathCutable));
}

// Equal depths count as not milled: 0 to 0, which Execute writes to stop the milling, gives false,
// while 0 to 3 gives true.
bool CTextCutPathCutPathCommand::IsMilled(const CCutToolPathConfig& config)
{
    return config.GetStartDepth() < config.GetFinishDepth(true);
}

// Looks up the path the text follows at this moment and replaces its whole configuration. The hint
// names that path, not the text cut, so Notify is not used.
bool CTextCutPathCutPathCommand::Apply(const CCutToolPathConfig& config, bool silent)
{
    const CTextCut* const text = GetTextCut();
    if (text == nullptr) return false;
    const CSharedPointerWContainer path = text->GetPathCut();
    if (path.IsNull()) return false;
    // Made before the path changes: from then on nothing takes memory.
    const CCutArray changed{path};
    path->GetCut()->SetToolPathConfig(config, false);
    if (!silent) m_document.UpdateAllViews(EViewHint::ToolPathSettings, &changed);
    return true;
}

bool CTextCutPathCutPathCommand::Execute(bool silent)
{
    const CTextCut* const text = GetTextCut();
    if (text == nullptr || text->GetPathCut().IsNull()) return false;
    // A copy of the present configuration, so settings that the branches below leave alone go back
    // unchanged.
    CCutToolPathConfig config = text->GetPathCut()->GetCut()->GetToolPathConfig();
    if (!m_mill) {
        config.SetOverrideDefault(true);
        config.SetFinishDepth(0.0);
        config.SetStartDepth(0.0);
    } else if (IsMilled(m_saved)) {
        config = m_saved;
    } else {
        // Reached when the saved configuration did not mill: giving it back would leave the path
        // unmilled, so the override is dropped instead.
        config.SetOverrideDefault(false);
    }
    return Apply(config, silent);
}

bool CTextCutPathCutPathCommand::Unexecute(bool silent)
{
    return Apply(m_saved, silent);
}

// ---------------------------------------------------------------------------------------------
// Values

CTextCutPathOffsetCommand::CTextCutPathOffsetCommand(CCommandTarget& document,
                                                     const CSharedPointerWContainer& cut,
                                                     double offset)
    : CTextCutValueCommand(document, cut, offset)
{
    SetDescription(Describe(kTextOffset));
}

CTextCutPathReverseCommand::CTextCutPathReverseCommand(CCommandTarget& document,
                                                       const CSharedPointerWContainer& cut,
                                                       bool reverse)
    : CTextCutValueCommand(document, cut, reverse)
{
    SetDescription(Describe(kTextPathReverse));
}

CTextCutPathShiftCommand::CTextCutPathShiftCommand(CCommandTarget& document,
                                                   const CSharedPointerWContainer& cut,
                                                   double shift)
    : CTextCutValueCommand(document, cut, shift)
{
    SetDescription(Describe(kTextPathStart));
}

CTextCutSizeCommand::CTextCutSizeCommand(CCommandTarget& document,
                                         const CSharedPointerWContainer& cut, int size)
    : CTextCutValueCommand(document, cut, size)
{
    // The size in the description is the one asked for and stays the same after an undo, although
    // the held value is then the other one.
    SetDescription(GetResourceString(kTextSize) + " " + std::to_string(size) + " " +
                   cut->GetCut()->GetName(false));
}

CTextCutSpacingCommand::CTextCutSpacingCommand(CCommandTarget& document,
                                               const CSharedPointerWContainer& cut, double spacing)
    : CTextCutValueCommand(document, cut, spacing)
{
    SetDescription(std::string(kTextSpacing) + " " + cut->GetCut()->GetName(false));
}

// The base receives a copy of text, not a moved string, because the description below still reads
// it.
CTextCutTextCommand::CTextCutTextCommand(CCommandTarget& document,
                                         const CSharedPointerWContainer& cut, std::string text)
    : CTextCutValueCommand(document, cut, text)
{
    SetDescription(GetResourceString(kTextChange) + " " + text);
}

}  // namespace UNDO
