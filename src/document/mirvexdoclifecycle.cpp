// CMirvexDoc: new, open, save and close, the question before unsaved changes are lost, and the
// check of the cuts' tools. What the user is told or asked goes through the application services.
#include "commands/removesmallcutscommand.h"
#include "commands/reordercutcommand.h"
#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/groupcut.h"
#include "cuts/parts/basepart.h"
#include "document/libraryimpact.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"
#include "machine/toollibrary.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace {

constexpr unsigned kLoadProblemsTitle = 523;  // "File Load Problems"
constexpr unsigned kLoadErrorTitle = 1036;
constexpr unsigned kLoadErrorInstruction = 1035;
constexpr unsigned kLoadErrorContent = 1034;
constexpr unsigned kSaveErrorTitle = 1041;
constexpr unsigned kSaveErrorInstruction = 1040;
constexpr unsigned kSaveErrorContent = 1039;
constexpr unsigned kUntitled = 61443;
constexpr unsigned kCleanResultTitle = 1013;
constexpr unsigned kCleanResultInstruction = 1012;
constexpr unsigned kCleanResultContent = 1011;
constexpr unsigned kPartSetup = 1820;
// The clean dialog's first offer, in square part units.
constexpr double kDefaultMinimumCutArea = 0.0035;

// Shows a result that has something to say: its messages under title, or, for an error without
// messages, the task dialog given by the three texts.
void Report(CResultWMessages result, unsigned title, unsigned errorTitle, unsigned instruction,
            unsigned content)
{
    CUserQuestionServices& questions = GetUserQuestionServices();
    if (result.HasMessages()) {
        result.SetTitle(title);
        questions.ReportResult(result);
    } else if (result.Failed()) {
        questions.ShowError(GetResourceString(errorTitle), GetResourceString(instruction),
                            GetResourceString(content), {});
    }
}

}  // namespace

void CMirvexDoc::DeleteContents()
{
    ResetContents();
    m_pathName.clear();
    UpdateTitle();
    m_modified = false;
    UpdateAllViews(nullptr, EViewHint::Full, nullptr);
}

bool CMirvexDoc::OnNewDocument(bool first)
{
    DeleteContents();
    ResetLayers();
    if (!first) {
        std::unique_ptr<CBasePart> part = GetUserQuestionServices().AskForPart(nullptr);
        if (part != nullptr) {
            SetPart(std::move(part));
            ValidateCutTools();
        }
    }
    return true;
}

bool CMirvexDoc::OnOpenDocument(const std::filesystem::path& path)
{
    // A file too large to read is not damaged: what the user reads says so, with its size.
    if (const PART_FILE::CFileMeasure measured = PART_FILE::MeasureFile(path); measured.tooLarge) {
        GetUserQuestionServices().ShowError(GetResourceString(kLoadErrorTitle),
                                            GetResourceString(kLoadErrorInstruction),
                                            measured.refusal, {});
        return false;
    }
    auto read = std::make_unique<CMirvexDoc>();
    CResultWMessages loaded;
    std::optional<CResultWMessages> result = read->ReadFileStreamed(path);
    if (!result) {
        // The whole parse starts from a fresh document: the streamed read may have stopped
        // half-way.
        read = std::make_unique<CMirvexDoc>();
        CXmlMarkup markup;
        loaded = PART_FILE::LoadFile(path, markup);
        if (loaded.Succeeded()) result = read->ReadParsed(markup);
    }
    if (loaded.Failed()) {
        // The details name the file and the system's reason (the file is missing, unreadable,
        // not XML ...).
        std::string details;
        for (const std::string& error : loaded.GetErrors())
            details += (details.empty() ? "" : "\n") + error;
        GetUserQuestionServices().ShowError(GetResourceString(kLoadErrorTitle),
                                            GetResourceString(kLoadErrorInstruction),
                                            GetResourceString(kLoadErrorContent), details);
        return false;
    }
    Report(*result, kLoadProblemsTitle, kLoadErrorTitle, kLoadErrorInstruction, kLoadErrorContent);
    if (result->Failed()) return false;
    // Asked once the file is known to open and its problems were shown, while this document is
    // still the one open: what the question's event loop runs never meets the read half-way.
    assert(read->GetPart() != nullptr && "a part document read without error has its part");
    Report(read->GetPart()->AskForMissingMaterialAndTool(), kLoadProblemsTitle, kLoadErrorTitle,
           kLoadErrorInstruction, kLoadErrorContent);
    AdoptRead(*read);
    m_pathName = path;
    ValidateCutTools();
    m_modified = false;
    UpdateOriginTransforms();
    return true;
}

bool CMirvexDoc::OnSaveDocument(const std::filesystem::path& path, std::uintmax_t largestFile)
{
    std::string text;
    CResultWMessages result = SaveToXml(text);
    // The file is replaced only by a complete new one that the program will open again; a
    // refused or failed write leaves the old file.
    if (result.Succeeded()) result &= PART_FILE::SaveFile(path, text, largestFile);
    if (result.Succeeded()) {
        m_modified = false;
        m_pathName = path;
    }
    Report(result, PART_FILE::SAVE_PROBLEMS_TITLE, kSaveErrorTitle, kSaveErrorInstruction,
           kSaveErrorContent);
    return result.Succeeded();
}

bool CMirvexDoc::SaveModified()
{
    if (!m_modified) return true;
    std::string name = m_pathName.empty() ? m_title : m_pathName.filename().string();
    if (name.empty()) name = GetResourceString(kUntitled);
    CUserQuestionServices& questions = GetUserQuestionServices();
    std::filesystem::path path = m_pathName;
    switch (questions.AskSaveChanges(name)) {
    case ESaveChangesAnswer::Save:
        if (!path.empty()) return OnSaveDocument(path);
        [[fallthrough]];
    case ESaveChangesAnswer::SaveAs:
        if (path.empty()) path = m_title + PART_FILE::PART_EXTENSION;
        return questions.AskSavePath(path) && OnSaveDocument(path);
    case ESaveChangesAnswer::DontSave:
        return true;
    case ESaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

bool CMirvexDoc::CanCloseFrame()
{
    bool agreed = true;
    const std::vector<CDocumentObserver*> observers = m_observers;
    for (CDocumentObserver* observer : observers)
        agreed = observer->CanClose() && agreed;
    return agreed && SaveModified();
}

bool CMirvexDoc::OnFileClose()
{
    if (!SaveModified()) return false;
    DeleteContents();
    return true;
}

std::vector<std::string> CMirvexDoc::ValidateCutTools()
{
    std::vector<std::string> names;
    const CBasePart* part = GetPart();
    if (part == nullptr) return names;
    std::vector<std::string> descriptions;
    std::vector<std::string> usable;
    GetLibraryServices().GetToolLibrary().GetToolsForMaterial(part->GetMaterial(), descriptions,
                                                              usable);
    for (const CSharedPointerWContainer& cut : m_cuts) {
        for (const CSharedPointerWContainer& each : CutWithMembers(cut)) {
            const std::string tool = each->GetCut()->GetToolPathConfig().GetLibraryToolToUse();
            if (!tool.empty() && std::find(usable.begin(), usable.end(), tool) == usable.end())
                names.push_back(each->GetCut()->GetName(false));
        }
    }
    if (!names.empty()) GetUserQuestionServices().ShowInvalidCutTools(names);
    return names;
}

CCombinationsPastHoleLimit CMirvexDoc::TakeCombinationsPastHoleLimit() const
{
    return CCombinationsPastHoleLimit(CCutArray(m_cuts.begin(), m_cuts.end()));
}

void CMirvexDoc::ToolsChanged(const CCombinationsPastHoleLimit& before,
                              const CToolChangeImpact& impact, EViewHint hint, unsigned title)
{
    // An outline is kept until its cut changes; here the tools changed under it.
    for (const CSharedPointerWContainer& cut : impact.reshaped)
        for (const CSharedPointerWContainer& each : CutWithMembers(cut))
            each->GetCut()->SetValid(false);
    UpdateAllViews(nullptr, hint, &impact.machined);
    CResultWMessages turned;
    before.WarnTurnedPast(impact.reshaped, turned);
    if (!turned.HasMessages()) return;
    turned.SetTitle(title);
    GetUserQuestionServices().ReportResult(turned);
}

bool CMirvexDoc::OnPartOptions()
{
    if (!m_selectMode) return false;
    std::unique_ptr<CBasePart> part = GetUserQuestionServices().AskForPart(GetPart());
    if (part == nullptr) return false;
    const CCombinationsPastHoleLimit before = TakeCombinationsPastHoleLimit();
    SetPart(std::move(part));
    ValidateCutTools();
    // The part's default tool and depth are the tools of every cut without its own.
    const CCutArray every(m_cuts.begin(), m_cuts.end());
    ToolsChanged(before, {every, every}, EViewHint::Part, kPartSetup);
    return true;
}

bool CMirvexDoc::CanReorderGroup() const
{
    const CSharedPointerWContainer selected = GetSingleSelectedCut();
    if (selected.IsNull()) return false;
    const auto* group = dynamic_cast<const CGroupCut*>(selected->GetCut());
    return group != nullptr && group->GetMemberCount() > 1;
}

bool CMirvexDoc::OnCutOrder(bool groupMembers)
{
    CCutList order;
    if (groupMembers) {
        if (!CanReorderGroup()) return false;
        const CSharedPointerWContainer group = GetSingleSelectedCut();
        order = dynamic_cast<const CGroupCut*>(group->GetCut())->GetMemberList();
    } else {
        order = m_cuts;
    }
    if (order.size() < 2 || !GetUserQuestionServices().AskCutOrder(order)) return false;
    return m_commands.DoCommand(std::make_unique<UNDO::CReorderCutCommand>(*this, order), false);
}

bool CMirvexDoc::OnCleanCuts()
{
    CUserQuestionServices& questions = GetUserQuestionServices();
    double area = kDefaultMinimumCutArea;
    if (!questions.AskMinimumCutArea(area)) return false;
    auto command = std::make_unique<UNDO::CRemoveSmallCutsCommand>(*this, area);
    // A refused command has told the user why; nothing is to be added.
    const bool refused = command->IsRefusedForHoles();
    if (m_commands.DoCommand(std::move(command), false)) return true;
    if (refused) return false;
    questions.ShowInformation(GetResourceString(kCleanResultTitle),
                              GetResourceString(kCleanResultInstruction),
                              GetResourceString(kCleanResultContent));
    return false;
}
