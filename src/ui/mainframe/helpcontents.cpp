#include "ui/mainframe/helpcontents.h"

#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/panes/quickhelppane.h"
#include "ui/ribbon/ribbontable.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

constexpr const char* kStartPage = "overview.htm";
constexpr const char* kFilesPage = "files.htm";
constexpr const char* kEditingPage = "editing.htm";
constexpr const char* kDrawingPage = "drawing.htm";
constexpr const char* kViewPage = "view.htm";
constexpr const char* kLayersPage = "layers.htm";
constexpr const char* kToolPathsPage = "toolpaths.htm";
constexpr const char* kLibrariesPage = "libraries.htm";
constexpr const char* kMissingEntryPage = "missing.htm";
constexpr const char* kView3DPage = "view3d.htm";
constexpr const char* kPrintingPage = "printing.htm";
constexpr const char* kTracingPage = "tracing.htm";
constexpr const char* kPartSetupPage = "part_setup.htm";
constexpr const char* kKeyboardPage = "keyboard.htm";

// In the order of the contents.
constexpr std::array kTopicPages = {
    kStartPage,  kFilesPage,    kPartSetupPage, kDrawingPage,   kEditingPage,
    kViewPage,   kLayersPage,   kToolPathsPage, kLibrariesPage, kMissingEntryPage,
    kView3DPage, kPrintingPage, kTracingPage,   kKeyboardPage};

// Where help about something leads: a topic page or a tool page (by string number).
struct CHelpTarget
{
    const char* topic = nullptr;
    unsigned toolPage = 0;
};

// The commands whose help is a page of their own, before the page of their category.
struct CCommandPage
{
    int command;
    CHelpTarget target;
};
constexpr CCommandPage kCommandPages[] = {
    {RIBBON_COMMAND::kZoom, {.toolPage = 388}},
    {RIBBON_COMMAND::kPan, {.toolPage = 372}},
    {RIBBON_COMMAND::kReCenter, {.toolPage = 372}},
    {RIBBON_COMMAND::kRotate, {.toolPage = 377}},
    {RIBBON_COMMAND::k3DRotate, {.toolPage = 378}},
    {RIBBON_COMMAND::kSize, {.toolPage = 381}},
    {RIBBON_COMMAND::kPointMove, {.toolPage = 374}},
    {RIBBON_COMMAND::kSelect, {.toolPage = 380}},
    {RIBBON_COMMAND::kSelectAllInLayer, {.toolPage = 380}},
    {RIBBON_COMMAND::kSelectAll, {.toolPage = 380}},
    {RIBBON_COMMAND::kEdit, {.toolPage = 360}},
    {RIBBON_COMMAND::kLine, {.toolPage = 366}},
    {RIBBON_COMMAND::kArc, {.toolPage = 366}},
    {RIBBON_COMMAND::kSmooth, {.toolPage = 366}},
    {RIBBON_COMMAND::kSharp, {.toolPage = 366}},
    {RIBBON_COMMAND::kText, {.toolPage = 383}},
    {RIBBON_COMMAND::kDrill, {.toolPage = 756}},
    {RIBBON_COMMAND::kOffsetCut, {.toolPage = 370}},
    {RIBBON_COMMAND::kSplit, {.toolPage = 382}},
    {RIBBON_COMMAND::kConfigureTabs, {.toolPage = 387}},
    {RIBBON_COMMAND::kMirrorMenu, {.toolPage = 364}},
    {RIBBON_COMMAND::kFlipLine, {.toolPage = 364}},
    {RIBBON_COMMAND::kMirrorHorizontal, {.toolPage = 364}},
    {RIBBON_COMMAND::kMirrorLine, {.toolPage = 364}},
    {RIBBON_COMMAND::kMirrorVertical, {.toolPage = 364}},
    {RIBBON_COMMAND::kPartOptions, {.topic = kPartSetupPage}},
    {RIBBON_COMMAND::kMachine, {.topic = kLibrariesPage}},
    {RIBBON_COMMAND::kTools, {.topic = kLibrariesPage}},
    {RIBBON_COMMAND::kMaterials, {.topic = kLibrariesPage}},
    {RIBBON_COMMAND::kActiveLayer, {.topic = kLayersPage}},
    {RIBBON_COMMAND::kLayerLocked, {.topic = kLayersPage}},
    {RIBBON_COMMAND::kLayerSettings, {.topic = kLayersPage}},
    {RIBBON_COMMAND::kLayerVisible, {.topic = kLayersPage}},
    {RIBBON_COMMAND::kFilePrintSetup, {.topic = kPrintingPage}},
    {RIBBON_COMMAND::kFilePrint, {.topic = kPrintingPage}},
    {RIBBON_COMMAND::kFilePrintDirect, {.topic = kPrintingPage}},
    {RIBBON_COMMAND::kFilePrintPreview, {.topic = kPrintingPage}},
};

// The pages of the categories that are no editor's own.
struct CCategoryPage
{
    int category;
    const char* topic;
};
constexpr CCategoryPage kCategoryPages[] = {
    {RIBBON_TAB::kApplicationMenu, kFilesPage},
    {RIBBON_TAB::kEdit, kEditingPage},
    {RIBBON_TAB::kInsert, kDrawingPage},
    {RIBBON_TAB::kView, kViewPage},
    {RIBBON_TAB::kCombinations, kEditingPage},
    {RIBBON_TAB::kAdvanced, kEditingPage},
    {RIBBON_TAB::kToolPathMachine, kToolPathsPage},
    {RIBBON_TAB::kTraceImage, kTracingPage},
    {RIBBON_TAB::k3DDisplay, kView3DPage},
    {RIBBON_TAB::k3DToolPath, kView3DPage},
    {40, kToolPathsPage},  // a cut's "ToolPath"
};

struct CDialogPage
{
    std::string_view name;
    CHelpTarget target;
};
constexpr CDialogPage kDialogPages[] = {
    {"partDlg", {.topic = kPartSetupPage}},
    {"toolLibraryDlg", {.topic = kLibrariesPage}},
    {"toolSetupDlg", {.topic = kLibrariesPage}},
    {"toolGeometryDlg", {.topic = kLibrariesPage}},
    {"toolDuplicateDlg", {.topic = kLibrariesPage}},
    {"speedFeedDlg", {.topic = kLibrariesPage}},
    {"materialDlg", {.topic = kLibrariesPage}},
    {"materialEditDlg", {.topic = kLibrariesPage}},
    {"materialSelectionDlg", {.topic = kLibrariesPage}},
    // The questions of an opened part whose entry the libraries no longer hold: why it is
    // missing and what the choice changes, which the libraries' own page does not say.
    {"materialMissingDlg", {.topic = kMissingEntryPage}},
    {"defaultToolMissingDlg", {.topic = kMissingEntryPage}},
    {"machineConfigDlg", {.topic = kLibrariesPage}},
    {"toolPathCreationDlg", {.topic = kToolPathsPage}},
    {"toolPathOptionsSheet", {.topic = kToolPathsPage}},
    {"layerOptionsDlg", {.topic = kLayersPage}},
    {"layerDeleteDlg", {.topic = kLayersPage}},
    {"gridOptionsDlg", {.topic = kViewPage}},
    {"pictureOptions", {.topic = kView3DPage}},
    {"aiOptionsDlg", {.topic = kFilesPage}},
    {"cleanCutsDlg", {.topic = kEditingPage}},
    {"cutOrderDlg", {.topic = kEditingPage}},
    {"cutAlignSelectDlg", {.topic = kEditingPage}},
    {"selectTargetDlg", {.topic = kEditingPage}},
    {"drillOptionsSheet", {.toolPage = 756}},
};

// A page's own title, or its file name when it has none (or is missing).
QString TitleOf(const std::filesystem::path& file)
{
    QFile page(QString::fromStdString(file.string()));
    if (page.open(QIODevice::ReadOnly)) {
        static const QRegularExpression kTitle(QStringLiteral("<title>(.*?)</title>"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = kTitle.match(QString::fromUtf8(page.readAll()));
        if (match.hasMatch() && !match.captured(1).trimmed().isEmpty())
            return match.captured(1).trimmed();
    }
    return QString::fromStdString(file.filename().string());
}

}  // namespace

CHelpContents::CHelpContents(const std::filesystem::path& installed)
    : m_helpFolder(installed / UiString(UI_STRING::kHelpFolder).toStdString()),
      m_quickHelpFolder(installed / UiString(UI_STRING::kQuickHelpFolder).toStdString())
{
    for (const char* page : kTopicPages) {
        const std::filesystem::path file = m_helpFolder / page;
        m_topics.push_back({file, TitleOf(file)});
    }
    // The tool pages are numbered after their files; a reader looks for them by their titles.
    std::vector<CHelpTopic> toolPages;
    for (const unsigned page : GetQuickHelpPages()) {
        const std::filesystem::path file = GetQuickHelpPage(page);
        toolPages.push_back({file, TitleOf(file)});
    }
    std::stable_sort(toolPages.begin(), toolPages.end(),
                     [](const CHelpTopic& a, const CHelpTopic& b) {
                         return QString::localeAwareCompare(a.title, b.title) < 0;
                     });
    m_topics.insert(m_topics.end(), toolPages.begin(), toolPages.end());
}

std::filesystem::path CHelpContents::GetTopicPage(std::string_view fileName) const
{
    return m_helpFolder / fileName;
}

std::filesystem::path CHelpContents::GetQuickHelpPage(unsigned pageId) const
{
    if (pageId == 0) return GetStartPage();
    return m_quickHelpFolder / UiString(pageId).toStdString();
}

std::filesystem::path CHelpContents::GetCommandPage(int commandId, int categoryDataId,
                                                    unsigned currentPage) const
{
    const auto at = [this](const CHelpTarget& target) {
        return target.topic != nullptr ? GetTopicPage(target.topic)
                                       : GetQuickHelpPage(target.toolPage);
    };
    for (const CCommandPage& entry : kCommandPages)
        if (entry.command == commandId) return at(entry.target);
    for (const CCategoryPage& entry : kCategoryPages)
        if (entry.category == categoryDataId) return GetTopicPage(entry.topic);
    // A category of an editor: what the user does there.
    if (categoryDataId != 0) return GetQuickHelpPage(currentPage);
    return GetStartPage();
}

std::filesystem::path CHelpContents::GetDialogPage(std::string_view objectName) const
{
    for (const CDialogPage& entry : kDialogPages)
        if (entry.name == objectName)
            return entry.target.topic != nullptr ? GetTopicPage(entry.target.topic)
                                                 : GetQuickHelpPage(entry.target.toolPage);
    return GetStartPage();
}
