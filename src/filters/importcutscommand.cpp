#include "filters/importcutscommand.h"

#include "commands/cutcommands.h"
#include "commands/cutexchange.h"
#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinationholes.h"
#include "cuts/layer.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "filters/basefilter.h"
#include "filters/importcontext.h"
#include "filters/mirvexfilter.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kClipboardProblems = 451;
constexpr unsigned kFileHasProblems = 544;  // "File %s has problems."
constexpr unsigned kFileUnsupported = 545;  // "File %s is an unsupported format."
constexpr unsigned kImport = 554;
constexpr unsigned kFileImportProblem = 555;
constexpr unsigned kPaste = 681;
constexpr unsigned kFileUnusableContent = 1031;
constexpr unsigned kFileUnusableInstruction = 1032;
constexpr unsigned kFileUnusableTitle = 1033;
constexpr unsigned kCannotOpenContent = 1037;
constexpr unsigned kCannotOpenTitle = 1038;
constexpr unsigned kPasteErrorContent = 1052;
constexpr unsigned kPasteErrorInstruction = 1053;
constexpr unsigned kPasteErrorTitle = 1054;
constexpr unsigned kFitContent = 1060;
constexpr unsigned kFitInstruction = 1061;
constexpr unsigned kFitTitle = 1062;
constexpr unsigned kUnknownTypeContent = 1085;
constexpr unsigned kUnknownTypeTitle = 1086;

// The text of string id with the file's name in place of "%s".
std::string WithPath(unsigned id, const std::filesystem::path& path)
{
    std::string text = GetResourceString(id);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, path.string());
    return text;
}

// The messages of an unsuccessful read under title, or, without messages, the error box given by
// the three texts.
void ReportReadFailure(CResultWMessages messages, unsigned title, const std::string& errorTitle,
                       const std::string& instruction, const std::string& content)
{
    CUserQuestionServices& questions = GetUserQuestionServices();
    if (messages.HasMessages()) {
        messages.SetTitle(title);
        questions.ReportResult(messages);
    } else {
        questions.ShowError(errorTitle, instruction, content, {});
    }
}

// The errors of a result, one per line, for the details of an error box.
std::string JoinErrors(const CResultWMessages& messages)
{
    std::string details;
    for (const std::string& error : messages.GetErrors())
        details += (details.empty() ? "" : "\n") + error;
    return details;
}

}  // namespace

CImportCutsCommand::CImportCutsCommand(CMirvexDoc& document, CSharedPointerWContainer target,
                                       CXmlMarkup& clipboard, CImportContext& context)
    : m_document(document),
      m_target(std::move(target))
{
    assert((m_target.IsNull() || AsParentCut(m_target) != nullptr) &&
           "cuts are pasted into a group or combination only");
    if (!MayPlaceOnCurrentLayer()) return;
    CResultWMessages messages;
    CMirvexFilter().ReadExportedCuts(clipboard, m_cuts, false, messages, context);
    if (messages != CResult::OK)
        ReportReadFailure(messages, kClipboardProblems, GetResourceString(kPasteErrorTitle),
                          GetResourceString(kPasteErrorInstruction),
                          GetResourceString(kPasteErrorContent));
    m_unusable = m_cuts.empty();
    PrepareCuts(kPaste);
    SetDescription(GetResourceString(kPaste));
}

CImportCutsCommand::CImportCutsCommand(CMirvexDoc& document, CSharedPointerWContainer target,
                                       const std::filesystem::path& path, CImportContext& context)
    : m_document(document),
      m_target(std::move(target))
{
    assert((m_target.IsNull() || AsParentCut(m_target) != nullptr) &&
           "cuts are imported into a group or combination only");
    if (!MayPlaceOnCurrentLayer()) return;
    CResultWMessages messages;
    CUserQuestionServices& questions = GetUserQuestionServices();
    switch (CBaseFilter::ImportFile(path, m_cuts, messages, context)) {
    case EImportCode::CannotOpen:
        questions.ShowError(GetResourceString(kCannotOpenTitle), WithPath(kFileHasProblems, path),
                            GetResourceString(kCannotOpenContent), {});
        break;
    case EImportCode::NotMine:
        questions.ShowError(GetResourceString(kUnknownTypeTitle), WithPath(kFileUnsupported, path),
                            GetResourceString(kUnknownTypeContent), JoinErrors(messages));
        break;
    case EImportCode::Unreadable:
        ReportReadFailure(messages, kFileImportProblem, GetResourceString(kFileUnusableTitle),
                          GetResourceString(kFileUnusableInstruction),
                          GetResourceString(kFileUnusableContent));
        break;
    case EImportCode::Cancelled:
        // The user said no: nothing was read, and nothing is wrong with the file.
        break;
    case EImportCode::Handled:
        // A file read with warnings may have given fewer cuts than it holds, or none (a
        // picture): the user is told why rather than left with a silent partial import.
        if (messages.HasMessages()) {
            messages.SetTitle(kFileImportProblem);
            questions.ReportResult(messages);
        }
        break;
    }
    PrepareCuts(kImport);
    SetDescription(GetResourceString(kImport));
}

bool CImportCutsCommand::MayPlaceOnCurrentLayer() const
{
    // Layer 0 holds the part's own design and takes no cuts.
    return m_document.GetCurrentLayerIndex() > 0 && !m_document.GetCurrentLayer().Locked;
}

void CImportCutsCommand::PrepareCuts(unsigned title)
{
    if (m_cuts.empty()) return;
    // Counted before anything is asked or changed: a combination builds every hole it holds.
    if (CResultWMessages holes = CheckHolesPutInto(m_target, m_cuts, ECutsComing::New);
        holes.Failed()) {
        holes.SetTitle(title);
        GetUserQuestionServices().ReportResult(holes);
        m_cuts.clear();
        return;
    }
    const int layer = m_document.GetCurrentLayerIndex();
    for (const CSharedPointerWContainer& cut : m_cuts) {
        for (const CSharedPointerWContainer& each : CutWithMembers(cut))
            each->GetCut()->SetLayer(layer);
        // Ids of the document the cuts come into: the ids they were read with belong to the
        // document they were copied from, and may be taken here. References among the cuts
        // read are links by now, so new ids keep them.
        cut->GetCut()->AssignNewGUID();
    }
    if (const CBasePart* part = m_document.GetPart(); part != nullptr)
        FitImportedCutsToPart(m_cuts, part->GetWidth(), part->GetHeight());
    if (!WithinFileLimits(m_cuts)) {
        GetUserQuestionServices().ReportResult(BeyondFileLimits(GetResourceString(kImport)));
        m_cuts.clear();
    }
}

bool CImportCutsCommand::Execute(bool silent)
{
    if (m_cuts.empty()) return false;
    CBaseCutWithChildren* parent = m_target.IsNull() ? nullptr : AsParentCut(m_target);
    if (!m_target.IsNull() && (parent == nullptr || !m_document.IsCutInDocument(m_target)))
        return false;
    if (parent == nullptr) {
        AddCutsWhole(m_document, m_cuts);
        if (!silent) m_document.UpdateAllViews(EViewHint::CutsAdded, &m_cuts);
        return true;
    }
    CACutPosition positions;
    for (const CSharedPointerWContainer& cut : m_cuts) {
        CCutPositionInfo entry;
        entry.Cut = cut;
        // In a combination the new members join the targets.
        entry.Extra = std::make_shared<int>(1);
        positions.push_back(std::move(entry));
    }
    parent->InsertChildren(positions, true);
    if (!silent) m_document.UpdateAllViews(EViewHint::Full, nullptr);
    return true;
}

bool CImportCutsCommand::Unexecute(bool silent)
{
    if (m_cuts.empty() || !m_document.AreCutsInDocument(m_cuts)) return false;
    // Taken out all together, or, when memory runs out, not at all.
    CACutPosition positions;
    if (!DetachCuts(m_document, m_cuts, positions)) return false;
    if (!silent) m_document.UpdateAllViews(EViewHint::CutsRemoved, &m_cuts);
    return true;
}

void FitImportedCutsToPart(const CCutArray& cuts, double partWidth, double partHeight)
{
    const CDAxisAlignedRect bounds = GetCutsAxisAlignedRect(cuts);
    if (!bounds.IsSet()) return;
    const auto reachesOff = [partWidth, partHeight](const CDAxisAlignedRect& box) {
        const CDPoint2D centre = box.GetCenter();
        return std::fabs(centre.GetX()) + box.GetWidth() / 2.0 > partWidth / 2.0 ||
               std::fabs(centre.GetY()) + box.GetHeight() / 2.0 > partHeight / 2.0;
    };
    const bool tooBig = bounds.GetWidth() > partWidth || bounds.GetHeight() > partHeight;
    if (!tooBig && !reachesOff(bounds)) return;
    if (!GetUserQuestionServices().AskYesNo(GetResourceString(kFitTitle),
                                            GetResourceString(kFitInstruction),
                                            GetResourceString(kFitContent)))
        return;

    CDAxisAlignedRect current = bounds;
    if (tooBig) {
        // A line or a point has no extent along one axis: only the other one limits the scale.
        double scale = 1.0;
        if (bounds.GetWidth() > 0.0) scale = partWidth / bounds.GetWidth();
        if (bounds.GetHeight() > 0.0) scale = std::min(scale, partHeight / bounds.GetHeight());
        const CDScale2D factors(scale, scale);
        const CMatrix3DSlow matrix = ScaleMatrix2D(factors, bounds.GetCenter());
        for (const CSharedPointerWContainer& cut : cuts)
            cut->GetCut()->Scale(matrix, factors);
        current = GetCutsAxisAlignedRect(cuts);
    }
    if (reachesOff(current)) {
        const CDPoint2D centre = current.GetCenter();
        const CDDelta2D offset(-centre.GetX(), -centre.GetY());
        for (const CSharedPointerWContainer& cut : cuts)
            cut->GetCut()->Translate(offset, false);
    }
}

}  // namespace UNDO
