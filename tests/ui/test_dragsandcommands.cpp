// A command that arrives while the left button is held in a drag, in the main window with real
// mouse and key events: every gesture of the editors (the size tool's corner, side and middle,
// the rotate handle, a shape's Point Move handle, a line's handle, a holding tab's marker, the
// text's spacing handle). The drag ends first, dropped as Escape drops it, and then the command
// runs: Ctrl+Z undoes the step before the drag, the release records nothing, and Ctrl+Y and
// Ctrl+Z step through the history exactly. Delete with the button held deletes the cut as it
// was before the press. An editor that ends mid-drag puts the cut back.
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
#include "geometry/line2d.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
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

// A gesture: how its editor opens, where the drag takes hold now, and how far it goes.
struct CGesture
{
    std::function<void(CGestureWindow&)> open;
    std::function<QPoint(CGestureWindow&)> grab;
    QPoint drag;
    // Whether the drag changes the document before its release (a tab's marker only moves on the
    // screen).
    bool live = true;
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
        QTest::mouseMove(window.Client(), from + QPoint(10, 10));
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
