// An editor's history and the commands that reach it, in the main window, through the ribbon and
// the keys: Cancel gives the document back as it was when the editor opened (also after more
// steps than the history keeps); Redo inside an editor brings back only the editor's own steps,
// a step undone before it opened waits until it closes, and after the editor's Undo question is
// answered No the keys reach Redo again; an undo shows its value in the box just typed into; and
// a command that arrives while the editor's message is open (an assistive press, a press queued
// before it, also while a drag's release waits on its message) is refused, and the editor, closed
// meanwhile by a new selection, is gone safely once the message is answered.
#include "cuts/circlecut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/rectanglecut.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/editors/editors.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <string>

namespace {

// The circle's radius box in its "Configuration" category.
constexpr int kRadiusBox = 2804;
constexpr int kConfiguration = 27;
// The rectangle's centre x, width and height boxes in its "Configuration" category.
constexpr int kCentreXBox = 2762;
constexpr int kWidthBox = 2763;
constexpr int kHeightBox = 2764;
constexpr int kRectangleConfiguration = 31;

// The window with the part fixture, active, so that its keys reach the ribbon's commands.
struct CEditingProgram : CShownProgram
{
    // The program with partText open (the part fixture unless given).
    explicit CEditingProgram(const std::string& partText = ReadBytes(kFixture))
        : CShownProgram(partText)
    {
        frame.activateWindow();
        if (!QTest::qWaitForWindowActive(&frame)) qFatal("the window did not become active");
    }
    [[nodiscard]] CSharedPointerWContainer Circle()
    {
        return FirstCut(Document(), CCircleCut::CLASS_NAME);
    }
    [[nodiscard]] double Radius()
    {
        return dynamic_cast<const CCircleCut&>(*Circle()->GetCut()).GetRadius();
    }
    // Types a radius into the circle editor's "Configuration" category and presses Enter.
    void TypeRadius(const QString& text) { TypeInCategory(kConfiguration, kRadiusBox, text); }
    // Types text into a box of a category, shown first, and presses Enter.
    void TypeInCategory(int category, int box, const QString& text)
    {
        frame.UpdateFromDocument();
        if (Ribbon().GetActiveCategory()->GetDataId() != category)
            ClickCategory(Ribbon(), Ribbon().FindCategoryByData(category)->GetName());
        TypeInBox(box, text);
    }
    // Presses keys in the window after the events before them are done, as a user's keys come.
    void Keys(QKeyCombination keys)
    {
        QCoreApplication::processEvents();
        QTest::keyClick(&frame, keys.key(), keys.keyboardModifiers());
        frame.UpdateFromDocument();
    }
    [[nodiscard]] UNDO::CCommandManager& History() { return Document().GetCommandManager(); }
    // Presses the enabled ribbon element of a command through the accessibility interface, as
    // assistive technology presses it, also while a message holds the keyboard and mouse; false
    // when no element took the press.
    bool PressAccessibly(int id)
    {
        for (QWidget* element : Ribbon().FindElements(id)) {
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(element);
            if (!element->isEnabled() || button == nullptr || button->actionInterface() == nullptr)
                continue;
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return true;
        }
        return false;
    }
};

constexpr QKeyCombination kUndoKeys(Qt::ControlModifier, Qt::Key_Z);
constexpr QKeyCombination kRedoKeys(Qt::ControlModifier, Qt::Key_Y);

}  // namespace

class TestEditorHistory : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // A step undone before an editor opened cannot be redone while it is open: Redo is off and
    // Ctrl+Y does nothing, so Cancel takes away nothing but the editor's own steps. Once the
    // editor is closed the step can be redone.
    void aStepUndoneBeforeTheEditorWaitsForIt()
    {
        CEditingProgram program;
        const double radius = program.Radius();
        program.Edit(program.Circle());
        program.TypeRadius(QStringLiteral("0.75"));
        QCOMPARE(program.Radius(), 0.75);
        program.Send(RIBBON_COMMAND::kDone);
        program.Keys(kUndoKeys);
        QCOMPARE(program.Radius(), radius);
        const std::string before = FileText(program.Document());

        program.Edit(FirstCut(program.Document(), CRectangleCut::CLASS_NAME));
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kRedo));
        program.Keys(kRedoKeys);
        QCOMPARE(program.Radius(), radius);
        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(FileText(program.Document()), before);

        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kRedo));
        program.Keys(kRedoKeys);
        QCOMPARE(program.Radius(), 0.75);
    }

    // Inside the editor Ctrl+Z and Ctrl+Y step through the editor's own changes; Cancel then
    // takes away all of them and nothing older.
    void redoInsideTheEditorBringsBackItsOwnSteps()
    {
        CEditingProgram program;
        // Two steps before the editor, which leave the layer as it was.
        program.Send(RIBBON_COMMAND::kLayerVisible);
        program.Send(RIBBON_COMMAND::kLayerVisible);
        const std::string before = FileText(program.Document());
        program.Edit(program.Circle());
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kRedo));
        program.TypeRadius(QStringLiteral("0.75"));
        program.TypeRadius(QStringLiteral("0.8"));
        program.Keys(kUndoKeys);
        QCOMPARE(program.Radius(), 0.75);
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kRedo));
        program.Keys(kRedoKeys);
        QCOMPARE(program.Radius(), 0.8);
        program.Keys(kUndoKeys);
        program.Keys(kUndoKeys);
        program.Keys(kRedoKeys);
        QCOMPARE(program.Radius(), 0.75);
        QVERIFY(program.View().GetActiveEditor() != nullptr);

        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);
        QCOMPARE(FileText(program.Document()), before);
        QCOMPARE(program.History().GetUndoCount(), 2);
    }

    // An editor that made more steps than the history keeps is still cancelled exactly (the
    // steps older than the editor give way to its own); afterwards the history keeps its depth
    // again.
    void cancelAfterMoreStepsThanTheHistoryKeeps()
    {
        CEditingProgram program;
        program.Send(RIBBON_COMMAND::kLayerVisible);
        program.Send(RIBBON_COMMAND::kLayerVisible);
        const std::string before = FileText(program.Document());
        program.Edit(program.Circle());
        const int steps = static_cast<int>(UNDO::CCommandManager::DOCUMENT_DEPTH) + 10;
        for (int step = 1; step <= steps; ++step)
            program.TypeRadius(QLocale().toString(1.0 + step / 100.0));
        QCOMPARE(program.History().GetUndoCount(), steps);

        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);
        QCOMPARE(FileText(program.Document()), before);

        program.Edit(program.Circle());
        for (int step = 1; step <= steps; ++step)
            program.TypeRadius(QLocale().toString(2.0 + step / 100.0));
        program.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(program.History().GetUndoCount(),
                 static_cast<int>(UNDO::CCommandManager::DOCUMENT_DEPTH));
    }

    // The editor's Undo question answered No leaves the editor's undone steps to Ctrl+Y: the
    // window has its keys back once the question closes, and Done keeps what was redone.
    void redoAfterTheUndoQuestion()
    {
        CEditingProgram program;
        // Two steps before the editor, so that a third undo would leave it.
        program.Send(RIBBON_COMMAND::kLayerVisible);
        program.Send(RIBBON_COMMAND::kLayerVisible);
        const CSharedPointerWContainer rectangle =
            FirstCut(program.Document(), CRectangleCut::CLASS_NAME);
        const auto size = [&rectangle] {
            const auto& cut = dynamic_cast<const CRectangleCut&>(*rectangle->GetCut());
            return QSizeF(cut.GetWidth(), cut.GetHeight());
        };
        const QSizeF drawn = size();
        program.Edit(rectangle);
        program.TypeInCategory(kRectangleConfiguration, kWidthBox, QStringLiteral("6"));
        program.TypeInCategory(kRectangleConfiguration, kHeightBox, QStringLiteral("3"));
        QCOMPARE(size(), QSizeF(6, 3));
        program.Keys(kUndoKeys);
        program.Keys(kUndoKeys);
        QCOMPARE(size(), drawn);
        {
            CDialogScript script;
            script.Click(TASK_DIALOG::IDNO);
            program.Keys(kUndoKeys);
            QVERIFY(script.IsDone());
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Undo Warning")});
        }
        QCOMPARE(size(), drawn);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        program.Keys(kRedoKeys);
        program.Keys(kRedoKeys);
        QCOMPARE(size(), QSizeF(6, 3));
        program.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(size(), QSizeF(6, 3));
        QVERIFY(!program.History().CanRedo());
    }

    // A box typed into shows the value an undo gives back: the pointer still rests on the box
    // after the click into it, but what was typed there is taken.
    void undoShowsTheUndoneValueInTheBoxTypedInto()
    {
        CEditingProgram program;
        const CSharedPointerWContainer rectangle =
            FirstCut(program.Document(), CRectangleCut::CLASS_NAME);
        program.Edit(rectangle);
        program.frame.UpdateFromDocument();
        ClickCategory(program.Ribbon(),
                      program.Ribbon().FindCategoryByData(kRectangleConfiguration)->GetName());
        QLineEdit* box = VisibleBox(program.Ribbon(), kCentreXBox);
        QVERIFY(box != nullptr);
        for (const QString& typed : {QStringLiteral("4"), QStringLiteral("3")}) {
            QTest::mouseMove(box);
            QTest::mouseClick(box, Qt::LeftButton);
            EnterInBox(box, typed);
            program.frame.UpdateFromDocument();
        }
        QVERIFY(box->underMouse());
        program.Keys(kUndoKeys);
        CDPoint2D centre = dynamic_cast<const CRectangleCut&>(*rectangle->GetCut()).GetCenter();
        program.Document().ConvertOrigin(centre, true);
        QCOMPARE(centre.x, 4.0);
        QCOMPARE(box->text(), QLocale().toString(4.0, 'f', 3));
    }

    // A radius beyond what a part file holds is refused with a message ("Change Circle"). Done,
    // pressed while that message is open (as assistive technology presses it), is not sent: the
    // editor stays, nothing is recorded, and Done closes it afterwards.
    void doneWhileTheEditorsMessageIsOpenIsRefused()
    {
        CEditingProgram program;
        const double radius = program.Radius();
        program.Edit(program.Circle());
        const int undoCount = program.UndoCount();
        QAction* done = program.Command(RIBBON_COMMAND::kDone);
        QVERIFY(done->isEnabled());
        bool pressed = false;
        bool sent = true;
        CDialogScript script;
        script.Then([&](QWidget* message) {
            const auto answer =
                qScopeGuard([message] { ClickButton(message, UiString(UI_STRING::kOk)); });
            QSignalSpy triggered(done, &QAction::triggered);
            pressed = program.PressAccessibly(RIBBON_COMMAND::kDone);
            RunSentCommands();
            sent = !triggered.isEmpty();
        });
        program.TypeRadius(QStringLiteral("1e9"));
        QVERIFY(script.IsDone());
        QCOMPARE(script.Titles().size(), 1);
        QVERIFY(script.Titles().front().startsWith(QStringLiteral("Change ")));
        QVERIFY(pressed);
        QVERIFY(!sent);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        QCOMPARE(program.Radius(), radius);
        QCOMPARE(program.UndoCount(), undoCount);

        program.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);
    }

    // A drag of the size tool whose move would take the rectangle beyond what a part file holds
    // is refused with a message ("Move"), shown once the move's run is over, while the mouse
    // handler that recorded the move is still running. Done, pressed while that message is open
    // (as assistive technology presses it), is not sent. The editor stays, nothing is recorded,
    // and Done closes it afterwards.
    void doneWhileADragsMessageIsOpenIsRefused()
    {
        // The rectangle reaches from x = -0.1 to 0.1 short of the largest length a file holds.
        std::string part = ReadBytes(kFixture);
        const std::string rectangleWidth = "<CRectangleCutData Version=\"1\">\n\t\t\t<Rectangle>\n"
                                           "\t\t\t\t<CDRectData Version=\"1\">\n\t\t\t\t\t<Width>";
        Replace(part, rectangleWidth + "1<", rectangleWidth + "1000000<");
        Replace(part, "<X>-2.3999999999999999</X>", "<X>499999.90000000002</X>");
        CEditingProgram program(part);
        program.View().GetGrid().SetSnap(false);
        CMirvexDoc& document = program.Document();
        const CSharedPointerWContainer rectangle = FirstCut(document, CRectangleCut::CLASS_NAME);
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(rectangle, false, true);
        program.Send(RIBBON_COMMAND::kSize);
        QPointer<CEditors> editor = program.View().GetActiveEditor();
        QVERIFY(editor != nullptr);
        const std::string before = FileText(document);
        const int undoCount = program.UndoCount();
        QAction* done = program.Command(RIBBON_COMMAND::kDone);
        bool pressed = false;
        bool sent = true;
        bool locked = true;
        CDialogScript script;
        script.Then([&](QWidget* message) {
            const auto answer =
                qScopeGuard([message] { QTest::keyClick(message, Qt::Key_Escape); });
            locked = document.IsChanging();
            QSignalSpy triggered(done, &QAction::triggered);
            pressed = program.PressAccessibly(RIBBON_COMMAND::kDone);
            RunSentCommands();
            sent = !triggered.isEmpty();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        // Inside the rectangle, clear of its left side's handle.
        const QPoint from = program.At(CDPoint2D(1.0, -0.25));
        program.Drag(from, from + QPoint(40, 0));
        QVERIFY(script.IsDone());
        QCOMPARE(script.Titles().size(), 1);
        QVERIFY(pressed);
        QVERIFY(!sent);
        QVERIFY(!locked);
        QVERIFY(!editor.isNull());
        QCOMPARE(program.View().GetActiveEditor(), editor.data());
        QCOMPARE(FileText(document), before);
        QCOMPARE(program.UndoCount(), undoCount);

        program.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);
    }

    // While the editor's message is open, a command that reaches the editor past the ribbon is
    // refused too, and the view may close the editor (its part going, say): the editor ends at
    // once, is deleted only once the message is answered, and nothing is recorded.
    void anEditorClosedWhileItsMessageIsOpenEndsSafely()
    {
        CEditingProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        program.Edit(program.Circle());
        QPointer<CEditors> editor = program.View().GetActiveEditor();
        bool refusedOnTheRibbon = false;
        bool refusedPastTheRibbon = false;
        bool closed = false;
        CDialogScript script;
        script.Then([&](QWidget* message) {
            const auto answer =
                qScopeGuard([message] { ClickButton(message, UiString(UI_STRING::kOk)); });
            const auto stillEditing = [&] {
                return program.View().GetActiveEditor() == editor &&
                       program.ShowsInHighlight(*program.Circle()->GetCut());
            };
            // Cancel pressed on the ribbon, as assistive technology presses it while the message
            // holds the keyboard and mouse: the enabled button sends nothing, and the editor
            // still shows its circle.
            QAction* cancel = program.Command(RIBBON_COMMAND::kCancel);
            QSignalSpy triggered(cancel, &QAction::triggered);
            const bool pressed = program.PressAccessibly(RIBBON_COMMAND::kCancel);
            RunSentCommands();
            refusedOnTheRibbon =
                pressed && cancel->isEnabled() && triggered.isEmpty() && stillEditing();
            // The same command reaching the editor past the ribbon (the view's own routing, as
            // a key or a menu of the view would send it) is refused too.
            refusedPastTheRibbon =
                program.View().OnCmdMsg(RIBBON_COMMAND::kCancel) && stillEditing();
            program.View().CloseEditor();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            closed = program.View().GetActiveEditor() == nullptr && !editor.isNull();
        });
        program.TypeRadius(QStringLiteral("1e9"));
        QVERIFY(script.IsDone());
        QVERIFY(refusedOnTheRibbon);
        QVERIFY(refusedPastTheRibbon);
        QVERIFY(closed);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editor.isNull());
        QCOMPARE(FileText(document), before);
    }
};

QTEST_MAIN(TestEditorHistory)
#include "test_editorhistory.moc"
