// A cut's tool-path side and offset on every road a user takes: the ribbon's "ToolPath" category
// for the selected cut and for the cut an editor edits (a shape, a line, a group), each command
// reached by its element or with keys alone (Alt, the tab's tip, Tab, Space) once it shows enabled,
// the offset typed into its box, and the switch of side that the Filled warning offers. One rule on
// every road: a switch of side keeps the offset, except the switch to inside that filling offers,
// which starts from none. Each change is one undo step, and undoing them gives the file back byte
// for byte.
#include "commands/commandmanager.h"
#include "cuts/basecut.h"
#include "cuts/drillcut.h"
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonkeytips.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/toolpathoptions/cuttoolpathcommands.h"
#include "ui/toolpathoptions/cuttoolpathribbon.h"
#include "ui/toolpathoptions/toolpathoffsetwarningdlg.h"
#include "widgetclicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr int kIn = CCutToolPathConfig::LOCATION_INSIDE;
constexpr int kOut = CCutToolPathConfig::LOCATION_OUTSIDE;

// Where the cut of a road is edited: as the selection, or in its editor.
enum class ERoad
{
    Selection,
    Editor,
};

struct CRoad
{
    const char* name;
    const char* cutClass;
    ERoad road;
    // The fixture's line is open: its editor closes it before it can be filled.
    bool closeFirst;
};

constexpr CRoad kRoads[] = {
    {"selected rectangle", "CRectangleCut", ERoad::Selection, false},
    {"edited circle", "CCircleCut", ERoad::Editor, false},
    {"edited line", "CLineCut", ERoad::Editor, true},
};

// Makes the ToolPath category the shown one by clicking its tab.
void ShowToolPathCategory(CRibbonBar& ribbon)
{
    const CRibbonCategory* category = ribbon.FindCategoryByData(CCutToolPathRibbon::kCategory);
    QVERIFY(category != nullptr);
    ClickCategory(ribbon, category->GetName());
}

// Presses a command of the ToolPath category with keys alone, as the ribbon offers its radio
// buttons to the keyboard: Alt, the category's tip (which puts the focus on its page), Tab to the
// element once it shows enabled, Space.
void PressByKeys(CShownProgram& program, int id)
{
    CRibbonBar& ribbon = program.Ribbon();
    program.frame.UpdateFromDocument();
    program.frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.frame));
    OpenCategoryByKeyTip(program.frame, ribbon, CCutToolPathRibbon::kCategory);
    QWidget* element = VisibleWidget(ribbon, id);
    QVERIFY2(element != nullptr && element->isEnabled(), qPrintable(QString::number(id)));
    auto* button = qobject_cast<QAbstractButton*>(element);
    if (button == nullptr) button = element->findChild<QAbstractButton*>();
    QVERIFY(button != nullptr);
    TabTo(button);
    QTest::keyClick(button, Qt::Key_Space);
    RunSentCommands();
}

// Clicks a command's element on the ToolPath category, once the window shows it enabled.
void ClickOnToolPath(CShownProgram& program, int id)
{
    program.frame.UpdateFromDocument();
    ShowToolPathCategory(program.Ribbon());
    ClickElement(program.Ribbon(), id);
}

// The newest step of the history as the Undo list shows it.
QString NewestStep(const CMirvexDoc& document)
{
    const std::vector<std::string> rows = document.GetUndoRedoList(true);
    return rows.empty() ? QString() : QString::fromStdString(rows.front());
}

// What a case of the rules does to its cut.
enum class EAction
{
    SetLocation,
    SwitchSideForFill,
    SetOffset,
};

struct CRuleCase
{
    const char* name;
    // The first cut of this class, or a new drill cut for "CDrillCut".
    const char* cutClass;
    // The side and offset the cut is given first.
    int location;
    double offset;
    EAction action;
    // The location, or the offset, of the action.
    double value;
    int expectedLocation;
    double expectedOffset;
    // The Undo list's text of the step, ending so; null: no step.
    const char* step;
};

constexpr CRuleCase kRuleCases[] = {
    {"to the line, the offset kept", "CRectangleCut", kOut, 0.25, EAction::SetLocation, kOn, kOn,
     0.25, "ToolPath Location"},
    {"to inside, the offset kept", "CRectangleCut", kOut, 0.25, EAction::SetLocation, kIn, kIn,
     0.25, "ToolPath Location"},
    {"the side it has", "CRectangleCut", kOut, 0.25, EAction::SetLocation, kOut, kOut, 0.25,
     nullptr},
    {"a side the kind refuses", "CDrillCut", kOn, 0.0, EAction::SetLocation, kIn, kOn, 0.0,
     nullptr},
    {"filled: inside from no offset", "CCircleCut", kOn, 0.25, EAction::SwitchSideForFill, kIn, kIn,
     0.0, " ToolPath"},
    {"unfilled: the line, the offset kept", "CCircleCut", kIn, 0.25, EAction::SwitchSideForFill,
     kOn, kOn, 0.25, "ToolPath Location"},
    {"a negative offset is none", "CRectangleCut", kOut, 0.25, EAction::SetOffset, -1.0, kOut, 0.0,
     "ToolPath Offset"},
    {"within a thousandth is no change", "CRectangleCut", kIn, 0.25, EAction::SetOffset, 0.2509,
     kIn, 0.25, nullptr},
    {"no offset on the line", "CRectangleCut", kOn, 0.0, EAction::SetOffset, 0.5, kOn, 0.0,
     nullptr},
};

// One row for each case of table, named by the case, carrying its place in the table ("index").
template <typename TCase, std::size_t N>
void AddRowsOf(const TCase (&table)[N])
{
    QTest::addColumn<int>("index");
    for (std::size_t index = 0; index < N; ++index)
        QTest::newRow(table[index].name) << static_cast<int>(index);
}

// The commands bound to one cut, each change run as a command of the document.
CCutToolPathCommands CommandsOn(CMirvexDoc& document, const CSharedPointerWContainer& cut)
{
    return CCutToolPathCommands(document, {[cut] { return cut; },
                                           [&document](std::unique_ptr<UNDO::CCommand> change) {
                                               return document.GetCommandManager().DoCommand(
                                                   std::move(change), false);
                                           }});
}

}  // namespace

class TestCutToolPathSide : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // The rules, on the commands alone, bound to one cut of a document.
    void rulesOfSideAndOffset_data() { AddRowsOf(kRuleCases); }
    void rulesOfSideAndOffset()
    {
        QFETCH(int, index);
        const CRuleCase& c = kRuleCases[index];
        CViewedDocument fixture;
        CMirvexDoc& document = fixture.Document();
        CSharedPointerWContainer cut;
        if (std::string_view(c.cutClass) == "CDrillCut") {
            cut = CSharedPointerWContainer(std::make_unique<CDrillCut>());
            document.AddCut(cut, -1);
        } else {
            cut = FirstCut(document, c.cutClass);
        }
        QVERIFY(!cut.IsNull());
        CCutToolPathCommands commands = CommandsOn(document, cut);
        if (c.offset > 0.0) {
            QVERIFY(commands.SetLocation(kOut));
            QVERIFY(commands.SetOffset(c.offset));
        }
        commands.SetLocation(c.location);
        const CCutToolPathConfig& config = cut->GetCut()->GetToolPathConfig();
        QCOMPARE(config.GetLocationType(), c.location);
        const int steps = document.GetCommandManager().GetUndoCount();

        bool changed = false;
        switch (c.action) {
        case EAction::SetLocation:
            changed = commands.SetLocation(static_cast<int>(c.value));
            break;
        case EAction::SwitchSideForFill:
            changed = commands.SwitchSideForFill(static_cast<int>(c.value));
            break;
        case EAction::SetOffset:
            changed = commands.SetOffset(c.value);
            break;
        }
        QCOMPARE(config.GetLocationType(), c.expectedLocation);
        QCOMPARE(config.GetOffset(), c.expectedOffset);
        QCOMPARE(changed, c.step != nullptr);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + (changed ? 1 : 0));
        if (changed)
            QVERIFY2(NewestStep(document).endsWith(QLatin1String(c.step)),
                     qPrintable(NewestStep(document)));
    }

    // Bound to the selection, the commands have a cut only while one cut, and no group, is
    // selected in select mode.
    void theSelectionsCut()
    {
        CViewedDocument fixture;
        CMirvexDoc& document = fixture.Document();
        const CCutToolPathCommands commands(document, CCutToolPathCommands::SelectionOf(document));
        const CSharedPointerWContainer circle = FirstCut(document, "CCircleCut");
        const CSharedPointerWContainer rectangle = FirstCut(document, "CRectangleCut");
        document.SetSelectMode(true);
        document.ClearSelection(true);
        QVERIFY(commands.GetCut().IsNull());
        document.SelectCut(circle, false, true);
        QVERIFY(commands.GetCut() == circle);
        QVERIFY(commands.CanSetLocation(kOut) && commands.CanEditOptions());
        document.SelectCut(rectangle, false, true);
        QVERIFY(commands.GetCut().IsNull());
        document.ClearSelection(true);
        document.SelectCut(FirstCut(document, "CGroupCut"), false, true);
        QVERIFY(commands.GetCut().IsNull());
        QVERIFY(!commands.CanSetLocation(kOn) && !commands.CanEditOptions());
        document.ClearSelection(true);
        document.SelectCut(circle, false, true);
        document.SetSelectMode(false);
        QVERIFY(commands.GetCut().IsNull());
    }

    // On each road: Outside with keys alone, an offset typed, On and Inside by their elements
    // (the offset stays through both), and, in an editor, Filled with the warning's switch to
    // inside (from no offset) and, emptied again, its switch to the line (the offset kept, one
    // location step). Then every step is undone and the file is as it was.
    void everyRoadKeepsOneRule_data() { AddRowsOf(kRoads); }
    void everyRoadKeepsOneRule()
    {
        QFETCH(int, index);
        const CRoad& c = kRoads[index];
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        CRibbonBar& ribbon = program.Ribbon();
        const std::string before = FileText(document);
        const int steps = program.UndoCount();
        const CSharedPointerWContainer cut = FirstCut(document, c.cutClass);
        QVERIFY(!cut.IsNull());
        // A line's commands exchange the line object in its container: read it afresh.
        const auto config = [&cut]() -> const CCutToolPathConfig& {
            return cut->GetCut()->GetToolPathConfig();
        };
        QCOMPARE(config().GetLocationType(), kOn);
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(cut, false, true);
        QString editorCategory;
        if (c.road == ERoad::Editor) {
            program.Send(RIBBON_COMMAND::kEdit);
            QVERIFY(program.View().GetActiveEditor() != nullptr);
            editorCategory = ribbon.GetActiveCategory()->GetName();
        }

        PressByKeys(program, RIBBON_COMMAND::kOutside);
        QCOMPARE(config().GetLocationType(), kOut);
        QVERIFY(program.Command(RIBBON_COMMAND::kOutside)->isChecked());
        program.TypeInBox(RIBBON_COMMAND::kOffsetDistance, QLocale().toString(0.25));
        QCOMPARE(config().GetOffset(), 0.25);
        ClickOnToolPath(program, RIBBON_COMMAND::kOnLine);
        QCOMPARE(config().GetLocationType(), kOn);
        QCOMPARE(config().GetOffset(), 0.25);
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kOffsetDistance));
        QCOMPARE(program.Box(RIBBON_COMMAND::kOffsetDistance)->text(), QStringLiteral("0"));
        ClickOnToolPath(program, RIBBON_COMMAND::kInside);
        QCOMPARE(config().GetLocationType(), kIn);
        QCOMPARE(config().GetOffset(), 0.25);
        QCOMPARE(program.Box(RIBBON_COMMAND::kOffsetDistance)->text(),
                 QLocale().toString(0.25, 'f', 4));
        ClickOnToolPath(program, RIBBON_COMMAND::kOnLine);
        QCOMPARE(program.UndoCount(), steps + 5);

        if (c.road == ERoad::Editor) {
            ClickCategory(ribbon, editorCategory);
            if (c.closeFirst) ClickElement(ribbon, RIBBON_COMMAND::kClosed);
            const int closedSteps = program.UndoCount();
            CDialogScript script;
            script.Click(CToolpathOffsetWarningDlg::kSwitchToInside)
                .Click(CToolpathOffsetWarningDlg::kSwitchToOn);
            ClickElement(ribbon, RIBBON_COMMAND::kFilled);
            QVERIFY(cut->GetCut()->IsFilled());
            QCOMPARE(config().GetLocationType(), kIn);
            QCOMPARE(config().GetOffset(), 0.0);
            QVERIFY2(NewestStep(document).endsWith(QStringLiteral(" ToolPath")),
                     qPrintable(NewestStep(document)));
            program.frame.UpdateFromDocument();
            ClickElement(ribbon, RIBBON_COMMAND::kFilled);
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
            QVERIFY(!cut->GetCut()->IsFilled());
            QCOMPARE(config().GetLocationType(), kOn);
            QVERIFY2(NewestStep(document).endsWith(QStringLiteral("ToolPath Location")),
                     qPrintable(NewestStep(document)));
            QCOMPARE(program.UndoCount(), closedSteps + 4);
        }

        while (program.UndoCount() > steps)
            program.Send(RIBBON_COMMAND::kUndo);
        if (c.road == ERoad::Editor) program.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(FileText(document), before);
    }

    // "Options" opens the tool-path sheet on the road's cut, the pocket pages left out of a cut
    // that is not filled; the start depth typed into it under the user's locale is one undo step
    // on OK, and undoing it gives the file back byte for byte.
    void theOptionSheetOnEveryRoad_data() { AddRowsOf(kRoads); }
    void theOptionSheetOnEveryRoad()
    {
        QFETCH(int, index);
        const CRoad& c = kRoads[index];
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const int steps = program.UndoCount();
        const CSharedPointerWContainer cut = FirstCut(document, c.cutClass);
        QVERIFY(!cut.IsNull() && !cut->GetCut()->IsFilled());
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(cut, false, true);
        if (c.road == ERoad::Editor) {
            program.Send(RIBBON_COMMAND::kEdit);
            QVERIFY(program.View().GetActiveEditor() != nullptr);
        }

        QStringList pages;
        CDialogScript script;
        script.Then([&pages](QWidget* sheet) {
            auto* tabs = Child<QTabWidget>(sheet, "pages");
            for (int page = 0; page < tabs->count(); ++page)
                pages.append(tabs->tabText(page));
            QTabBar* bar = tabs->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            QCOMPARE(tabs->currentIndex(), 1);
            TypeInto(Child<CNumberEdit>(sheet, "startDepth"), QStringLiteral("0,2"));
            ClickOk(sheet);
        });
        ClickOnToolPath(program, RIBBON_COMMAND::kToolPathOptions);
        QVERIFY(script.IsDone());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        QCOMPARE(pages, (QStringList{"Tool", "Depth"}));
        QCOMPARE(cut->GetCut()->GetToolPathConfig().GetStartDepth(), 0.2);
        QCOMPARE(program.UndoCount(), steps + 1);

        program.Send(RIBBON_COMMAND::kUndo);
        if (c.road == ERoad::Editor) program.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(FileText(document), before);
    }

    // A group has no side of its own: selected, its ToolPath category is not offered; in its
    // editor the category shows (for its options sheet) with the sides and the offset disabled,
    // and the commands, were they routed to the editor, change nothing.
    void aGroupHasNoSide()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        CRibbonBar& ribbon = program.Ribbon();
        const CSharedPointerWContainer group = FirstCut(document, "CGroupCut");
        QVERIFY(!group.IsNull());
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(group, false, true);
        program.frame.UpdateFromDocument();
        const std::vector<CRibbonCategory*> shown = ribbon.GetVisibleCategories();
        QVERIFY(std::find(shown.begin(), shown.end(),
                          ribbon.FindCategoryByData(CCutToolPathRibbon::kCategory)) == shown.end());
        for (const int id : {RIBBON_COMMAND::kOnLine, RIBBON_COMMAND::kInside,
                             RIBBON_COMMAND::kOutside, RIBBON_COMMAND::kOffsetDistance})
            QVERIFY2(!program.IsEnabled(id), qPrintable(QString::number(id)));

        const std::string before = FileText(document);
        program.Send(RIBBON_COMMAND::kEdit);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        program.frame.UpdateFromDocument();
        ShowToolPathCategory(ribbon);
        for (const int id : {RIBBON_COMMAND::kOnLine, RIBBON_COMMAND::kInside,
                             RIBBON_COMMAND::kOutside, RIBBON_COMMAND::kOffsetDistance}) {
            QVERIFY2(!program.IsEnabled(id), qPrintable(QString::number(id)));
            QWidget* element = VisibleWidget(ribbon, id);
            QVERIFY(element != nullptr);
            QVERIFY2(!element->isEnabled(), qPrintable(QString::number(id)));
        }
        // Pressed as a user would, the disabled sides do nothing, and the view shows the group as
        // it was; the handlers refuse the group too, for a road that skips the elements' state.
        const QImage picture = program.Client()->grab().toImage();
        const int steps = program.UndoCount();
        for (const int id :
             {RIBBON_COMMAND::kOnLine, RIBBON_COMMAND::kInside, RIBBON_COMMAND::kOutside}) {
            QWidget* element = VisibleWidget(ribbon, id);
            QTest::mouseClick(element, Qt::LeftButton, {}, QPoint(4, element->height() / 2));
            RunSentCommands();
            program.View().OnCmdMsg(id);
        }
        QCOMPARE(FileText(document), before);
        QCOMPARE(program.UndoCount(), steps);
        QCOMPARE(CountDifferences(program.Client()->grab().toImage(), picture, 0), 0);
    }
};

QTEST_MAIN(TestCutToolPathSide)
#include "test_cuttoolpathside.moc"
