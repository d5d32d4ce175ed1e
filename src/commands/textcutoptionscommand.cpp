/*
 * Applies a whole set of text-cut options in one undo step by swapping the held set with the
 * cut's. Execute and Unexecute share Exchange and differ in two points: only Execute checks the
 * centre, and only Unexecute restores the start shift.
 */
#include "commands/textcutoptionscommand.h"

#include "commands/cutexchange.h"

#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kOptions = 655;  // "Options"

}  // namespace

// The shift is read here, before a run can reset it; the cut must already be a text cut, as the
// cast does not check.
CTextCutDialogOptionsCommand::CTextCutDialogOptionsCommand(CCommandTarget& document,
                                                           const CSharedPointerWContainer& cut,
                                                           CTextCutOptions options)
    : CTextCutCommand(document, cut),
      m_options(std::move(options)),
      m_startShift(static_cast<const CTextCut*>(cut->GetCut())->GetPathStartShift())
{
    SetDescription(Describe(kOptions));
}

bool CTextCutDialogOptionsCommand::Execute(bool silent)
{
    if (!m_options.Center.IsWithinFileLimits()) return Refuse(BeyondFileLimits(GetName()));
    return Exchange(silent, false);
}

bool CTextCutDialogOptionsCommand::Exchange(bool silent, bool undo)
{
    CTextCut* const text = GetTextCut();
    if (text == nullptr) return false;
    // The values the cut gives up are copied first; the command's own are moved in, so nothing
    // takes memory once the cut has begun to change.
    CTextCutOptions previous{text->GetOriginPoint(), text->GetRotation(), text->GetFontInfo(),
                             text->GetText(),        text->GetSizing(),   text->GetCurveType()};
    text->SetOrigin(m_options.Center);
    text->SetRotation(m_options.Rotation);
    text->SetText(std::move(m_options.Text));
    text->SetSizing(m_options.Size);
    text->SetCurveType(m_options.Layout);
    text->SetFontInfo(std::move(m_options.Font));
    // Follows SetCurveType, whose reset would otherwise undo it.
    if (undo) text->SetPathStartShift(m_startShift);
    // Refills the text and font moved out above, so the next run has a complete set.
    m_options = std::move(previous);
    return Notify(true, silent);
}

}  // namespace UNDO
