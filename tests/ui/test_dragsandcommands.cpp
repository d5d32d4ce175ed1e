// The drags of every gesture of the editors (the size tool's corner, side and middle, the rotate
// handle, a shape's Point Move handle, a line's handle, a holding tab's marker, the text's spacing
// handle), in the main window with real mouse and key events.
//
// A press becomes a drag only once the pointer lies beyond the desktop's drag distance across or
// down (CDragGate, checked on its own first): a hand's click that trembles by a pixel, or wanders
// as far as the distance, picks what it picks and moves nothing, in every gesture and in the
// select tool's band; a drag past the distance moves. A drag that comes back to its press point
// (or snaps back onto where it started) before the release changes nothing and records nothing.
//
// A command that arrives while the left button is held in a drag: the drag ends first, dropped
// as Escape drops it, and then the command runs: Ctrl+Z undoes the step before the drag, the
// release records nothing, and Ctrl+Y and Ctrl+Z step through the history exactly. Delete with
// the button held deletes the cut as it was before the press. An editor that ends mid-drag puts
// the cut back.
//
// A drag that runs out of memory midway ends there, dropped: the cut is as it was at the press,
// nothing is recorded and the user is told once.
//
// The part is the fixture with every kind (tests/data/ui/everykind.MirvexPart).
#include "allocationcount.h"
#include "cuts/circlecut.h"
#include "cuts/linecut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/textcut.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/line2d.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/draggate.h"
#include "ui/editors/editors.h"
#include "ui/editors/linecuteditor.h"
#include "ui/editors/rotateeditor.h"
#include "ui/editors/shiftpointeditor.h"
#include "ui/editors/sizemoveeditor.h"
#include "ui/editors/sizetracker.h"
#include "ui/editors/tabeditor.h"
#include "ui/editors/textcuteditor.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QApplication>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// The Setup button of a cut's ToolPath category, which opens the tab editor.
constexpr int kConfigureTabs = 32978;
constexpr QKeyCombination kUndoKeys(Qt::ControlModifier, Qt::Key_Z);
constexpr QKeyCombination kRedoKeys(Qt::ControlModifier, Qt::Key_Y);

// The window on the fixture, grid snapping off, ready for a gesture.
struct CGestureWindow : CShownProgram
{
    CGestureWindow()
    {
        View().GetGrid().SetSnap(false);
        frame.activateWindow();
        if (!QTest::qWaitForWindowActive(&frame)) qFatal("the window did not become active");
    }
    // Selects the cut of that name alone and runs a tool or an editor's mode on it.
    void Open(const char* cutName, int tool)
    {
        CMirvexDoc& document = Document();
        const CSharedPointerWContainer cut = CutNamed(document, cutName);
        QVERIFY2(!cut.IsNull(), cutName);
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(cut, false, true);
        Send(tool);
    }
    template <class TEditor>
    [[nodiscard]] TEditor* Editor() const
    {
        return qobject_cast<TEditor*>(View().GetMouseEditor());
    }
    // Keys pressed on the design view, where the press put the focus, as the user presses them;
    // the commands they send then run.
    void Keys(QKeyCombination keys)
    {
        QTest::keyClick(Client(), keys.key(), keys.keyboardModifiers());
        RunSentCommands();
        frame.UpdateFromDocument();
    }
};

QPoint Centre(const CClientBox& box)
{
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

std::string ShownFile(CGestureWindow& window)
{
    return FileText(window.Document());
}

// The names of the selected cuts, one a line.
std::string SelectedNames(CGestureWindow& window)
{
    std::string names;
    for (const CSharedPointerWContainer& cut : window.Document().GetSelectedCuts())
        names += cut->GetCut()->GetName(false) + '\n';
    return names;
}

// A gesture: how its editor opens, where the drag takes hold now, and how far it goes.
struct CGesture
{
    std::function<void(CGestureWindow&)> open;
    std::function<QPoint(CGestureWindow&)> grab;
    QPoint drag;
    // Whether the drag changes the document before its release (a tab's marker only moves on the
    // screen).
    bool live = true;
    // What the gesture changes, as text, and whether its drag is a step of the history: the
    // document's file and one step; the select tool's band changes the selection only.
    std::function<std::string(CGestureWindow&)> shown = &ShownFile;
    bool recorded = true;
};

void OpenSizeTool(CGestureWindow& window)
{
    window.Open("CRectangleCut", RIBBON_COMMAND::kSize);
}

std::function<QPoint(CGestureWindow&)> TrackerHandle(ETrackerHit hit)
{
    return [hit](CGestureWindow& window) {
        const CSizeMoveEditor* editor = window.Editor<CSizeMoveEditor>();
        if (editor == nullptr) return QPoint();
        window.Client()->repaint();
        const CMyRectTracker& tracker = editor->GetTracker();
        return hit == ETrackerHit::Middle ? Centre(tracker.GetRect())
                                          : Centre(tracker.GetHandleRect(hit));
    };
}

// A text "HIH" drawn in the text tool, then opened in its editor's Spacing mode.
void OpenTextSpacing(CGestureWindow& window)
{
    window.Send(RIBBON_COMMAND::kText);
    window.TypeInBox(RIBBON_COMMAND::kTextString, QStringLiteral("HIH"));
    window.Send(RIBBON_COMMAND::kDone);
    CMirvexDoc& document = window.Document();
    document.SetSelectMode(true);
    document.ClearSelection(true);
    document.SelectCut(FirstCut(document, CTextCut::CLASS_NAME), false, true);
    window.Send(RIBBON_COMMAND::kEdit);
    window.Send(RIBBON_COMMAND::kTextSpacing);
}

// The circle's tab editor with tabs on and one tab put on its outline by a click.
void OpenTabs(CGestureWindow& window)
{
    window.Open("CCircleCut", RIBBON_COMMAND::kEdit);
    window.frame.UpdateFromDocument();
    ClickCategory(window.Ribbon(), QStringLiteral("ToolPath"));
    ClickElement(window.Ribbon(), kConfigureTabs);
    window.frame.UpdateFromDocument();
    ClickElement(window.Ribbon(), RIBBON_COMMAND::kUseTabs);
    const auto& circle =
        dynamic_cast<const CCircleCut&>(*CutNamed(window.Document(), "CCircleCut")->GetCut());
    const CDPoint2D east(circle.GetCenter().x + circle.GetRadius(), circle.GetCenter().y);
    window.Click(window.At(east));
}

}  // namespace

Q_DECLARE_METATYPE(CGesture)

class TestDragsAndCommands : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // The gate's rule: the drag starts once the pointer lies more than the distance from the press
    // across or down, whichever way it went (a move as far as the distance on both axes is still
    // a click), and stays started, also when the pointer comes back, until the next press.
    void theGateOpensBeyondTheDragDistanceOnAnAxis_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<bool>("started");
        QTest::newRow("no move") << 10 << QList<QPoint>{} << false;
        QTest::newRow("a tremor round the press")
            << 10 << QList<QPoint>{{1, 0}, {1, -1}, {0, -1}, {-1, 1}} << false;
        QTest::newRow("just short along x") << 10 << QList<QPoint>{{9, 0}} << false;
        QTest::newRow("at the distance along x") << 10 << QList<QPoint>{{10, 0}} << false;
        QTest::newRow("at the distance upwards") << 10 << QList<QPoint>{{0, -10}} << false;
        QTest::newRow("askew, half the distance") << 10 << QList<QPoint>{{5, 5}} << false;
        QTest::newRow("askew, just short") << 10 << QList<QPoint>{{9, 9}} << false;
        QTest::newRow("askew, at the distance") << 10 << QList<QPoint>{{-10, 10}} << false;
        QTest::newRow("round the edge of the square")
            << 10 << QList<QPoint>{{10, -10}, {10, 10}, {-10, 10}, {-10, -10}} << false;
        QTest::newRow("a pixel past along x") << 10 << QList<QPoint>{{11, 0}} << true;
        QTest::newRow("a pixel past upwards") << 10 << QList<QPoint>{{0, -11}} << true;
        QTest::newRow("a pixel past leftwards, a little down")
            << 10 << QList<QPoint>{{-11, 3}} << true;
        QTest::newRow("askew, a pixel past") << 10 << QList<QPoint>{{11, 11}} << true;
        QTest::newRow("back at the press") << 10 << QList<QPoint>{{11, 0}, {0, 0}} << true;
        QTest::newRow("a distance of 0: not without a move") << 0 << QList<QPoint>{{0, 0}} << false;
        QTest::newRow("a distance of 0: the first pixel") << 0 << QList<QPoint>{{1, 0}} << true;
        QTest::newRow("a distance of 0: the first pixel up") << 0 << QList<QPoint>{{0, -1}} << true;
        QTest::newRow("a distance below 0 counts as 0")
            << -5 << QList<QPoint>{{0, 0}, {1, 1}} << true;
        QTest::newRow("a distance below 0: not without a move")
            << -5 << QList<QPoint>{{0, 0}} << false;
    }
    void theGateOpensBeyondTheDragDistanceOnAnAxis()
    {
        QFETCH(int, distance);
        QFETCH(QList<QPoint>, moves);
        QFETCH(bool, started);
        const QPoint press(200, 150);
        CDragGate gate;
        gate.Press(press, distance);
        for (const QPoint& move : moves)
            gate.Move(press + move);
        QCOMPARE(gate.HasStarted(), started);
        QCOMPARE(gate.GetPressPoint(), press);
        gate.Press(press + QPoint(40, 0), distance);
        QVERIFY(!gate.HasStarted());
    }

    // In every gesture, a press that the pointer does not leave by more than the drag distance
    // across or down is a click: one that trembles by a pixel, across or up, one that wanders
    // just short of the distance, and ones that reach it along an axis or askew on both pick what
    // they pick and change nothing (byte for byte, and no step of the history); a drag past the
    // distance changes what the gesture changes.
    void aPressWithinTheDragDistanceIsAClick_data()
    {
        undoWhileTheButtonIsHeld_data();
        QTest::newRow("select tool's band")
            << CGesture{[](CGestureWindow& window) { window.Document().ClearSelection(true); },
                        [](CGestureWindow& window) {
                            // Empty space below and left of the rectangle: the band from there
                            // takes it in.
                            CDPoint2D ul;
                            CDPoint2D lr;
                            CutNamed(window.Document(), "CRectangleCut")
                                ->GetCut()
                                ->GetAxisAlignedRect()
                                .GetCorners(ul, lr);
                            return window.At({ul.x, lr.y}) + QPoint(-15, 15);
                        },
                        QPoint(200, -200),
                        false,
                        &SelectedNames,
                        false};
    }
    void aPressWithinTheDragDistanceIsAClick()
    {
        QFETCH(CGesture, gesture);
        CGestureWindow window;
        gesture.open(window);
        const std::string before = gesture.shown(window);
        const int steps = window.UndoCount();
        const int distance = QApplication::startDragDistance();
        QVERIFY(distance > 1);
        for (const QPoint shake :
             {QPoint(1, 0), QPoint(0, -1), QPoint(distance - 1, 0), QPoint(distance, 0),
              QPoint(0, -distance), QPoint(distance, distance), QPoint(-distance, distance)}) {
            const QPoint from = gesture.grab(window);
            QVERIFY(!from.isNull());
            QTest::mousePress(window.Client(), Qt::LeftButton, {}, from);
            QTest::mouseMove(window.Client(), from + shake);
            QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, from + shake);
            QCOMPARE(gesture.shown(window), before);
            QCOMPARE(window.UndoCount(), steps);
        }
        const QPoint from = gesture.grab(window);
        window.Drag(from, from + gesture.drag);
        QVERIFY(gesture.shown(window) != before);
        QCOMPARE(window.UndoCount(), steps + (gesture.recorded ? 1 : 0));
    }

    // Each gesture made once (the step to undo), then again with Ctrl+Z pressed while the button
    // is held: the drag is dropped and the step before it undone; the release that follows
    // records nothing; redo and undo give back exactly the states before and after the first
    // drag.
    void undoWhileTheButtonIsHeld_data()
    {
        QTest::addColumn<CGesture>("gesture");
        QTest::newRow("size corner")
            << CGesture{&OpenSizeTool, TrackerHandle(ETrackerHit::BottomRight), QPoint(30, 30)};
        QTest::newRow("size side")
            << CGesture{&OpenSizeTool, TrackerHandle(ETrackerHit::Right), QPoint(30, 0)};
        QTest::newRow("move") << CGesture{&OpenSizeTool, TrackerHandle(ETrackerHit::Middle),
                                          QPoint(40, -25)};
        QTest::newRow("rotate") << CGesture{
            [](CGestureWindow& window) { window.Open("CRectangleCut", RIBBON_COMMAND::kRotate); },
            [](CGestureWindow& window) {
                const CRotateEditor* editor = window.Editor<CRotateEditor>();
                if (editor == nullptr) return QPoint();
                window.Client()->repaint();
                return editor->GetHandles()[3].center();
            },
            QPoint(-10, 40)};
        QTest::newRow("point move") << CGesture{
            [](CGestureWindow& window) {
                window.Open("CCircleCut", RIBBON_COMMAND::kEdit);
                window.Send(RIBBON_COMMAND::kPointMove);
            },
            [](CGestureWindow& window) {
                const CShiftPointEditor* editor = window.Editor<CShiftPointEditor>();
                if (editor == nullptr) return QPoint();
                return window.At(editor->GetControlPoints().GetPoints().back().GetPosition());
            },
            QPoint(30, -10)};
        QTest::newRow("line handle") << CGesture{
            [](CGestureWindow& window) { window.Open("Path ü✓", RIBBON_COMMAND::kEdit); },
            [](CGestureWindow& window) {
                const CLineCutEditor* editor = window.Editor<CLineCutEditor>();
                if (editor == nullptr || editor->GetMode() != RIBBON_COMMAND::kPointMove)
                    return QPoint();
                return window.At(editor->GetPointSets().front().GetPositions().front());
            },
            QPoint(20, 15)};
        QTest::newRow("tab") << CGesture{&OpenTabs,
                                         [](CGestureWindow& window) {
                                             const CTabEditor* editor = window.Editor<CTabEditor>();
                                             if (editor == nullptr ||
                                                 editor->GetTabPoints().empty())
                                                 return QPoint();
                                             return window.At(editor->GetTabPoints()[0][0][0]);
                                         },
                                         QPoint(-8, -25), false};
        QTest::newRow("text spacing")
            << CGesture{&OpenTextSpacing,
                        [](CGestureWindow& window) {
                            const CTextCutEditor* editor = window.Editor<CTextCutEditor>();
                            if (editor == nullptr) return QPoint();
                            window.Client()->repaint();
                            return editor->GetActiveHandleRect().center();
                        },
                        QPoint(40, 0)};
    }
    void undoWhileTheButtonIsHeld()
    {
        QFETCH(CGesture, gesture);
        CGestureWindow window;
        gesture.open(window);
        CEditors* editor = window.View().GetMouseEditor();
        QVERIFY(editor != nullptr);
        const std::string before = FileText(window.Document());
        const int steps = window.UndoCount();

        const QPoint first = gesture.grab(window);
        QVERIFY(!first.isNull());
        window.Drag(first, first + gesture.drag);
        QCOMPARE(window.UndoCount(), steps + 1);
        const std::string dragged = FileText(window.Document());
        QVERIFY(dragged != before);

        const QPoint from = gesture.grab(window);
        QVERIFY(!from.isNull());
        QTest::mousePress(window.Client(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window.Client(), from + gesture.drag / 2);
        QTest::mouseMove(window.Client(), from + gesture.drag);
        if (gesture.live) QVERIFY(FileText(window.Document()) != dragged);
        QVERIFY(window.IsEnabled(RIBBON_COMMAND::kUndo));
        window.Keys(kUndoKeys);
        QCOMPARE(window.View().GetMouseEditor(), editor);
        QCOMPARE(FileText(window.Document()), before);
        QTest::mouseMove(window.Client(), from + gesture.drag * 2);
        QCOMPARE(FileText(window.Document()), before);
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, from + gesture.drag * 2);
        QCOMPARE(FileText(window.Document()), before);
        QCOMPARE(window.UndoCount(), steps);

        window.Keys(kRedoKeys);
        QCOMPARE(FileText(window.Document()), dragged);
        window.Keys(kUndoKeys);
        QCOMPARE(FileText(window.Document()), before);
        QCOMPARE(window.View().GetMouseEditor(), editor);
    }

    // Each gesture dragged past the distance, where it changes what it changes, and back to the
    // press point before the release: nothing moved, so the file is byte for byte as it was,
    // nothing is recorded and the document is no more modified than before.
    void aDragBackToThePressRecordsNothing_data() { undoWhileTheButtonIsHeld_data(); }
    void aDragBackToThePressRecordsNothing()
    {
        QFETCH(CGesture, gesture);
        CGestureWindow window;
        gesture.open(window);
        const std::string before = FileText(window.Document());
        const int steps = window.UndoCount();
        const bool modified = window.Document().IsModified();
        const QPoint from = gesture.grab(window);
        QVERIFY(!from.isNull());
        QTest::mousePress(window.Client(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window.Client(), from + gesture.drag);
        if (gesture.live) QVERIFY(FileText(window.Document()) != before);
        QTest::mouseMove(window.Client(), from + gesture.drag / 2);
        QTest::mouseMove(window.Client(), from);
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, from);
        QCOMPARE(FileText(window.Document()), before);
        QCOMPARE(window.UndoCount(), steps);
        QCOMPARE(window.Document().IsModified(), modified);
        QCOMPARE(gesture.grab(window), from);
    }

    // With the grid's snap on, the size tool's middle dragged away and brought back beside the
    // press, to a pixel that snaps onto the same grid point as the press: the cuts would move by
    // nothing, and nothing is recorded.
    void aMoveSnappedBackOntoThePressRecordsNothing()
    {
        CGestureWindow window;
        CGridOptions& grid = window.View().GetGrid();
        grid.SetGridShown(true);
        grid.SetSnap(true);
        QVERIFY(grid.IsSnapping());
        OpenSizeTool(window);
        const std::string before = FileText(window.Document());
        const int steps = window.UndoCount();
        const QPoint from = TrackerHandle(ETrackerHit::Middle)(window);
        QVERIFY(!from.isNull());
        const QPoint onGrid = grid.Snap(from);
        QPoint beside;
        for (const QPoint way : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            if (beside.isNull() && grid.Snap(from + way) == onGrid) beside = from + way;
        QVERIFY(!beside.isNull());
        const QPoint away = from + QPoint(3 * grid.GetSnapRange() + 20, 0);
        QTest::mousePress(window.Client(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window.Client(), away);
        QVERIFY(FileText(window.Document()) != before);
        QTest::mouseMove(window.Client(), beside);
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, beside);
        QCOMPARE(FileText(window.Document()), before);
        QCOMPARE(window.UndoCount(), steps);
    }

    // Delete with the button held in the size tool: the move is dropped, then the cut is deleted
    // as it was before the press; undo brings it back so, and the step before the drag too.
    void deleteWhileTheButtonIsHeld()
    {
        CGestureWindow window;
        OpenSizeTool(window);
        const std::string before = FileText(window.Document());
        const auto middle = TrackerHandle(ETrackerHit::Middle);
        const QPoint first = middle(window);
        window.Drag(first, first + QPoint(40, -25));
        const std::string moved = FileText(window.Document());
        QVERIFY(moved != before);

        const QPoint from = middle(window);
        QVERIFY(window.IsEnabled(RIBBON_COMMAND::kDelete));
        QTest::mousePress(window.Client(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window.Client(), from + QPoint(20, 20));
        QVERIFY(FileText(window.Document()) != moved);
        QTest::keyClick(window.Client(), Qt::Key_Delete);
        RunSentCommands();
        QVERIFY(CutNamed(window.Document(), "CRectangleCut").IsNull());
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, from + QPoint(20, 20));
        window.frame.UpdateFromDocument();
        window.Keys(kUndoKeys);
        QCOMPARE(FileText(window.Document()), moved);
        window.Keys(kUndoKeys);
        QCOMPARE(FileText(window.Document()), before);
    }

    // The size tool's corner dragged on a line of thousands of segments, each step of which
    // copies the line as it was at the press, with the memory running out during a step: the
    // drag ends there with the line as it was, later moves and the release change and record
    // nothing, the user is told once, and the tool goes on.
    void aDragThatRunsOutOfMemoryEndsWithTheDrawingAsItWas()
    {
        CGestureWindow window;
        auto zigzag = std::make_unique<CLineCut>();
        constexpr int kSegments = 4000;
        for (int i = 0; i < kSegments; ++i) {
            const CDPoint2D from(-2.0 + 4.0 * i / kSegments, (i % 2) * 0.5);
            const CDPoint2D to(-2.0 + 4.0 * (i + 1) / kSegments, ((i + 1) % 2) * 0.5);
            QVERIFY(zigzag->AddSegment(CDLine2D(from, to), false, false));
        }
        zigzag->SetName("zigzag");
        zigzag->AssignNewGUID();
        window.Document().AddCut(CSharedPointerWContainer(std::move(zigzag)), -1);
        window.Open("zigzag", RIBBON_COMMAND::kSize);
        CEditors* editor = window.View().GetMouseEditor();
        QVERIFY(qobject_cast<CSizeMoveEditor*>(editor) != nullptr);
        const std::string before = FileText(window.Document());
        const int steps = window.UndoCount();

        const QPoint from = TrackerHandle(ETrackerHit::BottomRight)(window);
        QVERIFY(!from.isNull());
        QTest::mousePress(window.Client(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window.Client(), from + QPoint(20, 20));
        QVERIFY(FileText(window.Document()) != before);
        QString message;
        CDialogScript script;
        script.Then([&message](QWidget* dialog) {
            message = TextOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        bool failed = false;
        {
            // A step copies far more than this.
            const CAllocationFailure failure(64 * 1024);
            QTest::mouseMove(window.Client(), from + QPoint(30, 30));
            failed = failure.HasFailed();
        }
        QVERIFY(failed);
        QCOMPARE(FileText(window.Document()), before);
        QTest::mouseMove(window.Client(), from + QPoint(40, 40));
        QCOMPARE(FileText(window.Document()), before);
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, from + QPoint(40, 40));
        RunSentCommands();
        QVERIFY(script.IsDone());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(u',')));
        QVERIFY2(message.contains(QStringLiteral("There was not enough memory for the drag")),
                 qPrintable(message));
        QCOMPARE(FileText(window.Document()), before);
        QCOMPARE(window.UndoCount(), steps);
        QCOMPARE(window.View().GetMouseEditor(), editor);
    }

    // An editor that ends while its drag runs (the view closes it, as a new selection or a file
    // opened does) puts the cut back as it was at the press; nothing is recorded.
    void anEditorEndingMidDragPutsTheCutBack_data() { undoWhileTheButtonIsHeld_data(); }
    void anEditorEndingMidDragPutsTheCutBack()
    {
        QFETCH(CGesture, gesture);
        CGestureWindow window;
        gesture.open(window);
        const std::string before = FileText(window.Document());
        const int steps = window.UndoCount();
        const QPoint from = gesture.grab(window);
        QVERIFY(!from.isNull());
        QTest::mousePress(window.Client(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window.Client(), from + gesture.drag);
        window.View().CloseEditor();
        QCOMPARE(FileText(window.Document()), before);
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, from + gesture.drag);
        QCOMPARE(FileText(window.Document()), before);
        QCOMPARE(window.UndoCount(), steps);
    }
};

QTEST_MAIN(TestDragsAndCommands)
#include "test_dragsandcommands.moc"
