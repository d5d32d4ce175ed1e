// A value typed into a ribbon box is never lost, in the main window with the part fixture saved to
// its file and the rectangle in its editor: whatever runs next with the box still holding the
// typing (Ctrl+S pressed in it, the window's close, Done or the quick access bar's Undo, buttons
// that take no focus), the box's value is applied first, as Enter applies it, so the file, the cut
// and the history hold what the box showed; Cancel and Ctrl+Z give the typing up instead, and once
// the value is applied Ctrl+Z and Ctrl+Y pressed in the box undo and redo the document. The
// rectangle's options dialog sends its Apply through the same gate: nothing beneath a question.
// Keys and clicks go as the platform delivers them, with the focus left in the box.
#include "cuts/parts/registerparts.h"
#include "cuts/rectanglecut.h"
#include "dialogscript.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/editors/shapeoptionsdlg.h"
#include "ui/ribbon/ribbonundobutton.h"
#include "ui/taskdialog/taskdialogconfig.h"
#include "ui/toolpathoptions/toolpathoffsetwarningdlg.h"
#include "windowtestsupport.h"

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

// The window, active, with the rectangle of the part fixture (opened from its file) in its editor.
struct CTypingProgram : CShownProgram
{
    CTypingProgram()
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
    [[nodiscard]] UNDO::CCommandManager& History() { return Document().GetCommandManager(); }

    CSharedPointerWContainer rectangle;
    double drawnWidth = 0.0;
};

// Types text into a box, replacing what it showed, and leaves the focus there: no Enter.
void TypeWithoutEnter(QLineEdit* box, const QString& text)
{
    TypeInto(box, text);
    QVERIFY(box->hasFocus() && box->isModified());
}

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

    // Width 7 typed, then the quick access bar's Undo clicked: the 7 is applied and that step is
    // undone, with no question, the editor open and the box showing the width undone to; Ctrl+Y in
    // the box brings the 7 back.
    void undoClickedAfterTyping()
    {
        CTypingProgram program;
        program.EditTheRectangle(true);
        QLineEdit* width = program.WidthBox();
        const int steps = program.UndoCount();
        TypeWithoutEnter(width, QStringLiteral("7"));
        CRibbonUndoButton* undo = program.Ribbon().GetUndoButton(true);
        QVERIFY(undo != nullptr && undo->isEnabled());
        {
            CDialogScript script;
            QTest::mouseClick(undo, Qt::LeftButton, {}, QPoint(4, undo->height() / 2));
            RunSentCommands();
            program.frame.UpdateFromDocument();
            QVERIFY2(script.Titles().isEmpty(), qPrintable(script.Titles().join(", ")));
        }
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        QCOMPARE(program.Width(), program.drawnWidth);
        QCOMPARE(CTypingProgram::Shown(*width), std::optional(program.drawnWidth));
        QCOMPARE(program.UndoCount(), steps);
        QVERIFY(width->hasFocus());
        program.Press(kRedoKeys);
        QCOMPARE(program.Width(), 7.0);
        QCOMPARE(CTypingProgram::Shown(*width), std::optional(7.0));
    }

    // Width 5 entered with Enter, the focus left in the box: Ctrl+Z undoes it, a second Ctrl+Z
    // asks to leave the editor (No keeps it), Ctrl+Y redoes the 5, each from the box. Width 8
    // typed and not entered: Ctrl+Z gives the typing up, as Escape does, and undoes nothing.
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
        {
            CDialogScript script;
            script.Click(TASK_DIALOG::IDNO);
            program.Press(kUndoKeys);
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Undo Warning")});
        }
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        // The window has the keys back once the question is gone, the focus where it was.
        program.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.frame));
        QVERIFY(width->hasFocus());
        program.Press(kRedoKeys);
        QCOMPARE(program.Width(), 5.0);
        QCOMPARE(CTypingProgram::Shown(*width), std::optional(5.0));

        const int steps = program.UndoCount();
        TypeWithoutEnter(width, QStringLiteral("8"));
        CDialogScript script;
        program.Press(kUndoKeys);
        QVERIFY(script.Titles().isEmpty());
        QCOMPARE(program.UndoCount(), steps);
        QCOMPARE(program.Width(), 5.0);
        QCOMPARE(CTypingProgram::Shown(*width), std::optional(5.0));
        QVERIFY(!width->isModified());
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
