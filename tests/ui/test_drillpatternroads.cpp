// The window's roads that build every hole of a drill pattern, reached as a user reaches them:
// Combine and Offset refuse a pattern past their limit with the message that names it, before
// anything is built, and so does Paste Into a combination; a combination that runs out of memory
// midway is named to the user and leaves the document's file as it was, to the byte; and a
// combination that is not combined (past the limit in a file, or out of memory as it is drawn)
// is drawn as its cuts and named so in the Cut List; and a tool made narrower in the library, or
// a narrower default tool of the part, that turns a combination past its limit names it as the
// dialog closes and lists it not combined at once.
#include "allocationcount.h"
#include "commands/drillcutcommands.h"
#include "core/applicationservices.h"
#include "core/xmlmarkup.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinedcut.h"
#include "cuts/cuttoolpathconfig.h"
#include "cuts/drillcut.h"
#include "cuts/drillholelimits.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/parts/basepart.h"
#include "cuts/parts/registerparts.h"
#include "cuts/rectanglecut.h"
#include "dialogscript.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "geometry/line2d.h"
#include "machine/toollibrary.h"
#include "programfixture.h"
#include "support/patterncuts.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/editors/drillcuteditor.h"
#include "ui/editors/offsetcuteditor.h"
#include "ui/editors/sizemoveeditor.h"
#include "ui/editors/sizetracker.h"
#include "ui/libraries/toollibrarydlg.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/panes/modulepane.h"
#include "ui/panes/moduleview.h"
#include "ui/panes/multitreectrl.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kAdd = 32997;

// The window on a copy of a part (the selection part unless given), with the cuts made (once the
// program's services are in place) added and selected.
struct CWindow : CShownProgram
{
    explicit CWindow(const std::function<CCutArray()>& make,
                     const std::string& partText = ReadBytes(kSelectionPart))
        : CShownProgram(partText, "selection.MirvexPart")
    {
        cuts = make();
        CMirvexDoc& document = Document();
        document.SetSelectMode(true);
        for (const CSharedPointerWContainer& cut : cuts)
            document.AddCut(cut, -1);
        document.ClearSelection(false);
        for (const CSharedPointerWContainer& cut : cuts)
            document.SelectCut(cut, false, false);
        document.UpdateAllViews(EViewHint::Full, nullptr);
        frame.UpdateFromDocument();
        before = FileText(document);
        steps = document.GetCommandManager().GetUndoCount();
    }

    CCutArray cuts;
    std::string before;
    int steps = 0;
};

// The rectangle minus the grid, as a file may hold it: no command counted its holes.
CCutArray Panel(int columns, int rows)
{
    CSharedPointerWContainer combination(std::unique_ptr<CBaseCut>{});
    CCombinedCut::CreateIn(combination, {MakePatternSheet()}, {MakePatternGrid({columns, rows})},
                           CBooleanOps::OPERATION_SUBTRACT)
        .SetName("Panel");
    combination->GetCut()->AssignNewGUID();
    return {combination};
}

// Fifty rows of holes, one column more than Combine takes.
int ColumnsPastTheLimit()
{
    return static_cast<int>(HoleRoadRow(EHoleRoad::Combine).limit / 50) + 1;
}

// The refusal's beginning, its counts written as the user's locale writes counts.
QString PastTheLimit(const char* named, const char* command)
{
    const auto count = [](std::size_t holes) { return FormatUserCount(QLocale(), holes); };
    return QStringLiteral("%1 %2 holes, more than the %3 that %4 can take.")
        .arg(QLatin1String(named))
        .arg(count(std::size_t(ColumnsPastTheLimit()) * 50))
        .arg(count(HoleRoadRow(EHoleRoad::Combine).limit))
        .arg(QLatin1String(command));
}

// A closed line cut of count straight segments zig-zagging across the part's middle.
CSharedPointerWContainer ZigZagLine(int count)
{
    auto line = std::make_unique<CLineCut>();
    CDPoint2D from(-4, 0);
    for (int i = 1; i < count; ++i) {
        const CDPoint2D to(-4 + 8.0 * i / count, i % 2 == 0 ? 0.0 : 0.5);
        line->AddSegment(CDLine2D(from, to), false, false);
        from = to;
    }
    line->SetClosed(true);
    line->SetLayer(1);
    line->SetName("Zigzag");
    line->AssignNewGUID();
    return CSharedPointerWContainer(std::move(line));
}

// Renders the view anew after cut changed (its outline out of date), the memory running out once
// the render has taken a quarter of a megabyte; whether it ran out.
bool RenderedShortOfMemory(CWindow& window, const CSharedPointerWContainer& cut)
{
    cut->GetCut()->SetValid(false);
    const CAllocationFailure failure(256 * 1024);
    window.View().Render();
    return failure.HasFailed();
}

// The text the Cut List shows for cut.
std::string CutListText(CWindow& window, const CSharedPointerWContainer& cut)
{
    CMultiTreeCtrl& tree = window.frame.GetCutListPane()->GetView()->GetTree();
    for (const CMultiTreeCtrl::CItem* item = tree.GetRootItem(); item != nullptr;
         item = tree.GetNextItem(item)) {
        const CMultiTreeCtrl::CCtrlData* data = item->GetData();
        if (data != nullptr && !data->Cut.IsNull() && data->Cut->PeekCut() == cut->PeekCut() &&
            (data->Flags & CMultiTreeCtrl::ITEM_CUT) != 0)
            return item->GetText();
    }
    return {};
}

// A tool change without a command turned the combination "Panel" past the holes one combination
// holds: told names it with the 10,000 holes of its grid and the limit, and the Cut List marks it.
void ExpectPanelTurnedPast(CWindow& window, const CSharedPointerWContainer& panel,
                           const QString& told)
{
    QVERIFY2(
        told.contains(QStringLiteral("The combination Panel now holds drill patterns of "
                                     "%1 holes, more than the %2 that one combination "
                                     "can hold")
                          .arg(FormatUserCount(QLocale(), std::uint64_t{10'000}),
                               FormatUserCount(QLocale(), HoleRoadRow(EHoleRoad::Combine).limit))),
        qPrintable(told));
    QCOMPARE(QString::fromStdString(CutListText(window, panel)),
             QStringLiteral("Panel (not combined)"));
}

// The sheet less a grid of holes too small for the part's tool (four fifths of what it cuts,
// width), named "Panel": no hole yet.
CCutArray PanelOfHolesTooSmall(int columns, int rows, double& width)
{
    width = MakePatternGrid({})->GetCut()->GetToolPathConfig().GetToolCutWidth();
    CSharedPointerWContainer panel(std::unique_ptr<CBaseCut>{});
    CCombinedCut::CreateIn(panel, {MakePatternSheet()},
                           {MakePatternGrid({columns, rows, 0.35, width * 0.8, true, "Holes"})},
                           CBooleanOps::OPERATION_SUBTRACT)
        .SetName("Panel");
    panel->GetCut()->AssignNewGUID();
    return CCutArray{panel};
}

// ToolPath & Machine > Tools, as the user reaches it: the part's default tool (width across)
// edited to half its diameter and the library accepted. Answers what the warning that followed
// said.
QString HalveThePartToolInTheLibrary(CWindow& window, double width)
{
    const std::string used = window.Document().GetPart()->GetDefaultToolID();
    const std::vector<CMillToolConfiguration>& tools = window.app.GetToolLibrary().GetTools();
    const auto row = std::find_if(tools.begin(), tools.end(), [&used](const auto& tool) {
        return tool.GetGeneralInfo().GetToolID() == used;
    });
    if (row == tools.end()) {
        QTest::qFail("the part's tool is not in the library", __FILE__, __LINE__);
        return {};
    }
    const int usedRow = static_cast<int>(row - tools.begin());

    QString told;
    CDialogScript script;
    // Each dialog opens over the one before; the warning comes once the library has closed.
    const auto readWarning = [&told](QWidget* dialog) {
        told = TextOf(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    const auto halveDiameter = [&script, &readWarning, width](QWidget* geometry) {
        script.Then(readWarning);
        TypeInto(Child<CNumberEdit>(geometry, "diameter"), QLocale().toString(width / 2));
        ClickOk(geometry);
    };
    const auto editGeometry = [&script, &halveDiameter](QWidget* setup) {
        script.Then(halveDiameter);
        QTest::mouseClick(Child<QAbstractButton>(setup, "toolGeometry"), Qt::LeftButton);
        ClickOk(setup);
    };
    script.Then([&script, &editGeometry, usedRow](QWidget* library) {
        script.Then(editGeometry);
        auto* list = Child<QTableWidget>(library, "tools");
        QTableWidgetItem* item = list->item(usedRow, CToolLibraryDlg::kToolsColumn);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
        QTest::mouseClick(Child<QAbstractButton>(library, "edit"), Qt::LeftButton);
        ClickOk(library);
    });
    OpenCategoryByKeyTip(window.frame, window.Ribbon(), RIBBON_TAB::kToolPathMachine);
    ClickElement(window.Ribbon(), RIBBON_COMMAND::kTools);
    if (!script.IsDone() || !script.Unexpected().isEmpty() ||
        script.Titles().last() != QStringLiteral("Tool Library"))
        QTest::qFail(qPrintable(script.Unexpected().join(',')), __FILE__, __LINE__);
    return told;
}

// The part of a grid of 1,500 by 1,500 drill holes over most of its 48 inch square. Its holes of
// a quarter inch are drilled at half an inch: the default library's first tool is too wide for
// them.
std::string MillionHolesPart()
{
    std::string text = ReadBytes(std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "document" /
                                 "drill-grid-million-holes.MirvexPart");
    Replace(text, R"(<Diameter UseSpecified="1">0.25</Diameter>)",
            R"(<Diameter UseSpecified="1">0.5</Diameter>)");
    return text;
}

// A rectangle on the part's first cut layer, beside the grid (which ends an inch in from the
// part's right edge).
CSharedPointerWContainer RectangleBesideTheGrid()
{
    auto rectangle = std::make_unique<CRectangleCut>();
    rectangle->SetCenter({23.4, 0});
    rectangle->SetWidth(0.6);
    rectangle->SetHeight(2);
    rectangle->SetLayer(1);
    rectangle->SetName("Beside");
    rectangle->AssignNewGUID();
    return CSharedPointerWContainer(std::move(rectangle));
}

}  // namespace

class TestDrillPatternRoads : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // Combinations > Add on a sheet and a grid of more holes than a combination takes: the
    // message names the grid, its holes and the limit, and the document is as it was.
    void combineRefusesAPatternPastItsLimit()
    {
        CWindow window([] {
            return CCutArray{MakePatternSheet(), MakePatternGrid({ColumnsPastTheLimit(), 50})};
        });
        QString message;
        CDialogScript script;
        script.Then(ChooseFirstTarget).Then([&message](QWidget* dialog) {
            message = TextOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        ClickCategory(window.Ribbon(), QStringLiteral("Combinations"));
        ClickElement(window.Ribbon(), kAdd);
        QVERIFY(script.IsDone());
        QVERIFY2(message.contains(PastTheLimit("The drill pattern Grid has", "Combine")),
                 qPrintable(message));
        QCOMPARE(FileText(window.Document()), window.before);
        QCOMPARE(window.Document().GetCommandManager().GetUndoCount(), window.steps);
    }

    // Advanced > Offset Cut on a combination holding such a grid (as a file may hold one): Apply
    // is refused with the message that names the combination, and nothing is added.
    void offsetRefusesAPatternPastItsLimit()
    {
        CWindow window([] { return Panel(ColumnsPastTheLimit(), 50); });
        CRibbonBar& ribbon = window.Ribbon();
        ClickCategory(ribbon, QStringLiteral("Advanced"));
        ClickElement(ribbon, RIBBON_COMMAND::kOffsetCut);
        QVERIFY(qobject_cast<COffsetCutEditor*>(window.View().GetActiveEditor()) != nullptr);
        EnterInBox(VisibleBox(ribbon, RIBBON_COMMAND::kOffsetDistance), QLocale().toString(0.1));
        QString message;
        CDialogScript script;
        script.Then([&message](QWidget* dialog) {
            message = TextOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        ClickElement(ribbon, RIBBON_COMMAND::kOffsetApply);
        QVERIFY(script.IsDone());
        QVERIFY2(message.contains(PastTheLimit("The cut Panel holds drill patterns of", "Offset")),
                 qPrintable(message));
        QCOMPARE(FileText(window.Document()), window.before);
        QCOMPARE(window.Document().GetCommandManager().GetUndoCount(), window.steps);
    }

    // Combinations > Add on a sheet and a grid within the limit, with the memory running out
    // while the combination's area is made: the user is told which command ran out, the file is
    // the same to the byte, nothing enters the history, and the window goes on.
    void combineThatRunsOutOfMemoryIsNamedAndUndone()
    {
        CWindow window([] { return CCutArray{MakePatternSheet(), MakePatternGrid({60, 60})}; });
        std::optional<CAllocationFailure> failure;
        QString message;
        CDialogScript script;
        script
            .Then([&failure](QWidget* dialog) {
                ChooseFirstTarget(dialog);
                // From here on the memory runs out once the combination has taken a megabyte:
                // 3,600 flattened holes take far more.
                failure.emplace(1024 * 1024);
            })
            .Then([&message](QWidget* dialog) {
                message = TextOf(dialog);
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
        ClickCategory(window.Ribbon(), QStringLiteral("Combinations"));
        ClickElement(window.Ribbon(), kAdd);
        QVERIFY(script.IsDone());
        QVERIFY(failure.has_value() && failure->HasFailed());
        failure.reset();
        QVERIFY2(message.contains(QStringLiteral("There was not enough memory for \"")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Grid\".")), qPrintable(message));
        QCOMPARE(FileText(window.Document()), window.before);
        QCOMPARE(window.Document().GetCommandManager().GetUndoCount(), window.steps);
        QVERIFY(window.View().GetActiveEditor() == nullptr);
    }

    // Advanced > Convert on a grid within the limit, with the memory running out while the lines
    // are made, before the command's first run: the window names the command it ran, and the
    // document is as it was.
    void conversionThatRunsOutOfMemoryIsNamed()
    {
        CWindow window([] { return CCutArray{MakePatternGrid({60, 60})}; });
        // The notice that a pattern's lines are not an outline's has been seen before.
        GetSettingsServices().SetNoticeOptedOut(EOptOutNotice::DrillConversion);
        QString message;
        CDialogScript script;
        script.Then([&message](QWidget* dialog) {
            message = TextOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        ClickCategory(window.Ribbon(), QStringLiteral("Advanced"));
        bool failed = false;
        {
            // 3,600 line cuts take far more than a megabyte.
            const CAllocationFailure failure(1024 * 1024);
            ClickElement(window.Ribbon(), RIBBON_COMMAND::kConvert);
            failed = failure.HasFailed();
        }
        QVERIFY(failed);
        QVERIFY(script.IsDone());
        QVERIFY2(message.contains(QStringLiteral("There was not enough memory for \"Convert\".")),
                 qPrintable(message));
        QCOMPARE(FileText(window.Document()), window.before);
        QCOMPARE(window.Document().GetCommandManager().GetUndoCount(), window.steps);
    }

    // Advanced > Convert on a 4 x 8 ft pegboard of 64 x 128 holes 3/4 in apart: every hole a
    // line cut of its own, in one step of the history, within the memory a few kilobytes a hole
    // take; the view draws each of those in view, and Ctrl+Z gives the file back to the byte.
    void convertTurnsAPegboardIntoLines()
    {
        CWindow window([] {
            return CCutArray{MakePatternGrid({64, 128, 0.75, 0.25, false, "Pegboard"})};
        });
        // The notice that a pattern's lines are not an outline's has been seen before.
        GetSettingsServices().SetNoticeOptedOut(EOptOutNotice::DrillConversion);
        CMirvexDoc& document = window.Document();
        CRibbonBar& ribbon = window.Ribbon();
        ClickCategory(ribbon, QStringLiteral("Advanced"));
        const std::size_t cuts = document.GetCutList().size();
        // No question and no message: a refusal would be one.
        const CDialogScript none;
        std::size_t peak = 0;
        {
            const CAllocationCount count;
            ClickElement(ribbon, RIBBON_COMMAND::kConvert);
            peak = count.GetPeak();
        }
        QVERIFY2(none.Unexpected().isEmpty(), qPrintable(none.Unexpected().join(QLatin1Char(','))));
        QCOMPARE(document.GetCommandManager().GetUndoCount(), window.steps + 1);
        // The pegboard, added last, is replaced where it stood.
        QCOMPARE(document.GetCutList().size(), cuts);
        CCutArray lines;
        document.GetCutList().back()->GetCut()->GetChildren(lines, false);
        QCOMPARE(lines.size(), std::size_t{64 * 128});
        for (const CSharedPointerWContainer& line : lines)
            QVERIFY(dynamic_cast<const CLineCut*>(line->GetCut()) != nullptr);
        QVERIFY2(peak < std::size_t{64 * 128} * 16 * 1024, qPrintable(QString::number(peak)));
        // Every hole in view is drawn, a line cut each: some dozens of them lie where the view
        // shows the part.
        const QRect client = window.View().viewport()->rect();
        std::size_t inView = 0;
        for (const CSharedPointerWContainer& line : lines)
            inView += client.contains(window.At(line->GetCut()->GetAxisAlignedRect().GetCenter()))
                          ? 1
                          : 0;
        QVERIFY2(inView > 20, qPrintable(QString::number(inView)));
        window.View().Render();
        QVERIFY2(window.View().GetCutDrawingCalls() >= inView,
                 qPrintable(QString::number(window.View().GetCutDrawingCalls())));
        window.PressShortcut(RIBBON_COMMAND::kUndo);
        QCOMPARE(FileText(document), window.before);
    }

    // A render that runs out of memory while a cut is drawn ends the drawing, not the program:
    // the user is told once the render has returned, and the document is as it was.
    void renderThatRunsOutOfMemoryIsTold()
    {
        CWindow window([] {
            const CSharedPointerWContainer group(std::make_unique<CGroupCut>());
            auto& zigzags = dynamic_cast<CGroupCut&>(*group->GetCut());
            zigzags.AddChild(ZigZagLine(40'000));
            zigzags.SetName("Zigzags");
            zigzags.AssignNewGUID();
            return CCutArray{group};
        });
        const CSharedPointerWContainer line = window.cuts.front();
        // Its outline is made again at the next drawing, from the hull of its member's 40,000
        // points.
        QVERIFY(RenderedShortOfMemory(window, line));
        QString message;
        CDialogScript script;
        script.Then([&message](QWidget* dialog) {
            message = TextOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // The message was sent for after the render.
        RunSentCommands();
        QVERIFY(script.IsDone());
        QVERIFY2(message.contains(QStringLiteral("could not be drawn in the memory there is")),
                 qPrintable(message));
        QCOMPARE(FileText(window.Document()), window.before);
        // The next render draws it whole.
        window.View().Render();
        QVERIFY(!line->GetCut()->IsOutlineEmpty());
    }

    // A combination whose area runs out of memory while a render makes it is drawn as its cuts,
    // dashed, and named "not combined": the render goes on, nothing is asked, and the area is not
    // made again at the next render.
    void combinationThatRunsOutOfMemoryIsDrawnAsItsCuts()
    {
        CWindow window([] { return Panel(60, 60); });
        const CSharedPointerWContainer combination = window.cuts.front();
        // Its area is made again at the next drawing: 3,600 flattened holes.
        QVERIFY(RenderedShortOfMemory(window, combination));
        // Nothing to tell beyond what the screen shows: no message is sent for.
        CDialogScript script;
        RunSentCommands();
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(',')));
        QVERIFY(window.View().GetCutDrawingCalls() > 0);
        QCOMPARE(FileText(window.Document()), window.before);
        // The name the Cut List shows at its next refresh.
        QCOMPARE(combination->GetCut()->GetName(true), std::string("Panel (not combined)"));
        const CAllocationCount count;
        window.View().Render();
        QVERIFY2(count.GetTaken() < 1024 * 1024, "the area is not made again");
    }

    // Edit > Paste > Paste Into a combination, of a grid copied from the window with more holes
    // than a combination holds: refused with the message that names the combination, the holes
    // it would hold and the limit, before anything is built; the file the same to the byte.
    void pasteIntoACombinationCountsItsHolesFirst()
    {
        CWindow window([] {
            CCutArray cuts = Panel(10, 10);
            // Plunged by the part's tool, 0.05 apart.
            cuts.push_back(MakePatternGrid({ColumnsPastTheLimit(), 50, 0.05, 0.04, false, "Big"}));
            return cuts;
        });
        QVERIFY(!window.before.empty());
        CMirvexDoc& document = window.Document();
        CRibbonBar& ribbon = window.Ribbon();
        document.ClearSelection(false);
        document.SelectCut(window.cuts[1], false, true);
        window.frame.UpdateFromDocument();
        ClickCategory(ribbon, QStringLiteral("Edit"));
        ClickElement(ribbon, RIBBON_COMMAND::kCopy);
        document.ClearSelection(false);
        document.SelectCut(window.cuts[0], false, true);
        window.frame.UpdateFromDocument();

        QString message;
        CDialogScript script;
        script.Then([&message](QWidget* dialog) {
            message = TextOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QToolButton* paste = VisibleElement(ribbon, RIBBON_COMMAND::kPaste);
        QVERIFY(paste != nullptr && paste->isEnabled());
        std::size_t peak = 0;
        {
            const CAllocationCount count;
            InDropDown(*paste,
                       [](QMenu& menu) { ClickMenuEntry(menu, RIBBON_COMMAND::kPasteInto); });
            peak = count.GetPeak();
        }
        QVERIFY(script.IsDone());
        const QString holes = FormatUserCount(
            QLocale(), static_cast<std::uint64_t>(ColumnsPastTheLimit() * 50 + 100));
        QVERIFY2(message.contains(QStringLiteral("The combination Panel would hold drill patterns "
                                                 "of %1 holes")
                                      .arg(holes)),
                 qPrintable(message));
        QVERIFY2(peak < 16 * 1024 * 1024, "no hole was built");
        QCOMPARE(FileText(document), window.before);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), window.steps);
    }

    // A member pattern of a combination, opened in its editor from the selection, laid out
    // through Layout Settings as a grid past what the combination holds: OK is refused with the
    // message that names the combination and the holes it would hold; the editor's Cancel then
    // leaves the file as it was, to the byte.
    void aMembersOptionsCountTheCombinationsHoles()
    {
        CWindow window([] { return Panel(10, 10); });
        CMirvexDoc& document = window.Document();
        const CSharedPointerWContainer grid = AsParentCut(window.cuts.front())->GetMembers()[1];
        window.Edit(grid);
        QVERIFY(qobject_cast<CDrillCutEditor*>(window.View().GetActiveEditor()) != nullptr);
        QString message;
        CDialogScript script;
        script
            .Then([](QWidget* sheet) {
                QCOMPARE(sheet->objectName(), QStringLiteral("drillOptionsSheet"));
                ShowSheetPage(sheet, QStringLiteral("Grid Layout"));
                TypeInto(Child<QLineEdit>(sheet, "columns"),
                         QString::number(ColumnsPastTheLimit()));
                TypeInto(Child<QLineEdit>(sheet, "rows"), QStringLiteral("50"));
                ClickOk(sheet);
            })
            .Then([&message](QWidget* dialog) {
                message = TextOf(dialog);
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
        window.frame.UpdateFromDocument();
        ClickElement(window.Ribbon(), RIBBON_COMMAND::kDrillLayoutSettings);
        QVERIFY(script.IsDone());
        const QString holes =
            FormatUserCount(QLocale(), static_cast<std::uint64_t>(ColumnsPastTheLimit() * 50));
        QVERIFY2(message.contains(QStringLiteral("The combination Panel would hold drill patterns "
                                                 "of %1 holes")
                                      .arg(holes)),
                 qPrintable(message));
        QCOMPARE(dynamic_cast<const CDrillCut&>(*grid->GetCut()).GetHoles().GetCount(),
                 std::size_t{100});
        window.frame.UpdateFromDocument();
        ClickElement(window.Ribbon(), RIBBON_COMMAND::kCancel);
        QVERIFY(window.View().GetActiveEditor() == nullptr);
        QCOMPARE(FileText(document), window.before);
    }

    // A part holding a combination of more holes than one holds opens with one warning that
    // names it; the view draws it as its cuts in a handful of calls, the screen showing its
    // sheet's outline dashed and the grid as the area its holes cover, the Cut List names it
    // "not combined", and Ctrl+S saves it back as it was read.
    void aCombinationPastTheLimitOpensDrawnAsItsCuts()
    {
        std::string part;
        {
            // The part as a file may hold it, as the reported part does: no command counted its
            // holes. The 200 x 200 holes, plunged by the part's tool 0.05 apart, are too many to
            // draw one by one and read as the area they cover.
            CWindow writing([] {
                CSharedPointerWContainer panel(std::unique_ptr<CBaseCut>{});
                CCombinedCut::CreateIn(panel, {MakePatternSheet()},
                                       {MakePatternGrid({200, 200, 0.05, 0.04, false, "Big"})},
                                       CBooleanOps::OPERATION_SUBTRACT)
                    .SetName("Panel");
                panel->GetCut()->AssignNewGUID();
                return CCutArray{panel};
            });
            part = FileText(writing.Document());
        }
        QString opened;
        CDialogScript script;
        script.Then([&opened](QWidget* dialog) {
            opened = TextOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        CWindow window([] { return CCutArray{}; }, part);
        QVERIFY(script.IsDone());
        QVERIFY2(opened.contains(QStringLiteral("The combination Panel holds drill patterns of")),
                 qPrintable(opened));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        window.View().Render();
        QVERIFY(window.View().GetCutDrawingCalls() > 0);
        QVERIFY2(window.View().GetCutDrawingCalls() <= 16,
                 qPrintable(QString::number(window.View().GetCutDrawingCalls())));
        // The part's own circles come first.
        const CSharedPointerWContainer panel = window.Document().GetCutList().back();
        QCOMPARE(QString::fromStdString(CutListText(window, panel)),
                 QStringLiteral("Panel (not combined)"));

        CCutArray members;
        panel->GetCut()->GetChildren(members, false);
        const auto member = [&members](const std::string& name) -> const CBaseCut& {
            const auto found =
                std::find_if(members.begin(), members.end(), [&name](const auto& cut) {
                    return cut->GetCut()->GetName(false) == name;
                });
            if (found == members.end()) qFatal("no member %s", name.c_str());
            return *(*found)->GetCut();
        };
        const CBaseCut& sheet = member("Sheet");
        const CBaseCut& grid = member("Big");
        const QImage screen = window.ShownClient();
        const QRgb colour =
            LayerColorToArgb(window.Document().GetLayers()[panel->GetCut()->GetLayer()].Color);
        const double sheetShown =
            OutlineCoverage(screen, sheet, window.View().GetModelToClient(), colour);
        QVERIFY2(sheetShown > 0.6, qPrintable(QString::number(sheetShown)));
        // Inside the grid's area the screen is shaded; just outside it, it is not.
        const CDAxisAlignedRect area = grid.GetAxisAlignedRect();
        const QPoint inside = window.At(area.GetCenter());
        const QPoint outside = window.At(area.GetCenter() + CDPoint2D(0, area.GetHeight() * 0.6));
        QVERIFY(screen.rect().contains(inside) && screen.rect().contains(outside));
        QVERIFY2(screen.pixel(inside) != screen.pixel(outside),
                 qPrintable(QString::number(screen.pixel(inside), 16)));

        // The file it was opened from goes, so that what is read back is what Ctrl+S wrote.
        const std::filesystem::path file = window.Document().GetPathName();
        QVERIFY(std::filesystem::remove(file));
        window.PressShortcut(RIBBON_COMMAND::kFileSave);
        QCOMPARE(ReadBytes(file), part);
    }

    // A part of a grid of millions of holes, with a rectangle beside it, worked as a user works
    // it: a click on the grid selects it, Edit > Size drags its frame and moves it, Ctrl+Z gives
    // the file back to the byte, and Ctrl+A with Combinations > Create groups the two, undone by
    // Ctrl+Z as well. After each step the view draws the grid as the area it covers, in a
    // handful of drawing calls, not three for each of its 2,250,000 holes.
    void aPatternOfMillionsOfHolesIsWorkedAsItIsDrawn()
    {
        // Opening it tells that the pattern's tool, not in this program's library, was reset.
        QString opened;
        CDialogScript script;
        script.Then([&opened](QWidget* dialog) {
            opened = TextOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        CWindow window([] { return CCutArray{RectangleBesideTheGrid()}; }, MillionHolesPart());
        QVERIFY(script.IsDone());
        QVERIFY2(opened.contains(QStringLiteral("drill - ")), qPrintable(opened));
        CMirvexDoc& document = window.Document();
        CDesignView& view = window.View();
        CRibbonBar& ribbon = window.Ribbon();
        const auto pattern = [&document] { return FirstCut(document, "CDrillCut"); };
        const auto& drill = dynamic_cast<const CDrillCut&>(*pattern()->GetCut());
        QCOMPARE(drill.GetHoles().GetCount(), std::size_t{1500 * 1500});
        QVERIFY(drill.IsDefined());
        // What the screen shows once the window has painted, and the view rendered whole.
        constexpr std::size_t kAreaCalls = 16;
        const auto drawnAsAnArea = [&view] {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QVERIFY2(view.GetCutDrawingCalls() <= kAreaCalls,
                     qPrintable(QString::number(view.GetCutDrawingCalls())));
            view.Render();
            QVERIFY(view.GetCutDrawingCalls() > 0);
            QVERIFY2(view.GetCutDrawingCalls() <= kAreaCalls,
                     qPrintable(QString::number(view.GetCutDrawingCalls())));
        };
        drawnAsAnArea();

        const CDPoint2D hole = drill.GetHoles().GetHole(std::size_t{750} * 1500 + 750);
        window.Click(window.At(hole));
        QCOMPARE(document.GetSelectedCuts().size(), std::size_t{1});
        QVERIFY(document.GetSelectedCuts().front()->GetCut() == pattern()->GetCut());
        drawnAsAnArea();

        CDPoint2D before;
        QVERIFY(drill.GetReferencePoint(before));
        window.frame.UpdateFromDocument();
        ClickCategory(ribbon, QStringLiteral("Edit"));
        ClickElement(ribbon, RIBBON_COMMAND::kSize);
        const auto* editor = qobject_cast<CSizeMoveEditor*>(view.GetMouseEditor());
        QVERIFY(editor != nullptr);
        view.viewport()->repaint();
        const CClientBox frame = editor->GetTracker().GetRect();
        const QPoint middle((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        window.Drag(middle, middle + window.At(hole + CDPoint2D(1, 0)) - window.At(hole));
        CDPoint2D after;
        QVERIFY(dynamic_cast<const CDrillCut&>(*pattern()->GetCut()).GetReferencePoint(after));
        QVERIFY(after.x > before.x + 0.5);
        drawnAsAnArea();
        window.PressShortcut(RIBBON_COMMAND::kUndo);
        QCOMPARE(FileText(document), window.before);
        drawnAsAnArea();

        // Done with the size tool, on its own page.
        window.frame.UpdateFromDocument();
        ClickElement(ribbon, RIBBON_COMMAND::kDone);
        QVERIFY(qobject_cast<CSizeMoveEditor*>(view.GetMouseEditor()) == nullptr);
        QTest::keyClick(&window.frame, Qt::Key_A, Qt::ControlModifier);
        RunSentCommands();
        QCOMPARE(document.GetSelectedCuts().size(), std::size_t{2});
        window.frame.UpdateFromDocument();
        ClickCategory(ribbon, QStringLiteral("Combinations"));
        ClickElement(ribbon, RIBBON_COMMAND::kGroupCreate);
        QCOMPARE(document.GetCutList().size(), std::size_t{1});
        const auto* group = dynamic_cast<const CGroupCut*>(document.GetCutList().front()->GetCut());
        QVERIFY(group != nullptr);
        CCutArray members;
        group->GetChildren(members, false);
        QCOMPARE(members.size(), std::size_t{2});
        // The new group opens in its editor; done with it, as after the size tool.
        window.frame.UpdateFromDocument();
        ClickElement(ribbon, RIBBON_COMMAND::kDone);
        QVERIFY(view.GetActiveEditor() == nullptr);
        drawnAsAnArea();
        window.PressShortcut(RIBBON_COMMAND::kUndo);
        QCOMPARE(FileText(document), window.before);
        drawnAsAnArea();
    }

    // ToolPath & Machine > Tools: the part's default tool made narrower than the holes of a
    // combination's member pattern, too small for it before, gives the pattern its 10,000 holes,
    // more than the combination holds. As the library dialog closes the user is told once, by
    // name, and the Cut List names the combination "not combined".
    void aToolMadeNarrowerNamesTheCombinationItTurnedPast()
    {
        double width = 0.0;
        CWindow window([&width] { return PanelOfHolesTooSmall(100, 100, width); });
        const CSharedPointerWContainer panel = window.cuts.front();
        QCOMPARE(QString::fromStdString(CutListText(window, panel)), QStringLiteral("Panel"));
        const QString told = HalveThePartToolInTheLibrary(window, width);
        ExpectPanelTurnedPast(window, panel, told);
    }

    // The Cut List's "not combined" follows every change of a combination's holes, whatever its
    // road, and says what the job does: a grid of 70 x 70 holes too small for the part's tool
    // raised to 71 x 71, then the tool halved in the library (5,041 holes: not combined); Ctrl+Z
    // gives back the 4,900 holes, combined again, and Ctrl+Y the 5,041, each step kept and nothing
    // refused.
    void theCutListFollowsUndoAndRedoAfterALibraryEdit()
    {
        double width = 0.0;
        CWindow window([&width] { return PanelOfHolesTooSmall(70, 70, width); });
        CMirvexDoc& document = window.Document();
        const CSharedPointerWContainer panel = window.cuts.front();
        const auto& combination = dynamic_cast<const CCombinedCut&>(*panel->GetCut());
        const CSharedPointerWContainer grid = combination.GetClips().front();
        const CSharedPointerWContainer largerGrid =
            MakePatternGrid({71, 71, 0.35, width * 0.8, true, "Holes"});
        const auto& larger = dynamic_cast<const CDrillCut&>(*largerGrid->GetCut());
        QVERIFY(document.GetCommandManager().DoCommand(
            std::make_unique<UNDO::CDrillCutOptionsCommand>(
                document, grid, grid->GetCut()->GetToolPathConfig(), larger.GetOptions()),
            false));
        window.frame.UpdateFromDocument();
        static_cast<void>(HalveThePartToolInTheLibrary(window, width));
        // The file holds what the cuts' tools are now.
        const std::string raised = FileText(document);
        const auto listed = [&window, &panel] {
            return QString::fromStdString(CutListText(window, panel));
        };
        QCOMPARE(listed(), QStringLiteral("Panel (not combined)"));

        CDialogScript script;
        window.PressShortcut(RIBBON_COMMAND::kUndo);
        QCOMPARE(listed(), QStringLiteral("Panel"));
        QCOMPARE(combination.GetMade(), CCombinedCut::EMade::Combined);
        window.PressShortcut(RIBBON_COMMAND::kRedo);
        QCOMPARE(listed(), QStringLiteral("Panel (not combined)"));
        QCOMPARE(combination.GetMade(), CCombinedCut::EMade::PastHoleLimit);
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(',')));
        QCOMPARE(FileText(document), raised);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), window.steps + 1);
        QVERIFY(!document.GetCommandManager().CanRedo());
    }

    // Setup > Part Setup: a default tool narrower than the holes of a combination's member
    // pattern, too small for the part's tool before, gives the pattern its 10,000 holes, more than
    // the combination holds. As the part's dialog closes the user is told once, by name, and the
    // Cut List names the combination "not combined" at once.
    void aPartSetupToolNamesTheCombinationItTurnedPast()
    {
        // The part's tool, and the narrowest tool the part's material offers.
        double wide = 0.0;
        double narrow = 0.0;
        int narrowRow = -1;
        CWindow window([&] {
            CCutToolPathConfig config = MakePatternGrid({})->GetCut()->GetToolPathConfig();
            wide = config.GetToolCutWidth();
            const CBasePart* part = GetActiveDocumentServices().GetPartContainer()->GetPart();
            std::vector<std::string> descriptions;
            std::vector<std::string> tools;
            GetLibraryServices().GetToolLibrary().GetToolsForMaterial(part->GetMaterial(),
                                                                      descriptions, tools);
            for (std::size_t i = 0; i < tools.size(); ++i) {
                config.SetLibraryToolToUse(tools[i]);
                const double width = config.GetToolCutWidth();
                if (width > 0.0 && (narrowRow < 0 || width < narrow)) {
                    narrow = width;
                    // The list's first row asks the user to choose.
                    narrowRow = static_cast<int>(i) + 1;
                }
            }
            CSharedPointerWContainer panel(std::unique_ptr<CBaseCut>{});
            CCombinedCut::CreateIn(
                panel, {MakePatternSheet()},
                {MakePatternGrid({100, 100, 0.35, (wide + narrow) / 2, true, "Holes"})},
                CBooleanOps::OPERATION_SUBTRACT)
                .SetName("Panel");
            panel->GetCut()->AssignNewGUID();
            return CCutArray{panel};
        });
        QVERIFY(narrowRow > 0);
        QVERIFY2(narrow + 0.01 < wide, "the material offers a tool narrower than the part's");
        const CSharedPointerWContainer panel = window.cuts.front();
        QCOMPARE(QString::fromStdString(CutListText(window, panel)), QStringLiteral("Panel"));

        QString told;
        CDialogScript script;
        script.Then([&script, &told, narrowRow](QWidget* setup) {
            script.Then([&told](QWidget* warning) {
                told = TextOf(warning);
                QTest::keyClick(warning, Qt::Key_Escape);
            });
            auto* list = Child<QListWidget>(setup, "defaultTool");
            QListWidgetItem* item = list->item(narrowRow);
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
            ClickOk(setup);
        });
        ClickCategory(window.Ribbon(), QStringLiteral("Edit"));
        ClickElement(window.Ribbon(), RIBBON_COMMAND::kPartOptions);
        QVERIFY(script.IsDone());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(',')));
        ExpectPanelTurnedPast(window, panel, told);
    }
};

QTEST_MAIN(TestDrillPatternRoads)
#include "test_drillpatternroads.moc"
