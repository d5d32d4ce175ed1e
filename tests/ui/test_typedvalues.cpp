// A value typed into a ribbon box is never lost, in the main window with the part fixture saved to
// its file and the rectangle in its editor: whatever runs next with the box still holding the
// typing (Ctrl+S pressed in it, the window's close, Done, buttons that take no focus), the box's
// value is applied first, as Enter applies it, so the file, the cut and the history hold what the
// box showed; Cancel gives the typing up instead, and so do Undo and Redo on every road, which then
// step through the history as it stood, but Ctrl+Z pressed in the box, which takes back the typing
// alone. A press that is no command applies the typing first too,
// to what it was typed for: a click or an assistive selection in the cut list or the view, the
// drag of a frame's handle. A tool's button whose state hangs on a box follows the typing. The
// rectangle's options dialog sends its Apply through the same gate: nothing beneath a question.
// Keys and clicks go as the platform delivers them, with the focus left in the box.
#include "cuts/parts/registerparts.h"
#include "cuts/rectanglecut.h"
#include "dialogscript.h"
#include "geometry/axisalignedrect.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/editors/offsetcuteditor.h"
#include "ui/editors/rotateeditor.h"
#include "ui/editors/shapeoptionsdlg.h"
#include "ui/editors/sizemoveeditor.h"
#include "ui/panes/modulepane.h"
#include "ui/panes/moduleview.h"
#include "ui/panes/multitreewidget.h"
#include "ui/ribbon/ribbonundobutton.h"
#include "ui/taskdialog/taskdialogconfig.h"
#include "ui/toolpathoptions/cuttoolpathribbon.h"
#include "ui/toolpathoptions/toolpathoffsetwarningdlg.h"
#include "windowtestsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QScopeGuard>
#include <QtTest>

#include <filesystem>
#include <optional>
#include <string>

namespace {

// The rectangle's "Configuration" category and its Width box.
constexpr int kRectangleConfiguration = 31;
constexpr int kWidthBox = 2763;
// "File Changed": Save.
constexpr int kSaveButton = 100;

constexpr QKeyCombination kUndoKeys(Qt::ControlModifier, Qt::Key_Z);
constexpr QKeyCombination kRedoKeys(Qt::ControlModifier, Qt::Key_Y);
constexpr QKeyCombination kPlatformRedoKeys(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);

// The part fixture with its rectangle cut outside its line and a second one beside it, named
// "Second rectangle", the same but for its place: two cuts to work through one after the other.
std::string TwoOutsideRectangles()
{
    std::string text = ReadBytes(kFixture);
    const std::size_t start = text.find("\t<NewCut Class=\"CRectangleCut\">");
    const std::string closing = "</NewCut>\n";
    const std::size_t end = text.find(closing, start) + closing.size();
    std::string first = text.substr(start, end - start);
    Replace(first, "<LocationType>1</LocationType>", "<LocationType>4</LocationType>");
    std::string second = first;
    Replace(second, "<GUID>2</GUID>", "<GUID>90</GUID>");
    Replace(second, "<Name>CRectangleCut</Name>", "<Name>Second rectangle</Name>");
    Replace(second, "<X>-2.3999999999999999</X>", "<X>3.5</X>");
    Replace(second, "<Y>-0.25</Y>", "<Y>2.5</Y>");
    text.replace(start, end - start, first + second);
    return text;
}

// The window, active, with the rectangle of the part fixture (opened from its file) in its editor.
struct CTypingProgram : CShownProgram
{
    explicit CTypingProgram(const std::string& partText = ReadBytes(kFixture))
        : CShownProgram(partText)
    {
        frame.activateWindow();
        if (!QTest::qWaitForWindowActive(&frame)) qFatal("the window did not become active");
        rectangle = FirstCut(Document(), CRectangleCut::CLASS_NAME);
        drawnWidth = Width();
    }
    // Opens the rectangle's editor, a step of the document's before it when asked (an undo past
    // the editor's own steps then asks to leave it).
    void EditTheRectangle(bool stepBefore = false)
    {
        if (stepBefore) Send(RIBBON_COMMAND::kLayerVisible);
        Edit(rectangle);
        frame.UpdateFromDocument();
    }
    // The Width box, its category shown by a click on its tab.
    QLineEdit* WidthBox()
    {
        ClickCategory(Ribbon(), Ribbon().FindCategoryByData(kRectangleConfiguration)->GetName());
        QLineEdit* box = VisibleBox(Ribbon(), kWidthBox);
        if (box == nullptr) qFatal("no Width box");
        return box;
    }
    [[nodiscard]] double Width() const
    {
        return dynamic_cast<const CRectangleCut&>(*rectangle->GetCut()).GetWidth();
    }
    [[nodiscard]] static std::optional<double> Shown(const QLineEdit& box)
    {
        return ReadUserNumber(QLocale(), box.text());
    }
    // Presses keys where the focus is, as the platform delivers them, and lets what they sent run.
    void Press(QKeyCombination keys)
    {
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        RunSentCommands();
        frame.UpdateFromDocument();
    }
    // Ctrl+Z where the undo would leave the editor: it asks first, and No keeps the editor open.
    void PressUndoPastTheEditor()
    {
        CDialogScript script;
        script.Click(TASK_DIALOG::IDNO);
        Press(kUndoKeys);
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Undo Warning")});
        QVERIFY(View().GetActiveEditor() != nullptr);
    }
    [[nodiscard]] UNDO::CCommandManager& History() { return Document().GetCommandManager(); }
    // The cut list's tree, and the label of a cut's row in it.
    [[nodiscard]] CMultiTreeWidget& CutList() const
    {
        return *frame.GetCutListPane()->GetView()->GetTreeWidget();
    }
    [[nodiscard]] QRect RowOf(const CSharedPointerWContainer& cut) const
    {
        CMultiTreeCtrl& tree = frame.GetCutListPane()->GetView()->GetTree();
        for (const auto& item : tree.GetRootItems())
            if (item->GetData() != nullptr && item->GetData()->Cut == cut)
                return CutList().LabelRect(item.get());
        return {};
    }
    // The row of a cut, as assistive technology counts the rows shown.
    [[nodiscard]] int AccessibleRowOf(const CSharedPointerWContainer& cut) const
    {
        const QRect label = RowOf(cut);
        int row = 0;
        for (QModelIndex at = CutList().model()->index(0, 0, {}); at.isValid();
             at = CutList().indexBelow(at), ++row)
            if (CutList().visualRect(at).contains(label.center())) return row;
        return -1;
    }
    void ClickRow(const CSharedPointerWContainer& cut, Qt::KeyboardModifiers keys = {})
    {
        const QRect label = RowOf(cut);
        QVERIFY(label.isValid());
        QTest::mouseClick(CutList().viewport(), Qt::LeftButton, keys, label.center());
        RunSentCommands();
        frame.UpdateFromDocument();
    }

    CSharedPointerWContainer rectangle;
    double drawnWidth = 0.0;
};

// Types text into a box, replacing what it showed, and leaves the focus there: no Enter.
void TypeWithoutEnter(QLineEdit* box, const QString& text)
{
    TypeInto(box, text);
    QVERIFY(box->hasFocus() && box->isModified());
}

double OffsetOf(const CSharedPointerWContainer& cut)
{
    return cut->GetCut()->GetToolPathConfig().GetOffset();
}

// The presses that change the selection after an offset was typed for the first rectangle.
enum class ESelectionPress
{
    CutListClick,
    CutListCtrlClick,
    ViewClickOnTheOther,
    ViewClickOnNothing,
    AssistiveRowSelection,
};

// The ways the history is stepped, as a user takes them.
enum class EHistoryRoad
{
    Keys,
    PlatformRedoKeys,
    QuickAccessButton,
    QuickAccessList,
    KeyTip,
    // The keys pressed in the control Tab moved to, before the window took up the box's entry.
    KeysJustAfterTab,
};

// The tools whose frame has handles that a typed value moves.
enum class EHandleTool
{
    Size,
    Rotate,
};

}  // namespace

class TestTypedValues : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // Width 9 typed and Ctrl+S pressed in the box: the file holds the 9, the title has no mark of
    // unsaved changes and the box shows 9. Width 9 typed and the window closed: the close asks
    // about the unsaved 9, and Save writes it.
    void whatTheBoxShowsIsSaved_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("Ctrl+S") << false;
        QTest::newRow("the window's close") << true;
    }
    void whatTheBoxShowsIsSaved()
    {
        QFETCH(bool, close);
        CTypingProgram program;
        const std::filesystem::path file = program.Document().GetPathName();
        const std::string before = ReadBytes(file);
        program.EditTheRectangle();
        QLineEdit* width = program.WidthBox();
        TypeWithoutEnter(width, QStringLiteral("9"));
        if (close) {
            CDialogScript script;
            script.Click(kSaveButton);
            program.frame.close();
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("File Changed")});
            QVERIFY(!program.frame.isVisible());
        } else {
            program.Press(QKeyCombination(Qt::ControlModifier, Qt::Key_S));
            QVERIFY(!program.frame.isWindowModified());
            QCOMPARE(CTypingProgram::Shown(*width), std::optional(9.0));
            QCOMPARE(program.UndoCount(), 1);
        }
        QCOMPARE(program.Width(), 9.0);
        QVERIFY(!program.Document().IsModified());
        const std::string saved = ReadBytes(file);
        QVERIFY(saved != before);
        QCOMPARE(saved, FileText(program.Document()));
    }

    // A name typed on the "Rectangle Cut" tab, then a click on Done or Cancel (which take no
    // focus): Done keeps the name as one undo step, Cancel gives it up with the rest; Done with
    // nothing typed adds no step.
    void doneKeepsATypedNameAndCancelGivesItUp_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("steps");
        QTest::newRow("Done") << RIBBON_COMMAND::kDone << QStringLiteral("Bracket")
                              << QStringLiteral("Bracket") << 1;
        QTest::newRow("Cancel") << RIBBON_COMMAND::kCancel << QStringLiteral("Bracket") << QString()
                                << 0;
        QTest::newRow("Done, nothing typed")
            << RIBBON_COMMAND::kDone << QString() << QString() << 0;
    }
    void doneKeepsATypedNameAndCancelGivesItUp()
    {
        QFETCH(int, command);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(int, steps);
        CTypingProgram program;
        const std::string name = program.rectangle->GetCut()->GetName(false);
        if (kept.isEmpty()) kept = QString::fromStdString(name);
        program.EditTheRectangle();
        QCOMPARE(program.Ribbon().GetActiveCategory()->GetName(), QStringLiteral("Rectangle Cut"));
        QLineEdit* box = VisibleBox(program.Ribbon(), RIBBON_COMMAND::kCutName);
        QVERIFY(box != nullptr);
        if (typed.isEmpty())
            QTest::mouseClick(box, Qt::LeftButton);
        else
            TypeWithoutEnter(box, typed);
        ClickElement(program.Ribbon(), command);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);
        QCOMPARE(QString::fromStdString(program.rectangle->GetCut()->GetName(false)), kept);
        QCOMPARE(program.UndoCount(), steps);
        QVERIFY(!program.History().CanRedo());
        QCOMPARE(program.Document().IsModified(), steps > 0);
    }

    // Width 5 entered with Enter, the focus left in the box: Ctrl+Z undoes it, a second Ctrl+Z
    // asks to leave the editor (No keeps it), Ctrl+Y redoes the 5, each from the box.
    void undoAndRedoKeysFromABox()
    {
        CTypingProgram program;
        program.EditTheRectangle(true);
        QLineEdit* width = program.WidthBox();
        EnterInBox(width, QStringLiteral("5"));
        program.frame.UpdateFromDocument();
        QCOMPARE(program.Width(), 5.0);
        QVERIFY(width->hasFocus());

        program.Press(kUndoKeys);
        QCOMPARE(program.Width(), program.drawnWidth);
        QCOMPARE(CTypingProgram::Shown(*width), std::optional(program.drawnWidth));
        program.PressUndoPastTheEditor();
        // The window has the keys back once the question is gone, the focus where it was.
        program.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.frame));
        QVERIFY(width->hasFocus());
        program.Press(kRedoKeys);
        QCOMPARE(program.Width(), 5.0);
        QCOMPARE(CTypingProgram::Shown(*width), std::optional(5.0));
    }

    // Ctrl+Z in a box holding typing takes back the typing alone, as Escape does, whatever the
    // history holds: the second rectangle's offset 0.3 entered, the first rectangle selected and
    // 0.6 typed into its offset: Ctrl+Z leaves both offsets as they were and the box showing the
    // first rectangle's, the focus in it; a second Ctrl+Z, nothing typed, undoes the 0.3.
    void ctrlZInABoxTakesBackTheTypingAlone()
    {
        CTypingProgram program(TwoOutsideRectangles());
        const CSharedPointerWContainer second = CutNamed(program.Document(), "Second rectangle");
        QVERIFY(!second.IsNull());
        const double firstOffset = OffsetOf(program.rectangle);
        const auto offsetBox = [&program] {
            ClickCategory(
                program.Ribbon(),
                program.Ribbon().FindCategoryByData(CCutToolPathRibbon::kCategory)->GetName());
            QLineEdit* box = VisibleBox(program.Ribbon(), RIBBON_COMMAND::kOffsetDistance);
            if (box == nullptr || !box->isEnabled()) qFatal("no Offset box to type into");
            QTest::mouseClick(box, Qt::LeftButton);
            return box;
        };
        program.ClickRow(second);
        EnterInBox(offsetBox(), QLocale().toString(0.3));
        program.frame.UpdateFromDocument();
        QCOMPARE(OffsetOf(second), 0.3);
        program.ClickRow(program.rectangle);
        QLineEdit* offset = offsetBox();
        TypeWithoutEnter(offset, QLocale().toString(0.6));
        const int steps = program.UndoCount();

        program.Press(kUndoKeys);
        QCOMPARE(OffsetOf(program.rectangle), firstOffset);
        QCOMPARE(OffsetOf(second), 0.3);
        QCOMPARE(program.UndoCount(), steps);
        QVERIFY(!program.History().CanRedo());
        QVERIFY(offset->hasFocus() && !offset->isModified());
        QCOMPARE(CTypingProgram::Shown(*offset), std::optional(firstOffset));

        program.Press(kUndoKeys);
        QCOMPARE(OffsetOf(second), 0.0);
        QCOMPARE(OffsetOf(program.rectangle), firstOffset);
        QCOMPARE(program.UndoCount(), steps - 1);
    }

    // In an editor just opened after a step of the document's, Width typed: Ctrl+Z takes the
    // typing back and asks nothing, the editor open; a second Ctrl+Z, nothing typed, asks to
    // leave the editor, as an undo past its steps does.
    void ctrlZInAnEditorJustOpenedAsksNothing()
    {
        CTypingProgram program;
        program.EditTheRectangle(true);
        QLineEdit* width = program.WidthBox();
        TypeWithoutEnter(width, QStringLiteral("9"));
        const int steps = program.UndoCount();
        {
            CDialogScript script;
            program.Press(kUndoKeys);
            QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        }
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        QCOMPARE(program.Width(), program.drawnWidth);
        QCOMPARE(program.UndoCount(), steps);
        QVERIFY(width->hasFocus() && !width->isModified());
        QCOMPARE(CTypingProgram::Shown(*width), std::optional(program.drawnWidth));
        program.PressUndoPastTheEditor();
    }

    // Undo and Redo with typing pending, on every road but Ctrl+Z in the box itself (which takes
    // back the typing alone): the typing is given up, as Escape gives it up, and the history
    // steps as it stood. Width 5.2 entered, then 5.3 typed: Undo takes the 5.2 back (and Redo
    // brings it again); after an Undo of the 5.2, 5.3 typed: Redo brings the 5.2 back and leaves
    // nothing more to redo.
    void theHistoryGivesPendingTypingUp_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("undo");
        for (const bool undo : {true, false}) {
            const char* step = undo ? "Undo" : "Redo";
            QTest::addRow("%s: the quick access bar's button", step)
                << static_cast<int>(EHistoryRoad::QuickAccessButton) << undo;
            QTest::addRow("%s: the first line of the quick access bar's list", step)
                << static_cast<int>(EHistoryRoad::QuickAccessList) << undo;
            QTest::addRow("%s: the key tip of the quick access bar's button", step)
                << static_cast<int>(EHistoryRoad::KeyTip) << undo;
            QTest::addRow("%s: Ctrl+%s in the next control, just after Tab left the box", step,
                          undo ? "Z" : "Y")
                << static_cast<int>(EHistoryRoad::KeysJustAfterTab) << undo;
        }
        QTest::addRow("Redo: Ctrl+Y") << static_cast<int>(EHistoryRoad::Keys) << false;
        QTest::addRow("Redo: Ctrl+Shift+Z")
            << static_cast<int>(EHistoryRoad::PlatformRedoKeys) << false;
    }
    void theHistoryGivesPendingTypingUp()
    {
        QFETCH(int, road);
        QFETCH(bool, undo);
        CTypingProgram program;
        program.EditTheRectangle();
        QLineEdit* width = program.WidthBox();
        EnterInBox(width, QLocale().toString(5.2));
        program.frame.UpdateFromDocument();
        QCOMPARE(program.Width(), 5.2);
        if (!undo) {
            program.Press(kUndoKeys);
            QCOMPARE(program.Width(), program.drawnWidth);
            QVERIFY(program.History().CanRedo());
        }
        const int steps = program.UndoCount();
        TypeWithoutEnter(width, QLocale().toString(5.3));
        CDialogScript script;
        switch (static_cast<EHistoryRoad>(road)) {
        case EHistoryRoad::Keys:
            program.Press(undo ? kUndoKeys : kRedoKeys);
            break;
        case EHistoryRoad::PlatformRedoKeys:
            program.Press(kPlatformRedoKeys);
            break;
        case EHistoryRoad::QuickAccessButton: {
            CRibbonUndoButton* button = program.Ribbon().GetUndoButton(undo);
            QVERIFY(button != nullptr && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
            RunSentCommands();
            program.frame.UpdateFromDocument();
            break;
        }
        case EHistoryRoad::QuickAccessList: {
            CRibbonUndoButton* button = program.Ribbon().GetUndoButton(undo);
            QVERIFY(button != nullptr && button->isEnabled());
            InDropDown(*button, [](QMenu& menu) {
                auto* list = menu.findChild<QListWidget*>();
                QVERIFY(list != nullptr && list->count() >= 1);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(0)).center());
            });
            RunSentCommands();
            program.frame.UpdateFromDocument();
            break;
        }
        case EHistoryRoad::KeyTip: {
            QTest::keyClick(width, Qt::Key_Alt);
            const QString tip =
                program.Ribbon().GetKeyTips().GetTipOf(program.Ribbon().GetUndoButton(undo));
            QVERIFY2(!tip.isEmpty(),
                     qPrintable(program.Ribbon().GetKeyTips().GetShownTips().join(',')));
            QTest::keyClicks(width, tip.toLower());
            RunSentCommands();
            program.frame.UpdateFromDocument();
            break;
        }
        case EHistoryRoad::KeysJustAfterTab:
            // The keys come in one burst: the box's entry, sent once Tab has returned, has not
            // run when Ctrl+Z or Ctrl+Y arrives.
            QTest::keyClick(width, Qt::Key_Tab);
            QVERIFY(!width->hasFocus());
            program.Press(undo ? kUndoKeys : kRedoKeys);
            break;
        }
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        QVERIFY(!width->isModified());
        const double expected = undo ? program.drawnWidth : 5.2;
        QCOMPARE(program.Width(), expected);
        QCOMPARE(CTypingProgram::Shown(*width), std::optional(expected));
        QCOMPARE(program.UndoCount(), undo ? steps - 1 : steps + 1);
        QCOMPARE(program.History().CanRedo(), undo);
        if (undo) {
            // The keys go to the window again once the list's drop-down is gone.
            program.frame.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&program.frame));
            program.Press(kRedoKeys);
            QCOMPARE(program.Width(), 5.2);
        }
    }

    // The text's centre X typed and left by Tab, and in the same burst of keys Ctrl+Z in the next
    // box, before the window took up the entry the Tab sent: the typing is given up and the last
    // step undone, and the entry brings nothing back afterwards (a centre entered makes a step
    // even where the text stays, which would take the redo away).
    void typingGivenUpIsNotEnteredAfterwards()
    {
        CTypingProgram program;
        program.Send(RIBBON_COMMAND::kText);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        program.frame.UpdateFromDocument();
        QLineEdit* x = program.Box(RIBBON_COMMAND::kTextCentreX);
        QVERIFY(x != nullptr && x->isVisible());
        EnterInBox(x, QLocale().toString(2.0));
        program.frame.UpdateFromDocument();
        const int steps = program.UndoCount();
        TypeWithoutEnter(x, QLocale().toString(3.0));

        QTest::keyClick(x, Qt::Key_Tab);
        program.Press(kUndoKeys);
        QCOMPARE(program.UndoCount(), steps - 1);
        QVERIFY(program.History().CanRedo());
        program.Press(kRedoKeys);
        QCOMPARE(program.UndoCount(), steps);
        QCOMPARE(CTypingProgram::Shown(*x), std::optional(2.0));
    }

    // An offset typed for the first of two rectangles and not entered, then a press that selects
    // otherwise: the offset goes to the first rectangle, as one step, before the selection
    // changes, and never to the cut the press selects.
    void anOffsetTypedGoesToItsCut_data()
    {
        QTest::addColumn<int>("press");
        QTest::addColumn<QStringList>("selected");
        const QString first = QStringLiteral("CRectangleCut");
        const QString second = QStringLiteral("Second rectangle");
        QTest::newRow("a click on the other cut's row")
            << static_cast<int>(ESelectionPress::CutListClick) << QStringList{second};
        QTest::newRow("Ctrl+click on the other cut's row")
            << static_cast<int>(ESelectionPress::CutListCtrlClick) << QStringList{first, second};
        QTest::newRow("a click on the other cut in the view")
            << static_cast<int>(ESelectionPress::ViewClickOnTheOther) << QStringList{second};
        QTest::newRow("a click on nothing in the view")
            << static_cast<int>(ESelectionPress::ViewClickOnNothing) << QStringList{};
        // A row selected through the tree's table interface joins the rows selected.
        QTest::newRow("the other cut's row selected by assistive technology")
            << static_cast<int>(ESelectionPress::AssistiveRowSelection)
            << QStringList{first, second};
    }
    void anOffsetTypedGoesToItsCut()
    {
        QFETCH(int, press);
        QFETCH(QStringList, selected);
        CTypingProgram program(TwoOutsideRectangles());
        const CSharedPointerWContainer second = CutNamed(program.Document(), "Second rectangle");
        QVERIFY(!second.IsNull());
        program.ClickRow(program.rectangle);
        QCOMPARE(program.Document().GetSelectedCuts(), CCutArray{program.rectangle});
        ClickCategory(
            program.Ribbon(),
            program.Ribbon().FindCategoryByData(CCutToolPathRibbon::kCategory)->GetName());
        QLineEdit* offset = VisibleBox(program.Ribbon(), RIBBON_COMMAND::kOffsetDistance);
        QVERIFY(offset != nullptr && offset->isEnabled());
        QTest::mouseClick(offset, Qt::LeftButton);
        TypeWithoutEnter(offset, QLocale().toString(0.5));
        const int steps = program.UndoCount();

        switch (static_cast<ESelectionPress>(press)) {
        case ESelectionPress::CutListClick:
            program.ClickRow(second);
            break;
        case ESelectionPress::CutListCtrlClick:
            program.ClickRow(second, Qt::ControlModifier);
            break;
        case ESelectionPress::ViewClickOnTheOther:
            program.Click(program.At(second->GetCut()->GetAxisAlignedRect().GetCenter()));
            break;
        case ESelectionPress::ViewClickOnNothing:
            program.Click(program.At({5.5, -4.5}));
            break;
        case ESelectionPress::AssistiveRowSelection: {
            QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&program.CutList());
            QVERIFY(tree != nullptr && tree->tableInterface() != nullptr);
            QVERIFY(tree->tableInterface()->selectRow(program.AccessibleRowOf(second)));
            break;
        }
        }
        RunSentCommands();
        program.frame.UpdateFromDocument();

        QCOMPARE(OffsetOf(program.rectangle), 0.5);
        QCOMPARE(OffsetOf(second), 0.0);
        QCOMPARE(program.UndoCount(), steps + 1);
        QStringList names;
        for (const CSharedPointerWContainer& cut : program.Document().GetSelectedCuts())
            names.append(QString::fromStdString(cut->GetCut()->GetName(false)));
        names.sort();
        QCOMPARE(names, selected);
        // The box shows the offset of what is selected now, nothing typed in it.
        QVERIFY(!offset->isModified());
        if (selected == QStringList{QStringLiteral("Second rectangle")})
            QCOMPARE(CTypingProgram::Shown(*offset), std::optional(0.0));
    }

    // A value typed for a tool whose frame a handle drags (the Size tool's Width, the Rotate
    // tool's angle), then at once a drag of the handle the screen shows: the value is applied,
    // one step, and the drag goes on from the handle pressed, a second step; Ctrl+Z takes the
    // drag back to the typed value. The same drag with nothing typed makes one step. The drag's
    // events come in one burst, or one by one: the box's entry, which the press sent as it took
    // the focus, then reaches the window while the handle is held, the value long applied.
    void aDragAfterTypingGoesOn_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<int>("pace");
        using EPace = CViewInput::EDragPace;
        for (const EPace pace : {EPace::Burst, EPace::OneByOne}) {
            const char* events = pace == EPace::Burst ? "in one burst" : "one by one";
            for (const bool typing : {true, false}) {
                const char* before = typing ? "after typing" : "alone";
                QTest::addRow("the Size frame's right-hand handle, %s, %s", before, events)
                    << static_cast<int>(EHandleTool::Size) << typing << static_cast<int>(pace);
                QTest::addRow("the Rotate frame's corner, %s, %s", before, events)
                    << static_cast<int>(EHandleTool::Rotate) << typing << static_cast<int>(pace);
            }
        }
    }
    void aDragAfterTypingGoesOn()
    {
        QFETCH(int, tool);
        QFETCH(bool, typing);
        QFETCH(int, pace);
        const bool size = static_cast<EHandleTool>(tool) == EHandleTool::Size;
        CTypingProgram program;
        program.View().GetGrid().SetSnap(false);
        CMirvexDoc& document = program.Document();
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(program.rectangle, false, true);
        program.Send(size ? RIBBON_COMMAND::kSize : RIBBON_COMMAND::kRotate);
        program.frame.UpdateFromDocument();
        QLineEdit* box = VisibleBox(program.Ribbon(), size ? RIBBON_COMMAND::kSizeWidth
                                                           : RIBBON_COMMAND::kRotateAngle);
        QVERIFY(box != nullptr && box->isEnabled());
        const double typed = size ? 2.0 : 30.0;
        if (typing) TypeWithoutEnter(box, QLocale().toString(typed));
        const int steps = program.UndoCount();

        // The handle as the screen shows it, and a drag one unit to the right (the Size frame) or
        // a quarter turn about the frame's centre (the Rotate frame's top-right corner).
        program.Client()->repaint();
        QPoint from;
        QPoint to;
        if (size) {
            auto* editor = qobject_cast<CSizeMoveEditor*>(program.View().GetMouseEditor());
            QVERIFY(editor != nullptr);
            const CClientBox handle = editor->GetTracker().GetHandleRect(ETrackerHit::Right);
            from = {(handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2};
            to = from + program.At({1.0, 0.0}) - program.At({0.0, 0.0});
        } else {
            auto* editor = qobject_cast<CRotateEditor*>(program.View().GetMouseEditor());
            QVERIFY(editor != nullptr);
            from = editor->GetHandles()[1].center();
            const QPoint centre = editor->GetHandleBox().center();
            to = centre + QPoint(from.y() - centre.y(), centre.x() - from.x());
        }
        program.DragAtPace(from, to, static_cast<CViewInput::EDragPace>(pace));
        RunSentCommands();
        program.frame.UpdateFromDocument();

        QCOMPARE(program.UndoCount(), steps + (typing ? 2 : 1));
        const std::optional<double> dragged = CTypingProgram::Shown(*box);
        QVERIFY(dragged.has_value());
        if (size) {
            // One unit wider than the frame the drag started from, to a handle's size (the side
            // follows the pointer, which held the handle off its edge).
            const double pixel = 1.0 / (program.At({1.0, 0.0}).x() - program.At({0.0, 0.0}).x());
            const auto* editor = qobject_cast<CSizeMoveEditor*>(program.View().GetMouseEditor());
            QVERIFY(editor != nullptr);
            const double start = typing ? typed : program.drawnWidth;
            QVERIFY2(std::abs(program.Width() - (start + 1.0)) <=
                         editor->GetTracker().GetHandleSize() * pixel,
                     qPrintable(QString::number(program.Width())));
        } else {
            QVERIFY2(std::abs(*dragged - typed) > 1.0, qPrintable(box->text()));
        }
        if (!typing) return;
        program.Press(kUndoKeys);
        QCOMPARE(CTypingProgram::Shown(*box), std::optional(typed));
    }

    // Offset Cut's Apply follows the distance as it is typed: on for a distance above 0, off for
    // text that is no number or a distance of 0; clicked with a distance typed and not entered,
    // it applies that distance. The line editor's Add follows its X and Y so too.
    void aToolsButtonFollowsTheTyping()
    {
        CTypingProgram program;
        CMirvexDoc& document = program.Document();
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(program.rectangle, false, true);
        program.Send(RIBBON_COMMAND::kOffsetCut);
        program.frame.UpdateFromDocument();
        auto* editor = qobject_cast<COffsetCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kOutside);
        QLineEdit* distance = VisibleBox(program.Ribbon(), RIBBON_COMMAND::kOffsetDistance);
        QVERIFY(distance != nullptr);
        QWidget* apply = VisibleWidget(program.Ribbon(), RIBBON_COMMAND::kOffsetApply);
        QVERIFY(apply != nullptr && !apply->isEnabled());
        for (const QString& text : {QStringLiteral("abc"), QLocale().toString(0.0)}) {
            TypeWithoutEnter(distance, text);
            QVERIFY2(!apply->isEnabled(), qPrintable(text));
        }
        TypeWithoutEnter(distance, QLocale().toString(0.5));
        QVERIFY(apply->isEnabled());
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kOffsetApply);
        QCOMPARE(editor->GetAppliedOffsets().size(), std::size_t{1});
        QCOMPARE(editor->GetDistance(), 0.5);
        QCOMPARE(CTypingProgram::Shown(*distance), std::optional(0.5));
    }

    // The rectangle's options dialog is no modal question of its own: beneath the editor's offset
    // question its Apply, pressed by assistive technology, changes nothing; once the question is
    // answered, Apply works again.
    void theOptionsDialogWaitsForAQuestion()
    {
        CTypingProgram program;
        program.EditTheRectangle();
        program.WidthBox();
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kCutDetails);
        auto* dialog = program.frame.findChild<CShapeOptionsDlg*>();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QAbstractButton* apply = nullptr;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Apply")) apply = button;
        QVERIFY(apply != nullptr);
        auto* widthField = qobject_cast<QLineEdit*>(dialog->GetField(EShapeValue::Width));
        QVERIFY(widthField != nullptr);
        TypeInto(widthField, QLocale().toString(3.0));

        CDialogScript script;
        script.Then([&](QWidget* question) {
            const auto answered = qScopeGuard([question] {
                qobject_cast<CXTaskDialog*>(question)
                    ->FindButton(CToolpathOffsetWarningDlg::kKeep)
                    ->click();
            });
            const int steps = program.UndoCount();
            QVERIFY(PressAccessibly(*apply));
            QCOMPARE(program.UndoCount(), steps);
            QCOMPARE(program.Width(), program.drawnWidth);
            QCOMPARE(QApplication::activeModalWidget(), question);
        });
        ClickCategory(program.Ribbon(), QStringLiteral("Rectangle Cut"));
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kFilled);
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Toolpath Offset Information")});
        QVERIFY(script.Unexpected().isEmpty());
        QCOMPARE(program.Width(), program.drawnWidth);
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(program.Width(), 3.0);
    }
};

QTEST_MAIN(TestTypedValues)
#include "test_typedvalues.moc"
