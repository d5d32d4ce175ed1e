// The editors of combinations, groups and offset copies in the main window, driven as a user
// drives them: the cuts are picked with mouse clicks in the design view, the ribbon's elements
// are clicked and its boxes typed into, the group's option sheet is filled through its widgets.
// Each test checks the cuts in part units and that undo gives the file back exactly.
//
// The part (tests/data/ui/selection.MirvexPart, inches) holds circles of radius 0.5 at (-3, 2)
// on layer 1 ("A1"), at (0, 2) on layer 1 ("B1") and others the tests leave alone.
#include "core/xmlmarkup.h"
#include "cuts/circlecut.h"
#include "cuts/combinedcut.h"
#include "cuts/groupcut.h"
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"
#include "dialogscript.h"
#include "geometry/axisalignedrect.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/editors/basiccuteditor.h"
#include "ui/editors/groupcuteditor.h"
#include "ui/editors/offsetcuteditor.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const CDPoint2D kA1(-3.0, 2.0);
const CDPoint2D kB1(0.0, 2.0);
constexpr double kRadius = 0.5;

constexpr int kAdd = 32997;
constexpr int kIntersect = 32854;
constexpr int kGroupCreate = 32817;
constexpr int kFilled = 32841;
constexpr int kName = 32873;

std::set<std::string> SelectedNames(const CMirvexDoc& document)
{
    std::set<std::string> names;
    for (const CSharedPointerWContainer& cut : document.GetSelectedCuts())
        names.insert(cut->GetCut()->GetName(false));
    return names;
}

// The data ids of the categories the ribbon shows, left to right.
std::vector<int> ShownCategories(const CRibbonBar& ribbon)
{
    std::vector<int> ids;
    for (const CRibbonCategory* category : ribbon.GetVisibleCategories())
        ids.push_back(category->GetDataId());
    return ids;
}

// The main window on a copy of the selection part, shown, in select mode on layer 1.
struct CWindow : CShownProgram
{
    CWindow() : CShownProgram(ReadBytes(kSelectionPart), "selection.MirvexPart")
    {
        Document().SetSelectMode(true);
        Document().SetCurrentLayerIndex(1);
        frame.UpdateFromDocument();
        before = FileText(Document());
    }
    void ClickAt(const CDPoint2D& model, Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        Click(At(model), keys);
        RunSentCommands();
    }
    // A1 and B1 picked with the mouse.
    void PickTwoCircles() const
    {
        ClickAt(kB1);
        ClickAt(kA1, Qt::ShiftModifier);
    }
    // Undoes everything through the ribbon's Undo command.
    void UndoAll()
    {
        while (Document().CanUndo()) {
            Command(RIBBON_COMMAND::kUndo)->trigger();
            RunSentCommands();
        }
    }

    std::string before;
};

}  // namespace

class TestParentCutEditors : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // "Add" on two picked circles makes their union and opens its editor; the editor fills and
    // renames it through its ribbon category, a press in Layout mode changes nothing, Done keeps
    // the changes, and undoing the creation under a reopened editor closes it.
    void combinationFromTheWindow()
    {
        CWindow window;
        CMirvexDoc& document = window.Document();
        CRibbonBar& ribbon = window.Ribbon();
        const int cuts = document.GetCutCount();
        window.PickTwoCircles();
        QCOMPARE(SelectedNames(document), (std::set<std::string>{"A1", "B1"}));

        CDialogScript script;
        script.Then(ChooseFirstTarget);
        ClickCategory(ribbon, QStringLiteral("Combinations"));
        ClickElement(ribbon, kAdd);
        QVERIFY(script.IsDone());

        auto* editor = qobject_cast<CCombinedCutEditor*>(window.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const CSharedPointerWContainer combination = editor->GetEditedCut();
        QCOMPARE(combination->GetCut()->GetClassName(), std::string(CCombinedCut::CLASS_NAME));
        QCOMPARE(document.GetCutCount(), cuts - 1);
        QCOMPARE(ShownCategories(ribbon),
                 (std::vector<int>{RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, 23, 40}));
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), 23);
        QCOMPARE(window.View().GetHelpTopic(), CBasicCutEditor::kBasicCutHelp);
        // The union of two disjoint circles: their box and their two areas, to the flattening.
        CDPoint2D upperLeft;
        CDPoint2D lowerRight;
        combination->GetCut()->GetAxisAlignedRect().GetCorners(upperLeft, lowerRight);
        QVERIFY(std::abs(upperLeft.x - (kA1.x - kRadius)) < 1e-3);
        QVERIFY(std::abs(lowerRight.x - (kB1.x + kRadius)) < 1e-3);
        QVERIFY(std::abs(upperLeft.y - (kB1.y + kRadius)) < 1e-3);
        QVERIFY(std::abs(lowerRight.y - (kB1.y - kRadius)) < 1e-3);
        const double area = 2.0 * std::numbers::pi * kRadius * kRadius;
        QVERIFY(std::abs(combination->GetCut()->GetArea() - area) < 0.01 * area);

        const int steps = document.GetCommandManager().GetUndoCount();
        window.ClickAt(kB1);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps);
        QCOMPARE(window.View().GetActiveEditor(), editor);

        ClickElement(ribbon, kFilled);
        QVERIFY(combination->GetCut()->IsFilled());
        QLineEdit* name = VisibleBox(ribbon, kName);
        QVERIFY(name != nullptr);
        EnterInBox(name, QStringLiteral("joined"));
        QCOMPARE(combination->GetCut()->GetName(false), std::string("joined"));
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + 2);

        ClickElement(ribbon, RIBBON_COMMAND::kDone);
        QCOMPARE(window.View().GetActiveEditor(), nullptr);
        QVERIFY(combination->GetCut()->IsFilled());

        // The Edit tool opens the same editor again; undoing the combination closes it.
        document.SelectCut(combination, true, true);
        window.frame.UpdateFromDocument();
        window.Command(RIBBON_COMMAND::kEdit)->trigger();
        QVERIFY(qobject_cast<CCombinedCutEditor*>(window.View().GetActiveEditor()) != nullptr);
        document.GetCommandManager().Undo(false);
        document.GetCommandManager().Undo(false);
        document.GetCommandManager().Undo(false);
        QCOMPARE(window.View().GetActiveEditor(), nullptr);
        QCOMPARE(FileText(document), window.before);
    }

    // A command tells the user why it changed nothing only once its run is over: while the
    // message is open, no run is under way (a snapshot could be taken) and the document holds
    // nothing of the run. "Intersect" of the two disjoint circles leaves nothing, says so, and
    // leaves the document as it was.
    void combinationRefusalIsToldOutsideTheBracket()
    {
        CWindow window;
        CMirvexDoc& document = window.Document();
        window.PickTwoCircles();
        bool changingWhileTelling = true;
        bool untouchedWhileTelling = false;
        CDialogScript script;
        script.Then(ChooseFirstTarget);
        script.Then([&](QWidget* dialog) {
            changingWhileTelling = document.IsChanging();
            untouchedWhileTelling = FileText(document) == window.before;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        ClickCategory(window.Ribbon(), QStringLiteral("Combinations"));
        ClickElement(window.Ribbon(), kIntersect);
        QVERIFY(script.IsDone());
        QVERIFY(script.Unexpected().isEmpty());
        QVERIFY(!changingWhileTelling);
        QVERIFY(untouchedWhileTelling);
        QVERIFY(!document.IsChanging());
        QCOMPARE(document.GetCommandManager().GetUndoCount(), 0);
        QCOMPARE(FileText(document), window.before);
    }

    // "Create" in the Group panel groups the picked circles and opens the group's editor. Its
    // option sheet starts on "Members": the members keep their own tools, so the other pages are
    // read-only; switching to the group's tool unlocks them and OK records one step. Cancel and
    // an unchanged OK record nothing; holding tabs are not offered.
    void groupFromTheWindow()
    {
        CWindow window;
        CMirvexDoc& document = window.Document();
        CRibbonBar& ribbon = window.Ribbon();
        window.PickTwoCircles();
        ClickCategory(ribbon, QStringLiteral("Combinations"));
        ClickElement(ribbon, kGroupCreate);

        auto* editor = qobject_cast<CGroupCutEditor*>(window.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const CSharedPointerWContainer group = editor->GetEditedCut();
        const auto& groupCut = dynamic_cast<const CGroupCut&>(*group->GetCut());
        QCOMPARE(groupCut.GetMemberCount(), 2);
        QVERIFY(groupCut.GetUseMemberToolPaths());
        QCOMPARE(ShownCategories(ribbon),
                 (std::vector<int>{RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, 22, 40}));
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), 22);
        QVERIFY(!window.IsEnabled(RIBBON_COMMAND::kConfigureTabs));
        QVERIFY(window.IsEnabled(RIBBON_COMMAND::kToolPathOptions));
        const int steps = document.GetCommandManager().GetUndoCount();

        // Switched and cancelled, then opened and closed unchanged: nothing recorded.
        const auto switchMembers = [](QWidget* sheet) {
            auto* pages = Child<QTabWidget>(sheet, "pages");
            QVERIFY(pages != nullptr);
            QCOMPARE(pages->tabText(0), QStringLiteral("Members"));
            QCOMPARE(pages->count(), 6);
            ClickIndicator(Child<QRadioButton>(sheet, "groupTool"));
        };
        {
            CDialogScript script;
            script
                .Then([&](QWidget* sheet) {
                    switchMembers(sheet);
                    QTest::keyClick(sheet, Qt::Key_Escape);
                })
                .Then([](QWidget* sheet) { ClickOk(sheet); });
            ClickCategory(ribbon, QStringLiteral("ToolPath"));
            ClickElement(ribbon, RIBBON_COMMAND::kToolPathOptions);
            ClickElement(ribbon, RIBBON_COMMAND::kToolPathOptions);
            QVERIFY(script.IsDone());
        }
        QVERIFY(groupCut.GetUseMemberToolPaths());
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps);

        // The tool page follows the choice on the first page.
        CDialogScript choose;
        choose.Then([&](QWidget* sheet) {
            auto* pages = Child<QTabWidget>(sheet, "pages");
            auto* tools = Child<QWidget>(sheet, "toolPage")->findChild<QListWidget*>();
            QVERIFY(Child<QRadioButton>(sheet, "memberTools")->isChecked());
            pages->setCurrentIndex(1);
            QVERIFY(!tools->isEnabled());
            pages->setCurrentIndex(0);
            switchMembers(sheet);
            pages->setCurrentIndex(1);
            QVERIFY(tools->isEnabled());
            ClickOk(sheet);
        });
        ClickElement(ribbon, RIBBON_COMMAND::kToolPathOptions);
        QVERIFY(choose.IsDone());
        QVERIFY(!groupCut.GetUseMemberToolPaths());
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + 1);
        QCOMPARE(document.GetCommandManager().GetUndoName(0),
                 std::string("Group Use member tools"));

        ClickCategory(ribbon, QStringLiteral("Group Cut"));
        ClickElement(ribbon, RIBBON_COMMAND::kDone);
        QCOMPARE(window.View().GetActiveEditor(), nullptr);
        window.UndoAll();
        QCOMPARE(FileText(document), window.before);
    }

    // Offset copies of a picked circle through the "Offset Cut" category, with the distance typed
    // in the user's locale: Apply is refused while the box holds no distance above 0, each Apply
    // is one step drawn until it is undone, and Cancel takes back every Apply and nothing older.
    void offsetFromTheWindow_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany);
    }
    void offsetFromTheWindow()
    {
        QFETCH(QLocale, locale);
        const CScopedUserLocale userLocale(locale);
        CWindow window;
        CMirvexDoc& document = window.Document();
        CRibbonBar& ribbon = window.Ribbon();
        const auto number = [&](double value) { return locale.toString(value, 'f', 2); };
        window.ClickAt(kB1);
        ClickCategory(ribbon, QStringLiteral("Advanced"));
        ClickElement(ribbon, RIBBON_COMMAND::kOffsetCut);
        auto* editor = qobject_cast<COffsetCutEditor*>(window.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        QCOMPARE(ShownCategories(ribbon),
                 (std::vector<int>{RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, 12}));
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), 12);
        QCOMPARE(window.View().GetHelpTopic(), COffsetCutEditor::kOffsetHelp);
        QLineEdit* box = VisibleBox(ribbon, RIBBON_COMMAND::kOffsetDistance);
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), locale.toString(0.0, 'f', 4));
        QVERIFY(!window.IsEnabled(RIBBON_COMMAND::kOffsetApply));

        // A negative distance is stored as 0, shown so once the user leaves the box.
        EnterInBox(box, QStringLiteral("-1"));
        QCOMPARE(editor->GetDistance(), 0.0);
        window.Client()->setFocus();
        window.frame.UpdateFromDocument();
        QCOMPARE(box->text(), locale.toString(0.0, 'f', 4));
        QVERIFY(!window.IsEnabled(RIBBON_COMMAND::kOffsetApply));

        const int cuts = document.GetCutCount();
        EnterInBox(box, number(0.25));
        QVERIFY(window.IsEnabled(RIBBON_COMMAND::kOffsetApply));
        ClickElement(ribbon, RIBBON_COMMAND::kOffsetApply);
        ClickElement(ribbon, RIBBON_COMMAND::kInside);
        EnterInBox(box, number(0.2));
        ClickElement(ribbon, RIBBON_COMMAND::kOffsetApply);
        QCOMPARE(document.GetCutCount(), cuts + 2);
        QCOMPARE(editor->GetAppliedOffsets().size(), 2U);
        QCOMPARE(document.GetCommandManager().GetUndoName(0), std::string("Offset B1"));
        // Each copy is a circle about B1's centre at the distance from its outline.
        const double radii[] = {kRadius + 0.25, kRadius - 0.2};
        for (std::size_t set = 0; set < 2; ++set) {
            const CCutArray& copies = editor->GetAppliedOffsets()[set];
            QCOMPARE(copies.size(), 1U);
            const auto* circle = dynamic_cast<const CCircleCut*>(copies.front()->GetCut());
            QVERIFY(circle != nullptr);
            QVERIFY(std::abs(circle->GetRadius() - radii[set]) < 1e-9);
            QVERIFY(circle->GetCenter().IsNear(kB1, 1e-9));
        }

        // An inside offset that swallows the circle makes nothing.
        EnterInBox(box, number(0.75));
        ClickElement(ribbon, RIBBON_COMMAND::kOffsetApply);
        QCOMPARE(editor->GetAppliedOffsets().size(), 2U);
        QCOMPARE(document.GetCutCount(), cuts + 2);

        // One undo takes back the newest set only.
        window.Command(RIBBON_COMMAND::kUndo)->trigger();
        RunSentCommands();
        QCOMPARE(window.View().GetActiveEditor(), editor);
        QVERIFY(!document.IsCutInDocument(editor->GetAppliedOffsets()[1].front()));
        QVERIFY(document.IsCutInDocument(editor->GetAppliedOffsets()[0].front()));

        ClickElement(ribbon, RIBBON_COMMAND::kCancel);
        QCOMPARE(window.View().GetActiveEditor(), nullptr);
        QVERIFY(!document.CanUndo());
        QCOMPARE(FileText(document), window.before);

        // Done keeps the copies; undo takes them back.
        window.ClickAt(kB1);
        ClickCategory(ribbon, QStringLiteral("Advanced"));
        ClickElement(ribbon, RIBBON_COMMAND::kOffsetCut);
        box = VisibleBox(ribbon, RIBBON_COMMAND::kOffsetDistance);
        EnterInBox(box, number(0.5));
        ClickElement(ribbon, RIBBON_COMMAND::kOffsetApply);
        ClickElement(ribbon, RIBBON_COMMAND::kDone);
        QCOMPARE(window.View().GetActiveEditor(), nullptr);
        QCOMPARE(document.GetCutCount(), cuts + 1);
        window.UndoAll();
        QCOMPARE(FileText(document), window.before);
    }
};

QTEST_MAIN(TestParentCutEditors)
#include "test_parentcuteditors.moc"
