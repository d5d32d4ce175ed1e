// The help pages against the windows they tell about. A page marks in bold the labels of the
// controls it names (elements, panels and categories of the ribbon, boxes and buttons of a
// dialog, the window's own tabs and panes), and nothing else; each page is listed in a table with
// the window it describes (its ribbon categories by data id and its dialogs, besides the main
// window with the File menu, the quick access bar, the tab row and the panes) and the ribbon
// element that leads to it. Every bold label of a page must be a text of that window as the
// widgets show it (their text, caption, accessible name or tooltip title), and a page that
// answers for an element names it. Every page the program installs is in the table.
#include "cuts/parts/registerparts.h"
#include "programfixture.h"
#include "ui/base/productinfo.h"
#include "ui/dialogs/layeroptionsdlg.h"
#include "ui/dialogs/partdlg.h"
#include "ui/libraries/missingentrydlgs.h"
#include "ui/ribbon/ribboncommandtexts.h"
#include "ui/ribbon/ribbontable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace RIBBON_COMMAND;

// The dialogs pages name controls of.
enum class EDialog
{
    PartSetup,
    LayerSettings,
    MaterialMissing,
    ToolMissing,
};

// A page, the window it describes besides the main window, and the element that leads to it.
struct CPageWindow
{
    const char* file;  // under the installed folder
    std::vector<int> categories;
    std::vector<EDialog> dialogs;
    int entry = 0;  // the command of the element that leads to the page; 0: none
};

// The categories of the shape editors: the kind's own, its Configuration, View (Snap), Insert
// (Shapes) and the cut's ToolPath.
std::vector<int> ShapeCategories(int own)
{
    return {own, own + 1, RIBBON_TAB::kView, RIBBON_TAB::kInsert, 40};
}

const std::vector<CPageWindow>& PageWindows()
{
    using enum EDialog;
    constexpr int kEditTab = RIBBON_TAB::kEdit;
    constexpr int kViewTab = RIBBON_TAB::kView;
    constexpr int kInsertTab = RIBBON_TAB::kInsert;
    constexpr int kAdvancedTab = RIBBON_TAB::kAdvanced;
    constexpr int kLibraryTab = RIBBON_TAB::kToolPathMachine;
    constexpr int k3DDisplayTab = RIBBON_TAB::k3DDisplay;
    constexpr int kCutToolPath = 40;
    static const std::vector<CPageWindow> pages = {
        {"Help/overview.htm", {}, {}},
        {"Help/files.htm", {}, {PartSetup}},
        {"Help/part_setup.htm", {kEditTab}, {PartSetup}},
        {"Help/drawing.htm", {kInsertTab, 30, 31}, {}},
        {"Help/editing.htm", {kEditTab, RIBBON_TAB::kCombinations, kAdvancedTab}, {}},
        {"Help/view.htm", {kViewTab}, {}},
        {"Help/layers.htm", {kViewTab}, {LayerSettings}},
        {"Help/toolpaths.htm", {kCutToolPath, kLibraryTab}, {}},
        {"Help/libraries.htm", {kLibraryTab}, {}},
        {"Help/missing.htm", {kEditTab, kLibraryTab}, {MaterialMissing, ToolMissing, PartSetup}},
        {"Help/view3d.htm", {k3DDisplayTab, RIBBON_TAB::k3DToolPath}, {}},
        {"Help/printing.htm", {}, {}},
        {"Help/tracing.htm", {RIBBON_TAB::kTraceImage}, {}},
        {"Help/keyboard.htm", {}, {}},
        {"QuickHelp/introduction.htm", {kViewTab, kLibraryTab}, {}},
        {"QuickHelp/select.htm", {kEditTab}, {}, kSelect},
        {"QuickHelp/zoom.htm", {kEditTab, kViewTab, k3DDisplayTab}, {}, kZoom},
        {"QuickHelp/pan.htm", {kEditTab, kViewTab, k3DDisplayTab}, {}, kPan},
        {"QuickHelp/rotate_3d.htm", {k3DDisplayTab}, {}, k3DRotate},
        {"QuickHelp/basic_cut_editor.htm", {kEditTab, 22, 23, kCutToolPath}, {}, kEdit},
        {"QuickHelp/size_move.htm", {kEditTab, kViewTab, 16}, {}, kSize},
        {"QuickHelp/rotate.htm", {kEditTab, 15}, {}, kRotate},
        {"QuickHelp/point_move.htm", {kEditTab, kViewTab, 17, 38}, {}, kPointMove},
        {"QuickHelp/flip_mirror.htm", {kAdvancedTab, kViewTab, 10}, {}, kMirrorMenu},
        {"QuickHelp/offset_cut.htm", {kAdvancedTab, 12}, {}, kOffsetCut},
        {"QuickHelp/split_line_cut.htm", {kAdvancedTab, 11}, {}, kSplit},
        {"QuickHelp/circle_cut.htm", ShapeCategories(26), {}, kShapes},
        {"QuickHelp/ellipse_cut.htm", ShapeCategories(28), {}, kShapes},
        {"QuickHelp/oval_cut.htm", ShapeCategories(24), {}, kShapes},
        {"QuickHelp/rectangle_cut.htm", ShapeCategories(30), {}, kShapes},
        {"QuickHelp/rounded_rectangle_cut.htm", ShapeCategories(32), {}, kShapes},
        {"QuickHelp/regular_polygon_cut.htm", ShapeCategories(34), {}, kShapes},
        {"QuickHelp/parallel_lines_cut.htm", ShapeCategories(36), {}, kShapes},
        {"QuickHelp/line_cut.htm", {kInsertTab, 38, kCutToolPath}, {}, kLine},
        {"QuickHelp/line_cut_point.htm", {38}, {}, kAddPoint},
        {"QuickHelp/line_cut_select.htm", {38, 39}, {}, kSelectPoints},
        {"QuickHelp/text_cut.htm", {kInsertTab, 19, 20, kCutToolPath}, {}, kText},
        {"QuickHelp/text_cut_adjust_spacing.htm", {20}, {}, kTextSpacing},
        {"QuickHelp/text_cut_path_select.htm", {20}, {}, kTextPickPath},
        {"QuickHelp/text_cut_shift_path.htm", {20}, {}, kTextShift},
        {"QuickHelp/drill_cut.htm", {kInsertTab, 21}, {}, kDrill},
        {"QuickHelp/toolpath_tabs.htm", {kCutToolPath, 18}, {}, kConfigureTabs},
    };
    return pages;
}

// A text as the user reads it: without mnemonic marks, key tip, trailing dots or colon, with
// single spaces.
QString Readable(const QString& raw)
{
    QString text = StripMnemonics(raw.section(QLatin1Char('\n'), 0, 0)).simplified();
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

// The texts a window shows its user.
class CVocabulary
{
  public:
    void Add(const QString& raw)
    {
        if (raw.isEmpty()) return;
        // A category name shows its "&" as it is; elsewhere it marks a mnemonic.
        m_texts.insert(raw.simplified());
        m_texts.insert(Readable(raw));
    }
    void AddCommand(const QObject& object)
    {
        const QVariant id = object.property("commandId");
        if (id.isValid()) Add(GetRibbonCommandTooltip(id.toInt()).title);
        Add(object.property("ribbonLabel").toString());
    }
    void AddMenu(const QMenu& menu)
    {
        Add(menu.title());
        for (const QAction* entry : menu.actions()) {
            Add(entry->text());
            AddCommand(*entry);
            if (entry->menu() != nullptr) AddMenu(*entry->menu());
        }
    }
    // The widget and everything in it.
    void AddWidget(const QWidget& root)
    {
        QList<const QWidget*> widgets{&root};
        for (const QWidget* child : root.findChildren<QWidget*>())
            widgets.append(child);
        for (const QWidget* widget : widgets) {
            Add(widget->windowTitle());
            Add(widget->accessibleName());
            AddCommand(*widget);
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                Add(button->text());
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                Add(QTextDocumentFragment::fromHtml(label->text()).toPlainText());
            if (const auto* group = qobject_cast<const QGroupBox*>(widget)) Add(group->title());
            if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
                for (int tab = 0; tab < tabs->count(); ++tab)
                    Add(tabs->tabText(tab));
            if (const auto* combo = qobject_cast<const QComboBox*>(widget))
                for (int item = 0; item < combo->count(); ++item)
                    Add(combo->itemText(item));
            if (const auto* menu = qobject_cast<const QMenu*>(widget)) AddMenu(*menu);
            if (const auto* panel = qobject_cast<const CRibbonPanel*>(widget))
                Add(panel->GetCaption());
            if (const auto* category = qobject_cast<const CRibbonCategory*>(widget)) {
                Add(category->GetName());
                Add(category->GetContextCaption());
            }
        }
    }
    [[nodiscard]] bool Contains(const QString& label) const { return m_texts.contains(label); }

  private:
    QSet<QString> m_texts;
};

// The labels a page marks in bold, as the reader sees them.
QStringList BoldLabels(const fs::path& page)
{
    QFile file(QString::fromStdString(page.string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression kBold(QStringLiteral("<b>(.*?)</b>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList labels;
    for (const QRegularExpressionMatch& match :
         kBold.globalMatch(QString::fromUtf8(file.readAll())))
        labels.append(
            QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified());
    return labels;
}

// The names of the element of a command: its captions in the ribbon and its tooltip title.
QStringList ElementNames(int command)
{
    QStringList names;
    for (const CRibbonRow& row : GetRibbonTable())
        if (row.id == command && row.kind != ERibbonRow::Category)
            names.append(Readable(row.label));
    names.append(GetRibbonCommandTooltip(command).title);
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

}  // namespace

class CHelpPagesTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
        m_program = std::make_unique<CProgram>();
        CMainFrame& frame = m_program->frame;
        CRibbonBar& ribbon = *frame.GetRibbon();
        m_window.AddWidget(*ribbon.GetApplicationButton());
        m_window.AddMenu(*ribbon.GetApplicationMenu());
        for (QWidget* element : ribbon.GetQuickAccessElements())
            m_window.AddWidget(*element);
        m_window.AddWidget(*ribbon.GetHelpButton());
        m_window.AddWidget(*ribbon.GetStyleMenu()->parentWidget());
        m_window.AddWidget(*frame.GetTabbedView()->tabBar());
        for (const QDockWidget* pane : frame.findChildren<QDockWidget*>())
            m_window.Add(pane->windowTitle());
    }
    void cleanupTestCase() { m_program.reset(); }

    // The table holds every page the program installs, and nothing else.
    void everyPageIsListed()
    {
        QStringList installed;
        for (const char* folder : {"Help", "QuickHelp"})
            for (const fs::directory_entry& entry :
                 fs::directory_iterator(GetInstalledFolder() / folder))
                if (entry.path().extension() == ".htm")
                    installed.append(QStringLiteral("%1/%2").arg(
                        QLatin1String(folder), QString::fromStdString(entry.path().filename())));
        QStringList listed;
        for (const CPageWindow& page : PageWindows())
            listed.append(QLatin1String(page.file));
        installed.sort();
        listed.sort();
        QCOMPARE(listed, installed);
    }

    // Each label a page marks is a text of the window it describes, and a page that answers for
    // an element names it.
    void labelsAreTheWindows_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t row = 0; row < PageWindows().size(); ++row)
            QTest::newRow(PageWindows()[row].file) << static_cast<int>(row);
    }
    void labelsAreTheWindows()
    {
        QFETCH(int, row);
        const CPageWindow& page = PageWindows()[static_cast<std::size_t>(row)];
        const QStringList labels = BoldLabels(GetInstalledFolder() / page.file);
        CVocabulary window = m_window;
        CRibbonBar& ribbon = *m_program->frame.GetRibbon();
        for (const int id : page.categories) {
            const CRibbonCategory* category = ribbon.FindCategoryByData(id);
            QVERIFY2(category != nullptr, qPrintable(QString::number(id)));
            // A page is made when it is first shown, as the editor shows it.
            ribbon.ShowCategories(std::vector<int>{id}, id);
            window.AddWidget(*category);
        }
        ribbon.ShowDefaultCategories();
        for (const EDialog dialog : page.dialogs)
            window.AddWidget(*MakeDialog(dialog));
        QStringList strangers;
        for (const QString& label : labels)
            if (label.isEmpty() || !window.Contains(label)) strangers.append(label);
        QVERIFY2(strangers.isEmpty(),
                 qPrintable(QStringLiteral("not in the window: ") + strangers.join(" | ")));
        if (page.entry == 0) return;
        const QStringList names = ElementNames(page.entry);
        const bool named = std::any_of(names.begin(), names.end(),
                                       [&](const QString& name) { return labels.contains(name); });
        QVERIFY2(named, qPrintable(QStringLiteral("the page does not name ") + names.join(" or ")));
    }

  private:
    [[nodiscard]] std::unique_ptr<QDialog> MakeDialog(EDialog dialog)
    {
        const CMirvexApp& app = m_program->app;
        switch (dialog) {
        case EDialog::PartSetup:
            return std::make_unique<CPartDlg>(nullptr, app.GetToolLibrary(), app.GetMaterials(), 0);
        case EDialog::LayerSettings:
            return std::make_unique<CLayerOptionsDlg>(m_program->Document());
        case EDialog::MaterialMissing:
            return std::make_unique<CMaterialMissingDlg>(app.GetMaterials());
        case EDialog::ToolMissing:
            return std::make_unique<CDefaultToolMissingDlg>(app.GetToolLibrary(), 1);
        }
        Q_UNREACHABLE();
    }

    std::unique_ptr<CProgram> m_program;
    // The texts of the main window, which every page may name.
    CVocabulary m_window;
};

QTEST_MAIN(CHelpPagesTest)
#include "test_helppages.moc"
