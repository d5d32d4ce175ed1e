// The editors that place things rather than draw them, driven in the main window with real mouse
// and key events: the text editor (a new text drawn at once in the face that stands for its own,
// typed into the ribbon, its bounds measured in the font in inch and millimetre parts, its letter
// spacing dragged by the handle), the holding-tab editor (tabs put on a circle's outline by
// clicking, their positions along the outline measured, moved, built off a rectangle's corners
// and deleted from the ribbon) and the drill editor (a hole placed by a click, its centre
// measured). After each, Cancel or undo gives the file back byte for byte.
//
// The part (tests/data/ui/everykind.MirvexPart) holds a circle named "CCircleCut" of radius 0.5
// at (-3.5, -0.25).
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/cutrepresentation.h"
#include "cuts/drillcut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/textcut.h"
#include "cuts/textfont.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/pointsequence.h"
#include "picturecompare.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/propertysheetwstyles.h"
#include "ui/editors/drillcuteditor.h"
#include "ui/editors/drillcutoptionpages.h"
#include "ui/editors/editors.h"
#include "ui/editors/originanchorbuttons.h"
#include "ui/editors/tabeditor.h"
#include "ui/editors/textcuteditor.h"
#include "ui/editors/textcuteditorrawdlg.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

const CDPoint2D kCircleCentre(-3.5, -0.25);
constexpr double kCircleRadius = 0.5;

// A new text cut in its editor, and the ribbon's Font box shown for it (null where missing).
struct CNewText
{
    const CTextCut* text = nullptr;
    QFontComboBox* fonts = nullptr;
};

CNewText StartANewText(CShownProgram& program)
{
    program.Send(RIBBON_COMMAND::kText);
    auto* editor = qobject_cast<CTextCutEditor*>(program.View().GetActiveEditor());
    if (editor == nullptr) return {};
    program.frame.UpdateFromDocument();
    QWidget* element = VisibleWidget(program.Ribbon(), RIBBON_COMMAND::kFont);
    if (element == nullptr) return {};
    auto* fonts = qobject_cast<QFontComboBox*>(element);
    if (fonts == nullptr) fonts = element->findChild<QFontComboBox*>();
    return {&static_cast<const CTextCut&>(*editor->GetEditedCut()->GetCut()), fonts};
}

// How a name reaches the Font box.
enum class EFontRoad
{
    // Through the editable text of its field, as assistive technology writes it.
    Written,
    // Typed, then Tab.
    TypedAndLeft,
    // Typed, Enter, then Tab.
    TypedAndEntered,
};

// The model box of a cut's outline.
CDAxisAlignedRect BoundsOf(const CBaseCut& cut)
{
    return cut.GetAxisAlignedRect();
}

// The outline of a circle as the tab editor walks it.
CDPointSequence CircleContour(const CBaseCut& circle)
{
    CCutRepresentationArray representations;
    circle.GetRepresentations(representations, EToleranceKind::Fine, false, true);
    for (const auto& representation : representations)
        if (const auto* polygons = dynamic_cast<const CCutPolygonRep*>(representation.get()))
            return polygons->Polygons.front().GetOuter();
    return {};
}

// Fills the modal sheet that the next command opens, once it is shown, and closes it with OK.
void WhenSheetOpens(const std::function<void(QWidget&)>& fill)
{
    QTimer::singleShot(0, [fill] {
        QWidget* sheet = QApplication::activeModalWidget();
        QVERIFY(sheet != nullptr && sheet->objectName() == QStringLiteral("drillOptionsSheet"));
        fill(*sheet);
        ClickOk(sheet);
    });
}

}  // namespace

class TestPlacementEditors : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // ---------------------------------------------------------------------------------------------
    // Text

    // The Text tool makes one new text; a word typed into the ribbon's text box and a size chosen
    // there lay it out in the font: capital letters stand about 0.7 em high (an em is the size in
    // points at 72 points per inch, in the part's unit) and twice the size doubles them. Cancel
    // gives the file back.
    void textTypedAndMeasured_data()
    {
        QTest::addColumn<bool>("millimetres");
        QTest::addColumn<double>("em");
        // 72 points at 100 pixels per inch of 0.01 inch each.
        QTest::newRow("inch part") << false << 0.96;
        QTest::newRow("millimetre part") << true << 0.96 * 25.4;
    }
    void textTypedAndMeasured()
    {
        QFETCH(bool, millimetres);
        QFETCH(double, em);
        CShownProgram program(FixtureText(millimetres));
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const int steps = program.UndoCount();

        program.Send(RIBBON_COMMAND::kText);
        auto* editor = qobject_cast<CTextCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        QCOMPARE(program.UndoCount(), steps + 1);
        const auto& text = static_cast<const CTextCut&>(*editor->GetEditedCut()->GetCut());
        QCOMPARE(text.GetText(), std::string("Type Text Here"));
        QCOMPARE(program.Ribbon().GetActiveCategory()->GetDataId(),
                 CTextCutEditor::kFontLayoutCategory);

        program.TypeInBox(RIBBON_COMMAND::kTextString, QStringLiteral("HIH"));
        QCOMPARE(text.GetText(), std::string("HIH"));
        QCOMPARE(program.UndoCount(), steps + 2);
        const CDAxisAlignedRect small = BoundsOf(text);
        const double height = small.GetHeight();
        QVERIFY2(height > 0.65 * em && height < 0.78 * em,
                 qPrintable(QString::number(height / em)));
        // The same text again is no change.
        program.TypeInBox(RIBBON_COMMAND::kTextString, QStringLiteral("HIH"));
        QCOMPARE(program.UndoCount(), steps + 2);

        program.TypeInBox(RIBBON_COMMAND::kPointSize, QStringLiteral("144"));
        QCOMPARE(text.GetSizing(), 144);
        const CDAxisAlignedRect large = BoundsOf(text);
        QVERIFY(std::abs(large.GetHeight() - 2.0 * height) < 1e-6 * em);
        // Advances are whole font units at each size, so the width doubles only nearly.
        QVERIFY(std::abs(large.GetWidth() - 2.0 * small.GetWidth()) < 0.02 * large.GetWidth());
        // Text that is no size is refused with a message that names the box, and records
        // nothing.
        QString message;
        {
            CDialogScript script;
            script.EscapeMessage(message);
            program.TypeInBox(RIBBON_COMMAND::kPointSize, QStringLiteral("big"));
            QVERIFY(script.IsDone());
        }
        QVERIFY2(message.startsWith(QStringLiteral("Enter a number: ")) &&
                     message.size() > QStringLiteral("Enter a number: ").size(),
                 qPrintable(message));
        QCOMPARE(text.GetSizing(), 144);
        QCOMPARE(program.UndoCount(), steps + 3);

        ClickElement(program.Ribbon(), RIBBON_COMMAND::kBold);
        QVERIFY(text.GetFontInfo().Bold);
        QCOMPARE(program.UndoCount(), steps + 4);

        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);
        QCOMPARE(FileText(document), before);
    }

    // A new text is drawn at once, in the face that stands for its own: its face "Arial" is not
    // installed, and fontconfig lays it in Liberation Sans (scripts/install-deps installs it).
    // The font box shows that face, one it lists; the window shows the letters before anything
    // is typed; choosing the shown face keeps the text's own face, and another picked from the
    // box lays the text in that one.
    void newTextIsDrawnAtOnceInTheFaceThatStandsForItsOwn()
    {
        CShownProgram program;
        const std::string before = FileText(program.Document());
        const QString installed =
            QString::fromStdString(FindInstalledFamily(CTextCut::DEFAULT_FACE));
        QCOMPARE(installed, QStringLiteral("Liberation Sans"));
        const QImage empty = program.ShownWindow();

        program.Send(RIBBON_COMMAND::kText);
        auto* editor = qobject_cast<CTextCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const auto& text = static_cast<const CTextCut&>(*editor->GetEditedCut()->GetCut());
        QCOMPARE(text.GetFontInfo().Face, std::string(CTextCut::DEFAULT_FACE));
        program.frame.UpdateFromDocument();
        QFontComboBox* fonts = nullptr;
        for (QWidget* element : program.Ribbon().FindElements(RIBBON_COMMAND::kFont)) {
            auto* box = qobject_cast<QFontComboBox*>(element);
            if (box == nullptr) box = element->findChild<QFontComboBox*>();
            if (box != nullptr && box->isVisible()) fonts = box;
        }
        QVERIFY(fonts != nullptr);
        QCOMPARE(fonts->currentText(), installed);
        QVERIFY(fonts->findText(installed) >= 0);

        // What the window shows where the text lies: its letters, drawn without a key pressed.
        const QImage after = program.ShownWindow();
        const CDAxisAlignedRect bounds = BoundsOf(text);
        QVERIFY(bounds.GetWidth() > 0.0);
        const QPoint corner = program.Client()->mapTo(
            &program.frame, program.At(CDPoint2D(bounds.GetEdge(CDAxisAlignedRect::EDGE_LEFT),
                                                 bounds.GetEdge(CDAxisAlignedRect::EDGE_TOP))));
        const QPoint opposite = program.Client()->mapTo(
            &program.frame, program.At(CDPoint2D(bounds.GetEdge(CDAxisAlignedRect::EDGE_RIGHT),
                                                 bounds.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM))));
        const QRect letters = QRect(corner, opposite).normalized();
        const int changed = CountDifferences(empty.copy(letters), after.copy(letters), 40);
        QVERIFY2(changed > letters.width() * letters.height() / 50,
                 qPrintable(QString("%1 pixels of %2 x %3 changed")
                                .arg(changed)
                                .arg(letters.width())
                                .arg(letters.height())));

        // The shown face chosen again keeps "Arial": nothing is recorded.
        const int steps = program.UndoCount();
        fonts->setCurrentText(installed);
        program.Send(RIBBON_COMMAND::kFont);
        QCOMPARE(text.GetFontInfo().Face, std::string(CTextCut::DEFAULT_FACE));
        QCOMPARE(program.UndoCount(), steps);

        // The face next to it picked from the box with the keyboard: the box sends its command
        // itself, and the text takes that face, one step.
        fonts->setFocus();
        QTest::keyClick(fonts,
                        fonts->currentIndex() + 1 < fonts->count() ? Qt::Key_Down : Qt::Key_Up);
        RunSentCommands();
        QVERIFY(fonts->currentText() != installed);
        QCOMPARE(QString::fromStdString(text.GetFontInfo().Face), fonts->currentText());
        QCOMPARE(program.UndoCount(), steps + 1);
        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(FileText(program.Document()), before);
    }

    // The Font box, at the width the ribbon's table gives it, is narrower than "Liberation
    // Sans": it shows the name from its first letter (its cursor at the start, the text painted
    // unscrolled) after the editor opens and after a face is chosen from its list with the keys.
    void theFontBoxShowsTheFaceFromItsFirstLetter()
    {
        CShownProgram program;
        const CNewText started = StartANewText(program);
        QVERIFY(started.text != nullptr && started.fonts != nullptr);
        const CTextCut& text = *started.text;
        QFontComboBox* fonts = started.fonts;
        const auto table = GetRibbonTable();
        const auto row = std::find_if(table.begin(), table.end(), [](const CRibbonRow& each) {
            return each.kind == ERibbonRow::FontCombo && each.id == RIBBON_COMMAND::kFont;
        });
        QVERIFY(row != table.end());
        QLineEdit* name = fonts->lineEdit();
        // Where the box paints its cursor: at the left edge when the name is shown from its start.
        const auto cursorLeft = [&] {
            static_cast<void>(fonts->grab());
            return name->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        };

        QCOMPARE(fonts->currentText(), QStringLiteral("Liberation Sans"));
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) > name->width());
        QCOMPARE(fonts->width(), row->width);
        QCOMPARE(name->cursorPosition(), 0);
        QVERIFY2(cursorLeft() < name->width() / 4, qPrintable(QString::number(cursorLeft())));

        const int steps = program.UndoCount();
        fonts->setFocus();
        QTest::keyClick(fonts, Qt::Key_Down);
        RunSentCommands();
        QCOMPARE(program.UndoCount(), steps + 1);
        QVERIFY(fonts->currentText() != QStringLiteral("Liberation Sans"));
        QCOMPARE(text.GetFontInfo().Face, fonts->currentText().toStdString());
        program.frame.UpdateFromDocument();
        QCOMPARE(fonts->width(), row->width);
        QCOMPARE(name->cursorPosition(), 0);
        QVERIFY2(cursorLeft() < name->width() / 4, qPrintable(QString::number(cursorLeft())));
        program.Send(RIBBON_COMMAND::kCancel);
    }

    // The Font box takes a face its list names, written by assistive technology (an edit of its
    // field's editable text, applied at once) or typed and then left or confirmed with Enter, as
    // one undo step; any other name is refused without a word, never joins the list, and the box
    // shows the face in force again once it is left or written from outside, and follows an undo,
    // also with the pointer resting on it.
    void theFontBoxTakesOnlyAListedFace_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("listed");
        QTest::newRow("a listed face written") << int(EFontRoad::Written) << true;
        QTest::newRow("another name written") << int(EFontRoad::Written) << false;
        QTest::newRow("a listed face typed and left") << int(EFontRoad::TypedAndLeft) << true;
        QTest::newRow("another name typed and left") << int(EFontRoad::TypedAndLeft) << false;
        QTest::newRow("a listed face typed and entered") << int(EFontRoad::TypedAndEntered) << true;
        QTest::newRow("another name typed and entered") << int(EFontRoad::TypedAndEntered) << false;
    }
    void theFontBoxTakesOnlyAListedFace()
    {
        QFETCH(int, road);
        QFETCH(bool, listed);
        CShownProgram program;
        const CNewText started = StartANewText(program);
        QVERIFY(started.text != nullptr && started.fonts != nullptr);
        const CTextCut& text = *started.text;
        QFontComboBox* fonts = started.fonts;
        QLineEdit* field = fonts->lineEdit();
        const QString inForce = field->text();
        QCOMPARE(inForce, QStringLiteral("Liberation Sans"));
        // The pointer rests on the box all along: it shows what is in force all the same.
        QTest::mouseMove(field);
        QVERIFY(field->underMouse());
        const QString other = fonts->itemText(fonts->itemText(0) != inForce ? 0 : 1);
        const QString name = listed ? other : QStringLiteral("No Such Face");
        const int steps = program.UndoCount();
        const int items = fonts->count();

        CDialogScript noMessage;
        if (static_cast<EFontRoad>(road) == EFontRoad::Written) {
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(field);
            QVERIFY(box != nullptr && box->editableTextInterface() != nullptr);
            box->editableTextInterface()->replaceText(0, static_cast<int>(inForce.size()), name);
        } else {
            TypeInto(field, name);
            if (static_cast<EFontRoad>(road) == EFontRoad::TypedAndEntered) {
                QTest::keyClick(field, Qt::Key_Return);
                RunSentCommands();
            }
            QTest::keyClick(field, Qt::Key_Tab);
            QVERIFY(!field->hasFocus());
        }
        RunSentCommands();
        QVERIFY2(noMessage.Titles().isEmpty() && noMessage.Unexpected().isEmpty(),
                 qPrintable(noMessage.Unexpected().join(QLatin1Char(','))));
        QCOMPARE(QString::fromStdString(text.GetFontInfo().Face),
                 listed ? other : QString::fromLatin1(CTextCut::DEFAULT_FACE));
        QCOMPARE(program.UndoCount(), steps + (listed ? 1 : 0));
        QCOMPARE(field->text(), listed ? other : inForce);
        QCOMPARE(fonts->count(), items);
        if (listed) {
            // The box holds nothing of the user's any more: an undo shows the face it gives back.
            program.Send(RIBBON_COMMAND::kUndo);
            QCOMPARE(field->text(), inForce);
        }
        program.Send(RIBBON_COMMAND::kCancel);
    }

    // The centre boxes take numbers in the user's locale (the part's origin is its centre here).
    void textCentreTypedUnderCommaLocale()
    {
        const CScopedUserLocale german{QLocale(QLocale::German, QLocale::Germany)};
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        program.Send(RIBBON_COMMAND::kText);
        auto* editor = qobject_cast<CTextCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const auto& text = static_cast<const CTextCut&>(*editor->GetEditedCut()->GetCut());
        program.TypeInBox(RIBBON_COMMAND::kTextCentreY, QStringLiteral("-1,5"));
        program.TypeInBox(RIBBON_COMMAND::kTextCentreX, QStringLiteral("2,25"));
        CDPoint2D expected(2.25, -1.5);
        document.ConvertOrigin(expected, false);
        QVERIFY(text.GetOriginPoint().IsNear(expected, 1e-9));
        program.Send(RIBBON_COMMAND::kDone);
        program.Send(RIBBON_COMMAND::kUndo);
        program.Send(RIBBON_COMMAND::kUndo);
        program.Send(RIBBON_COMMAND::kUndo);
        QCOMPARE(FileText(document), before);
    }

    // The text's centre and the tabs' length typed as the user writes them, under English and
    // German: a box shows what reads back as the same number (1500 without a group separator,
    // 0.0005 with all its decimals), a new Y keeps the X the box shows, and a length of -2.5 is
    // refused with a message that names the box, recording nothing.
    void textAndTabBoxesRoundTripNumbers_data() { AddNumberRoundTripRows(); }
    void textAndTabBoxesRoundTripNumbers()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        const CScopedUserLocale user(locale);
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const QString typed = FormatUserNumber(locale, value);

        program.Send(RIBBON_COMMAND::kText);
        auto* editor = qobject_cast<CTextCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const auto& text = static_cast<const CTextCut&>(*editor->GetEditedCut()->GetCut());
        program.TypeInBox(RIBBON_COMMAND::kTextCentreX, typed);
        for (const double y : {4.0, -1.5}) {
            program.TypeInBox(RIBBON_COMMAND::kTextCentreY, FormatUserNumber(locale, y));
            CDPoint2D centre = text.GetOriginPoint();
            document.ConvertOrigin(centre, true);
            QVERIFY2(std::abs(centre.x - value) < 1e-9,
                     qPrintable(program.Box(RIBBON_COMMAND::kTextCentreX)->text()));
            QVERIFY(std::abs(centre.y - y) < 1e-9);
            const QString shownX = program.Box(RIBBON_COMMAND::kTextCentreX)->text();
            const std::optional<double> back = ReadUserNumber(locale, shownX);
            QVERIFY2(back && std::abs(*back - value) < 1e-9, qPrintable(shownX));
        }
        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);

        const CSharedPointerWContainer circle = CutNamed(document, "CCircleCut");
        document.SetSelectMode(true);
        document.SelectCut(circle, true, true);
        program.frame.UpdateFromDocument();
        ClickCategory(program.Ribbon(), QStringLiteral("ToolPath"));
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kConfigureTabs);
        QVERIFY(qobject_cast<CTabEditor*>(program.View().GetActiveEditor()) != nullptr);
        program.frame.UpdateFromDocument();
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kUseTabs);
        const CToolPathTabHolders& tabs = circle->GetCut()->GetToolPathConfig().GetTabHolders();
        const double length = tabs.GetLength();
        const int steps = program.UndoCount();
        QString message;
        CDialogScript script;
        if (value < 0) script.EscapeMessage(message);
        program.TypeInBox(RIBBON_COMMAND::kTabLength, typed);
        QVERIFY(script.Unexpected().isEmpty());
        if (value < 0) {
            QCOMPARE(message, UiString(UI_STRING::kEnterAPositiveNumberFor).arg("Length"));
            QCOMPARE(tabs.GetLength(), length);
            QCOMPARE(program.UndoCount(), steps);
        } else {
            // A tab is never shorter than the least length a tab may have (the part is in inches).
            const double expected = std::max(value, CToolPathTabHolders::MIN_LENGTH_INCHES);
            const int recorded = steps + (expected != length ? 1 : 0);
            QCOMPARE(tabs.GetLength(), expected);
            QCOMPARE(program.UndoCount(), recorded);
            // Enter on what the box shows is the same length: nothing more is recorded.
            const QString shown = program.Box(RIBBON_COMMAND::kTabLength)->text();
            QCOMPARE(ReadUserNumber(locale, shown), std::optional(expected));
            program.TypeInBox(RIBBON_COMMAND::kTabLength, shown);
            QCOMPARE(program.UndoCount(), recorded);
        }
        program.Send(RIBBON_COMMAND::kCancel);
    }

    // "Details" opens the Text Options dialog of the edited text; its OK changes the text as one
    // undo step, and undo gives the file back.
    void detailsOpenTheTextOptions()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        program.Send(RIBBON_COMMAND::kText);
        auto* editor = qobject_cast<CTextCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const auto& text = static_cast<const CTextCut&>(*editor->GetEditedCut()->GetCut());
        program.Send(RIBBON_COMMAND::kCutDetails);
        auto* dialog = program.View().findChild<CTextCutEditorRawDlg*>();
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        QLineEdit* textField = nullptr;
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
            if (field->accessibleName() == UiString(UI_STRING::kText)) textField = field;
        QVERIFY(textField != nullptr);
        TypeInto(textField, QStringLiteral("MIRVEX"));
        const int steps = program.UndoCount();
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(QString::fromStdString(text.GetText()), QStringLiteral("MIRVEX"));
        QCOMPARE(program.UndoCount(), steps + 1);
        program.Send(RIBBON_COMMAND::kDone);
        for (int step = program.UndoCount(); step > 0; --step)
            program.Send(RIBBON_COMMAND::kUndo);
        QCOMPARE(FileText(document), before);
    }

    // "Vertical" stacks the letters in a column; "Path" and a click in Pick mode on the circle lay
    // them along its outline: every letter's box then lies within an em of the circle. Undo of
    // the steps gives the file back.
    void textLaidVerticallyAndAlongAPath()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        program.Send(RIBBON_COMMAND::kText);
        auto* editor = qobject_cast<CTextCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const auto& text = static_cast<const CTextCut&>(*editor->GetEditedCut()->GetCut());
        program.TypeInBox(RIBBON_COMMAND::kTextString, QStringLiteral("HHHH"));
        const CDAxisAlignedRect flat = BoundsOf(text);
        QVERIFY(flat.GetWidth() > flat.GetHeight());

        ClickElement(program.Ribbon(), RIBBON_COMMAND::kTextVertical);
        QCOMPARE(text.GetCurveType(), CTextCut::CURVATURE_VERTICAL);
        const CDAxisAlignedRect column = BoundsOf(text);
        QVERIFY(column.GetHeight() > 3.0 * column.GetWidth());

        ClickElement(program.Ribbon(), RIBBON_COMMAND::kTextOnPath);
        program.frame.UpdateFromDocument();
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kTextPickPath);
        QCOMPARE(editor->GetMode(), RIBBON_COMMAND::kTextPickPath);
        const CSharedPointerWContainer circle = CutNamed(document, "CCircleCut");
        QTest::mouseClick(program.Client(), Qt::LeftButton, {},
                          program.At({kCircleCentre.x + kCircleRadius, kCircleCentre.y}));
        QVERIFY(text.GetPathCut() == circle);
        // The letters (0.96 inch em) stand on the circle: their box reaches no farther from the
        // centre than the radius and an em.
        const CDAxisAlignedRect along = BoundsOf(text);
        const double reach = kCircleRadius + 0.96;
        CDPoint2D upperLeft;
        CDPoint2D lowerRight;
        along.GetCorners(upperLeft, lowerRight);
        for (const CDPoint2D& corner : {upperLeft, lowerRight})
            QVERIFY(corner.GetDistance(kCircleCentre) < reach * std::sqrt(2.0));
        QVERIFY(along.GetWidth() < 2.0 * reach && along.GetHeight() < 2.0 * reach);

        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(FileText(document), before);
    }

    // The spacing handle sits beside the last letter; dragging it to the right widens every gap
    // by the same amount, so the text grows by the drag; Escape during a drag puts it back, and
    // undo gives the file back.
    void spacingDraggedByTheHandle()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        program.Send(RIBBON_COMMAND::kText);
        auto* editor = qobject_cast<CTextCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        program.TypeInBox(RIBBON_COMMAND::kTextString, QStringLiteral("HIH"));
        program.Send(RIBBON_COMMAND::kDone);
        const std::string before = FileText(document);
        const CSharedPointerWContainer cut = FirstCut(document, CTextCut::CLASS_NAME);
        const auto& text = static_cast<const CTextCut&>(*cut->GetCut());

        document.SetSelectMode(true);
        document.SelectCut(cut, true, true);
        program.Send(RIBBON_COMMAND::kEdit);
        editor = qobject_cast<CTextCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        program.Send(RIBBON_COMMAND::kTextSpacing);
        QCOMPARE(editor->GetMode(), RIBBON_COMMAND::kTextSpacing);
        program.Client()->repaint();
        const QPoint handle = editor->GetActiveHandleRect().center();
        QVERIFY(!editor->GetActiveHandleRect().isEmpty());
        const double width = BoundsOf(text).GetWidth();
        const CDPoint2D grab = program.View().ScreenToModel(handle, false);
        const CDPoint2D drop = program.View().ScreenToModel(handle + QPoint(60, 0), false);
        const int steps = program.UndoCount();

        // Escape in the middle of a drag: nothing changes.
        QTest::mousePress(program.Client(), Qt::LeftButton, {}, handle);
        QTest::mouseMove(program.Client(), handle + QPoint(30, 0));
        QVERIFY(text.GetSpacing() > 0.0);
        QTest::keyClick(program.Client(), Qt::Key_Escape);
        QCOMPARE(text.GetSpacing(), 0.0);
        QTest::mouseRelease(program.Client(), Qt::LeftButton, {}, handle + QPoint(30, 0));
        QCOMPARE(program.UndoCount(), steps);

        program.Drag(handle, handle + QPoint(60, 0));
        QCOMPARE(program.UndoCount(), steps + 1);
        const double dragged = drop.x - grab.x;
        QVERIFY(std::abs(text.GetSpacing() - dragged / 2.0) < 1e-9);
        QVERIFY(std::abs(BoundsOf(text).GetWidth() - (width + dragged)) < 1e-6);

        program.Send(RIBBON_COMMAND::kDone);
        program.Send(RIBBON_COMMAND::kUndo);
        QCOMPARE(FileText(document), before);
    }

    // ---------------------------------------------------------------------------------------------
    // Holding tabs

    // Setup in the circle's ToolPath category opens the tab editor; with tabs turned on, a click
    // on the outline puts a tab exactly where the pointer met the outline, at that share of the
    // outline's length; dragging the tab moves it along the outline (unless Escape drops the
    // drag); Build spreads four tabs and Delete Selected removes one. Cancel gives the file back.
    void tabsPlacedByClicking()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const CSharedPointerWContainer circle = CutNamed(document, "CCircleCut");
        QVERIFY(!circle.IsNull());
        document.SetSelectMode(true);
        document.SelectCut(circle, true, true);
        program.Send(RIBBON_COMMAND::kEdit);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        program.frame.UpdateFromDocument();
        ClickCategory(program.Ribbon(), QStringLiteral("ToolPath"));
        ClickElement(program.Ribbon(), 32978);
        auto* tabs = qobject_cast<CTabEditor*>(program.View().GetActiveEditor()->GetChildEditor());
        QVERIFY(tabs != nullptr);
        QCOMPARE(program.Ribbon().GetActiveCategory()->GetDataId(), CTabEditor::kTabsCategory);
        program.frame.UpdateFromDocument();
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kUseTabs);
        QVERIFY(circle->GetCut()->GetToolPathConfig().GetUseTabs());
        QVERIFY(circle->GetCut()->GetToolPathConfig().GetTabHolders().IsEmpty());

        const CDPointSequence contour = CircleContour(*circle->GetCut());
        const double length = contour.GetLength();
        const double pixel = program.View().ScreenToModel(QPoint(1, 0), false).x -
                             program.View().ScreenToModel(QPoint(0, 0), false).x;
        struct CClick
        {
            const char* name;
            double angle;  // where on the circle, radians
        };
        const CClick clicks[] = {{"north-east", 0.7}, {"south-west", 3.9}};
        for (const CClick& click : clicks) {
            // Three pixels off the outline, outward.
            const CDPoint2D onCircle(kCircleCentre.x + kCircleRadius * std::cos(click.angle),
                                     kCircleCentre.y + kCircleRadius * std::sin(click.angle));
            const QPoint at =
                program.At(onCircle) + QPoint(int(std::lround(3 * std::cos(click.angle))),
                                              -int(std::lround(3 * std::sin(click.angle))));
            QTest::mouseClick(program.Client(), Qt::LeftButton, {}, at);
            const CDPoint2D model = program.View().ScreenToModel(at, false);
            const double expected = 100.0 * contour.GetDistanceAlong(model, false) / length;
            const auto& positions =
                circle->GetCut()->GetToolPathConfig().GetTabHolders().GetPositions(0, 0);
            const auto found = std::find_if(positions.begin(), positions.end(), [&](double p) {
                return std::abs(p - expected) < 1e-9;
            });
            QVERIFY2(found != positions.end(), click.name);
            // The tab lies on the outline, where the pointer met it.
            CDPoint2D tab;
            contour.GetPointAtDistanceOrStart(length * *found / 100.0, false, tab);
            QVERIFY(std::abs(tab.GetDistance(kCircleCentre) - kCircleRadius) < 0.002);
            QVERIFY(tab.IsNear(model, 4.0 * pixel + 0.002));
        }
        QCOMPARE(circle->GetCut()->GetToolPathConfig().GetTabHolders().GetPositions(0, 0).size(),
                 std::size_t(2));
        QCOMPARE(tabs->GetSelection().tab, 1);

        // A drag of the first tab's marker dropped with Escape before the release leaves the
        // tabs as they were and records nothing.
        const CDPoint2D first = tabs->GetTabPoints()[0][0][0];
        const CDPoint2D target(kCircleCentre.x, kCircleCentre.y + kCircleRadius);
        const std::vector<double> placed =
            circle->GetCut()->GetToolPathConfig().GetTabHolders().GetPositions(0, 0);
        const int stepsBeforeDrag = program.UndoCount();
        QTest::mousePress(program.Client(), Qt::LeftButton, {}, program.At(first));
        QTest::mouseMove(program.Client(), program.At(target));
        QTest::keyClick(program.Client(), Qt::Key_Escape);
        QTest::mouseRelease(program.Client(), Qt::LeftButton, {}, program.At(target));
        QCOMPARE(circle->GetCut()->GetToolPathConfig().GetTabHolders().GetPositions(0, 0), placed);
        QCOMPARE(program.UndoCount(), stepsBeforeDrag);

        // A drag of the first tab's marker moves it (one tab is still listed per click).
        program.Drag(program.At(first), program.At(target));
        const auto& moved =
            circle->GetCut()->GetToolPathConfig().GetTabHolders().GetPositions(0, 0);
        QCOMPARE(moved.size(), std::size_t(2));
        CDPoint2D nowAt;
        contour.GetPointAtDistanceOrStart(
            length * moved[std::size_t(tabs->GetSelection().tab)] / 100.0, false, nowAt);
        QVERIFY(nowAt.IsNear(target, 0.02));

        program.frame.UpdateFromDocument();
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kTabDeleteSelected));
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kTabDeleteSelected);
        QCOMPARE(circle->GetCut()->GetToolPathConfig().GetTabHolders().GetPositions(0, 0).size(),
                 std::size_t(1));

        program.TypeInBox(RIBBON_COMMAND::kTabCount, QStringLiteral("4"));
        program.frame.UpdateFromDocument();
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kTabBuild);
        QCOMPARE(circle->GetCut()->GetToolPathConfig().GetTabHolders().GetPositions(0, 0),
                 (std::vector<double>{0.0, 25.0, 50.0, 75.0}));

        program.Send(RIBBON_COMMAND::kCancel);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        QVERIFY(!circle->GetCut()->GetToolPathConfig().GetUseTabs());
        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(FileText(document), before);
    }

    // Setup in the ToolPath category of a selected cut, with no editor open, opens the tab editor
    // over the view; Build spreads the tabs, Done keeps them, and undo gives the file back.
    void tabsSetUpFromTheSelection()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const CSharedPointerWContainer circle = CutNamed(document, "CCircleCut");
        document.SetSelectMode(true);
        document.SelectCut(circle, true, true);
        program.frame.UpdateFromDocument();
        ClickCategory(program.Ribbon(), QStringLiteral("ToolPath"));
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kConfigureTabs);
        QVERIFY(qobject_cast<CTabEditor*>(program.View().GetActiveEditor()) != nullptr);
        program.frame.UpdateFromDocument();
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kUseTabs);
        program.TypeInBox(RIBBON_COMMAND::kTabCount, QStringLiteral("3"));
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kTabBuild);
        program.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);
        QCOMPARE(circle->GetCut()->GetToolPathConfig().GetTabHolders().GetPositions(0, 0).size(),
                 std::size_t(3));
        program.Send(RIBBON_COMMAND::kUndo);
        program.Send(RIBBON_COMMAND::kUndo);
        QCOMPARE(FileText(document), before);
    }

    // Build on a rectangle (1 x 1.5 in, its outline starting at a corner) spreads four tabs that
    // all stand clear of the corners: no tab's length reaches round one, where the tool would
    // lift round the corner. The markers stand where the positions say.
    void tabsBuiltOnARectangleStandOffItsCorners()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const CSharedPointerWContainer rectangle = CutNamed(document, "CRectangleCut");
        QVERIFY(!rectangle.IsNull());
        document.SetSelectMode(true);
        document.SelectCut(rectangle, true, true);
        program.frame.UpdateFromDocument();
        ClickCategory(program.Ribbon(), QStringLiteral("ToolPath"));
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kConfigureTabs);
        auto* tabs = qobject_cast<CTabEditor*>(program.View().GetActiveEditor());
        QVERIFY(tabs != nullptr);
        program.frame.UpdateFromDocument();
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kUseTabs);
        program.TypeInBox(RIBBON_COMMAND::kTabCount, QStringLiteral("4"));
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kTabBuild);

        const CToolPathTabHolders& built = rectangle->GetCut()->GetToolPathConfig().GetTabHolders();
        QCOMPARE(built.GetPositions(0, 0).size(), std::size_t(4));
        const CDAxisAlignedRect box = BoundsOf(*rectangle->GetCut());
        const std::vector<CDPoint2D> corners{
            {box.GetEdge(CDAxisAlignedRect::EDGE_LEFT),
             box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM)},
            {box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT),
             box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM)},
            {box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT), box.GetEdge(CDAxisAlignedRect::EDGE_TOP)},
            {box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), box.GetEdge(CDAxisAlignedRect::EDGE_TOP)}};
        const std::vector<CDPoint2D>& points = tabs->GetTabPoints()[0][0];
        QCOMPARE(points.size(), std::size_t(4));
        for (const CDPoint2D& tab : points)
            for (const CDPoint2D& corner : corners)
                QVERIFY2(tab.GetDistance(corner) >= built.GetLength() / 2,
                         qPrintable(QString("a tab at %1, %2 reaches the corner %3, %4")
                                        .arg(tab.x)
                                        .arg(tab.y)
                                        .arg(corner.x)
                                        .arg(corner.y)));
        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(FileText(document), before);
    }

    // ---------------------------------------------------------------------------------------------
    // Drill holes

    // The Drill tool makes a new drill cut, not yet placed; a click puts the hole's centre where
    // the pointer is (not snapped); a second click at the same place records nothing, nor does a
    // click dropped with Escape before its release; undo takes
    // the position back, leaving the cut unplaced. Cancel gives the file back.
    void drillHolePlacedByClicking()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const int steps = program.UndoCount();
        program.Send(RIBBON_COMMAND::kDrill);
        auto* editor = qobject_cast<CDrillCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        QCOMPARE(program.UndoCount(), steps + 1);
        const auto& drill = static_cast<const CDrillCut&>(*editor->GetEditedCut()->GetCut());
        QVERIFY(!drill.IsDefined());

        const QPoint at = program.At({1.3, -0.7}) + QPoint(2, 1);
        QTest::mouseClick(program.Client(), Qt::LeftButton, {}, at);
        QCOMPARE(program.UndoCount(), steps + 2);
        CDPoint2DArray holes;
        drill.GetHolePositions(holes);
        QCOMPARE(holes.size(), std::size_t(1));
        QVERIFY(holes[0].IsNear(program.View().ScreenToModel(at, false), 1e-9));
        QTest::mouseClick(program.Client(), Qt::LeftButton, {}, at);
        QCOMPARE(program.UndoCount(), steps + 2);

        // Escape between the press and the release drops the click: the hole stays.
        QTest::mousePress(program.Client(), Qt::LeftButton, {}, at + QPoint(30, 0));
        QTest::keyClick(program.Client(), Qt::Key_Escape);
        QTest::mouseRelease(program.Client(), Qt::LeftButton, {}, at + QPoint(30, 0));
        QCOMPARE(program.UndoCount(), steps + 2);
        drill.GetHolePositions(holes);
        QVERIFY(holes[0].IsNear(program.View().ScreenToModel(at, false), 1e-9));

        // With Zoom active a click does not move the hole.
        program.Send(RIBBON_COMMAND::kZoom);
        QTest::mouseClick(program.Client(), Qt::LeftButton, {}, at + QPoint(40, 0));
        QCOMPARE(program.UndoCount(), steps + 2);
        program.Send(RIBBON_COMMAND::kDrillPosition);
        QCOMPARE(editor->GetMode(), RIBBON_COMMAND::kDrillPosition);

        document.GetCommandManager().Undo(false);
        QVERIFY(!drill.IsDefined());
        document.GetCommandManager().Redo(false);
        drill.GetHolePositions(holes);
        QVERIFY(holes[0].IsNear(program.View().ScreenToModel(at, false), 1e-9));

        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);
        QCOMPARE(FileText(document), before);
    }

    // "Use grid layout" toggled by assistive technology (which checks the button without a
    // click) takes the grid as a click does: its fields open at once, it stays chosen when the
    // user looks at another page and comes back, and OK lays the holes out as a grid.
    void gridChosenByAssistiveTechnology()
    {
        CShownProgram program;
        program.Send(RIBBON_COMMAND::kDrill);
        auto* editor = qobject_cast<CDrillCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const auto& drill = static_cast<const CDrillCut&>(*editor->GetEditedCut()->GetCut());
        QTest::mouseClick(program.Client(), Qt::LeftButton, {}, program.At({2.0, 1.0}));
        WhenSheetOpens([](QWidget& sheet) {
            ShowSheetPage(&sheet, QStringLiteral("Grid Layout"));
            auto* use = Child<QRadioButton>(&sheet, "useGrid");
            auto* columns = Child<QLineEdit>(&sheet, "columns");
            QVERIFY(!columns->isEnabled());
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(use);
            QVERIFY(face != nullptr && face->actionInterface() != nullptr);
            face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY(use->isChecked());
            QVERIFY(columns->isEnabled());
            ShowSheetPage(&sheet, QStringLiteral("Single Hole"));
            ShowSheetPage(&sheet, QStringLiteral("Grid Layout"));
            QVERIFY(use->isChecked());
            QVERIFY(columns->isEnabled());
        });
        program.Send(RIBBON_COMMAND::kDrillLayoutSettings);
        QCOMPARE(drill.GetLayoutStyle(), EDrillLayoutStyle::Grid);
    }

    // A hole laid out as a grid through the option pages, filled through their fields in the
    // user's locale: two rows of three holes, 0.5 apart in a row and 0.25 between rows, whose
    // bottom-left hole sits at the typed reference point (part-origin coordinates). Undo gives the
    // single hole back where it was.
    void gridLaidOutThroughThePages_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("point decimals") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("comma decimals") << QLocale(QLocale::German, QLocale::Germany);
    }
    void gridLaidOutThroughThePages()
    {
        QFETCH(QLocale, locale);
        const CScopedUserLocale userLocale(locale);
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        program.Send(RIBBON_COMMAND::kDrill);
        auto* editor = qobject_cast<CDrillCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const auto& drill = static_cast<const CDrillCut&>(*editor->GetEditedCut()->GetCut());
        const QPoint at = program.At({2.0, 1.0});
        QTest::mouseClick(program.Client(), Qt::LeftButton, {}, at);
        const CDPoint2D single = program.View().ScreenToModel(at, false);
        const int steps = program.UndoCount();

        const auto number = [&locale](double value) { return locale.toString(value); };
        WhenSheetOpens([&](QWidget& sheet) {
            ShowSheetPage(&sheet, QStringLiteral("Grid Layout"));
            auto* columns = Child<QLineEdit>(&sheet, "columns");
            QVERIFY(!columns->isEnabled());
            ClickIndicator(Child<QRadioButton>(&sheet, "useGrid"));
            QVERIFY(columns->isEnabled());
            TypeInto(columns, QStringLiteral("3"));
            TypeInto(Child<QLineEdit>(&sheet, "rows"), QStringLiteral("2"));
            TypeInto(Child<QLineEdit>(&sheet, "columnSpacing"), number(0.5));
            TypeInto(Child<QLineEdit>(&sheet, "rowSpacing"), number(0.25));
            TypeInto(Child<QLineEdit>(&sheet, "gridAngle"), QStringLiteral("0"));
            TypeInto(Child<QLineEdit>(&sheet, "gridX"), number(1.5));
            TypeInto(Child<QLineEdit>(&sheet, "gridY"), number(-1.25));
            QRadioButton* bottomLeft = Child<COriginAnchorButtons>(&sheet, "gridAnchors")
                                           ->GetButton(EOriginAnchor::BottomLeft);
            QTest::mouseClick(bottomLeft, Qt::LeftButton);
            QVERIFY(bottomLeft->isChecked());
        });
        program.Send(RIBBON_COMMAND::kDrillLayoutSettings);
        QCOMPARE(program.UndoCount(), steps + 1);
        QCOMPARE(drill.GetLayoutStyle(), EDrillLayoutStyle::Grid);
        CDPoint2DArray holes;
        drill.GetHolePositions(holes);
        QCOMPARE(holes.size(), std::size_t(6));
        CDPoint2D corner(1.5, -1.25);
        document.ConvertOrigin(corner, false);
        double left = holes[0].x;
        double bottom = holes[0].y;
        for (const CDPoint2D& hole : holes) {
            left = std::min(left, hole.x);
            bottom = std::min(bottom, hole.y);
        }
        QVERIFY(CDPoint2D(left, bottom).IsNear(corner, 1e-9));
        // Every hole is on the 0.5 by 0.25 lattice from that corner.
        for (const CDPoint2D& hole : holes) {
            const double column = (hole.x - left) / 0.5;
            const double row = (hole.y - bottom) / 0.25;
            QVERIFY(std::abs(column - std::round(column)) < 1e-9 && std::round(column) <= 2.0);
            QVERIFY(std::abs(row - std::round(row)) < 1e-9 && std::round(row) <= 1.0);
        }

        program.Send(RIBBON_COMMAND::kUndo);
        QCOMPARE(drill.GetLayoutStyle(), EDrillLayoutStyle::Single);
        drill.GetHolePositions(holes);
        QVERIFY(holes.size() == 1 && holes[0].IsNear(single, 1e-9));
        program.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(FileText(document), before);
    }

    // A hole clicked near the top-right corner of a 12 by 8 inch part (its origin the bottom-left
    // corner) and then laid out through the pages as three by two holes 0.5 apart: the grid page
    // shows where its grid will stand (the origin, as nothing else was typed) with the top-left
    // reference of a new grid, and the grid stands there, its lower row below the part. Make
    // ToolPath still writes the program, and its results name the drill cut as reaching beyond
    // the part.
    void gridOffThePartIsNamedWhenTheProgramIsMade()
    {
        std::string text = FixtureText(false);
        Replace(text, "<Height>10</Height>", "<Height>8</Height>");
        CShownProgram program(text);
        CMirvexDoc& document = program.Document();
        program.Send(RIBBON_COMMAND::kDrill);
        auto* editor = qobject_cast<CDrillCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const auto& drill = static_cast<const CDrillCut&>(*editor->GetEditedCut()->GetCut());
        CDPoint2D clicked(11, 7);
        document.ConvertOrigin(clicked, false);
        QTest::mouseClick(program.Client(), Qt::LeftButton, {}, program.At(clicked));
        QVERIFY(drill.IsDefined());

        WhenSheetOpens([](QWidget& sheet) {
            ShowSheetPage(&sheet, QStringLiteral("Grid Layout"));
            ClickIndicator(Child<QRadioButton>(&sheet, "useGrid"));
            const QString zero = QLocale().toString(0.0, 'f', 4);
            QCOMPARE(Child<QLineEdit>(&sheet, "gridX")->text(), zero);
            QCOMPARE(Child<QLineEdit>(&sheet, "gridY")->text(), zero);
            QVERIFY(Child<COriginAnchorButtons>(&sheet, "gridAnchors")
                        ->GetButton(EOriginAnchor::TopLeft)
                        ->isChecked());
            TypeInto(Child<QLineEdit>(&sheet, "columns"), QStringLiteral("3"));
            TypeInto(Child<QLineEdit>(&sheet, "rows"), QStringLiteral("2"));
            TypeInto(Child<QLineEdit>(&sheet, "columnSpacing"), QStringLiteral("0.5"));
            TypeInto(Child<QLineEdit>(&sheet, "rowSpacing"), QStringLiteral("0.5"));
        });
        program.Send(RIBBON_COMMAND::kDrillLayoutSettings);
        QCOMPARE(drill.GetLayoutStyle(), EDrillLayoutStyle::Grid);
        CDPoint2DArray holes;
        drill.GetHolePositions(holes);
        QCOMPARE(holes.size(), std::size_t(6));
        CDPoint2D topLeft(0, 0);
        document.ConvertOrigin(topLeft, false);
        for (const CDPoint2D& hole : holes) {
            const double column = (hole.x - topLeft.x) / 0.5;
            const double row = (topLeft.y - hole.y) / 0.5;
            QVERIFY(std::abs(column - std::round(column)) < 1e-9 && column > -0.5 && column < 2.5);
            QVERIFY(std::abs(row - std::round(row)) < 1e-9 && row > -0.5 && row < 1.5);
        }
        program.Send(RIBBON_COMMAND::kDone);

        const std::filesystem::path target = program.folder / "grid.nc";
        QString results;
        CDialogScript script;
        script
            .Then([&target](QWidget* dialog) {
                dialog->findChild<QLineEdit*>(QStringLiteral("fileName"))
                    ->setText(ToQString(target));
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            })
            .Then([&results](QWidget* dialog) {
                results = dialog->findChild<QTextBrowser*>()->toPlainText();
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
        program.Send(RIBBON_COMMAND::kMakeToolPath);
        QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(), (QStringList{QStringLiteral("ToolPath Creation"),
                                               QStringLiteral("ToolPath Information")}));
        QVERIFY(std::filesystem::exists(target));
        const QString beyond = QString::fromStdString(GetResourceString(3050)).section('%', 0, 0);
        // The drill cut's title, and under it the warning.
        const QRegularExpression named(QStringLiteral("Cut Drill\\s*\\W*") +
                                       QRegularExpression::escape(beyond));
        QVERIFY2(named.match(results).hasMatch(), qPrintable(results));
    }

    // A value of a thousand or more is shown without group separators, so the sheet opened again
    // shows what reads back as the same value.
    void largeValuesShowAsTheyReadBack()
    {
        const CScopedUserLocale userLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        CShownProgram program;
        program.Send(RIBBON_COMMAND::kDrill);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        QTest::mouseClick(program.Client(), Qt::LeftButton, {}, program.At({0.0, 0.0}));
        WhenSheetOpens([](QWidget& sheet) {
            ShowSheetPage(&sheet, QStringLiteral("Grid Layout"));
            ClickIndicator(Child<QRadioButton>(&sheet, "useGrid"));
            TypeInto(Child<QLineEdit>(&sheet, "columnSpacing"), QStringLiteral("1500"));
        });
        program.Send(RIBBON_COMMAND::kDrillLayoutSettings);
        QString shown;
        WhenSheetOpens([&shown](QWidget& sheet) {
            shown = Child<QLineEdit>(&sheet, "columnSpacing")->text();
        });
        program.Send(RIBBON_COMMAND::kDrillLayoutSettings);
        QCOMPARE(shown, QStringLiteral("1500.000"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        program.Send(RIBBON_COMMAND::kCancel);
    }

    // A pattern given a depth of its own opens its settings again with that depth shown and
    // unlocked, and keeps it through the next OK.
    void ownDepthShownWhenTheSettingsOpenAgain()
    {
        CShownProgram program(FixtureText(false));
        program.Send(RIBBON_COMMAND::kDrill);
        auto* editor = qobject_cast<CDrillCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const CBaseCut& drill = *editor->GetEditedCut()->GetCut();
        WhenSheetOpens([](QWidget& sheet) {
            ShowSheetPage(&sheet, QStringLiteral("Hole Size"));
            auto* override = Child<QCheckBox>(&sheet, "overrideDepth");
            if (!override->isChecked()) ClickIndicator(override);
            TypeInto(Child<QLineEdit>(&sheet, "finalDepth"), QLocale().toString(0.3));
        });
        program.Send(RIBBON_COMMAND::kDrillLayoutSettings);
        QVERIFY(drill.GetToolPathConfig().GetOverrideDefault());
        QCOMPARE(drill.GetToolPathConfig().GetFinishDepth(false), 0.3);

        bool overridden = false;
        bool unlocked = false;
        double shown = 0.0;
        WhenSheetOpens([&](QWidget& sheet) {
            ShowSheetPage(&sheet, QStringLiteral("Hole Size"));
            overridden = Child<QCheckBox>(&sheet, "overrideDepth")->isChecked();
            auto* finalDepth = Child<QLineEdit>(&sheet, "finalDepth");
            unlocked = finalDepth->isEnabled();
            shown = QLocale().toDouble(finalDepth->text());
        });
        program.Send(RIBBON_COMMAND::kDrillLayoutSettings);
        QVERIFY(overridden);
        QVERIFY(unlocked);
        QCOMPARE(shown, 0.3);
        QVERIFY(drill.GetToolPathConfig().GetOverrideDefault());
        QCOMPARE(drill.GetToolPathConfig().GetFinishDepth(false), 0.3);
    }

    // Radial holes lie on the typed radius around the reference point; counts, spacings and
    // diameters outside their ranges are held to them; a style chosen and then given up for
    // another leaves its values out of the cut; the Z-origin warning shows exactly when zero is
    // the part's bottom.
    void radialLayoutAndLimits_data()
    {
        QTest::addColumn<bool>("zeroAtBottom");
        QTest::newRow("zero at the top") << false;
        QTest::newRow("zero at the bottom") << true;
    }
    void radialLayoutAndLimits()
    {
        QFETCH(bool, zeroAtBottom);
        std::string text = FixtureText(false);
        if (zeroAtBottom) Replace(text, "<ZOrigin>0</ZOrigin>", "<ZOrigin>1</ZOrigin>");
        CShownProgram program(text);
        CMirvexDoc& document = program.Document();
        program.Send(RIBBON_COMMAND::kDrill);
        auto* editor = qobject_cast<CDrillCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(editor != nullptr);
        const auto& drill = static_cast<const CDrillCut&>(*editor->GetEditedCut()->GetCut());

        WhenSheetOpens([&](QWidget& sheet) {
            ShowSheetPage(&sheet, QStringLiteral("Radial Layout"));
            ClickIndicator(Child<QRadioButton>(&sheet, "useRadial"));
            TypeInto(Child<QLineEdit>(&sheet, "holes"), QStringLiteral("4"));
            TypeInto(Child<QLineEdit>(&sheet, "radius"), QStringLiteral("2.5"));
            TypeInto(Child<QLineEdit>(&sheet, "radialX"), QStringLiteral("1"));
            TypeInto(Child<QLineEdit>(&sheet, "radialY"), QStringLiteral("0"));
            auto* centre = Child<QCheckBox>(&sheet, "includeCenter");
            if (centre->isChecked()) ClickIndicator(centre);
            ShowSheetPage(&sheet, QStringLiteral("Hole Size"));
            QCOMPARE(Child<QLabel>(&sheet, "zeroWarning")->isVisibleTo(&sheet), zeroAtBottom);
            auto* finalDepth = Child<QLineEdit>(&sheet, "finalDepth");
            auto* override = Child<QCheckBox>(&sheet, "overrideDepth");
            QCOMPARE(finalDepth->isEnabled(), override->isChecked());
            ClickIndicator(Child<QRadioButton>(&sheet, "specifyDiameter"));
            TypeInto(Child<QLineEdit>(&sheet, "diameter"), QStringLiteral("6000"));
        });
        program.Send(RIBBON_COMMAND::kDrillLayoutSettings);
        QCOMPARE(drill.GetLayoutStyle(), EDrillLayoutStyle::Radial);
        QCOMPARE(drill.GetDiameter(), CDrillCutHoleDimensionPage::MAX_DIAMETER);
        CDPoint2DArray holes;
        drill.GetHolePositions(holes);
        QCOMPARE(holes.size(), std::size_t(4));
        CDPoint2D centre(1.0, 0.0);
        document.ConvertOrigin(centre, false);
        for (const CDPoint2D& hole : holes)
            QVERIFY(std::abs(hole.GetDistance(centre) - 2.5) < 1e-9);

        WhenSheetOpens([&](QWidget& sheet) {
            ShowSheetPage(&sheet, QStringLiteral("Grid Layout"));
            ClickIndicator(Child<QRadioButton>(&sheet, "useGrid"));
            TypeInto(Child<QLineEdit>(&sheet, "columns"), QStringLiteral("0"));
            TypeInto(Child<QLineEdit>(&sheet, "columnSpacing"), QStringLiteral("0"));
            ShowSheetPage(&sheet, QStringLiteral("Hole Size"));
            TypeInto(Child<QLineEdit>(&sheet, "diameter"), QStringLiteral("0"));
        });
        program.Send(RIBBON_COMMAND::kDrillLayoutSettings);
        QCOMPARE(drill.GetLayoutStyle(), EDrillLayoutStyle::Grid);
        const DrillCutData::COptions options = drill.GetOptions();
        QCOMPARE(options.Grid.GetColumnCount(), 1);
        QCOMPARE(options.Grid.GetColumnSpacing(), DrillCutData::CLayoutAbstract::MIN_LENGTH);
        QCOMPARE(options.Diameter, CDrillCutHoleDimensionPage::MIN_DIAMETER);

        // Radial chosen, then single before OK: still a grid's values stay out, the cut is single.
        WhenSheetOpens([&](QWidget& sheet) {
            ShowSheetPage(&sheet, QStringLiteral("Radial Layout"));
            ClickIndicator(Child<QRadioButton>(&sheet, "useRadial"));
            TypeInto(Child<QLineEdit>(&sheet, "radius"), QStringLiteral("7"));
            ShowSheetPage(&sheet, QStringLiteral("Single Hole"));
            ClickIndicator(Child<QRadioButton>(&sheet, "useSingle"));
        });
        program.Send(RIBBON_COMMAND::kDrillLayoutSettings);
        QCOMPARE(drill.GetLayoutStyle(), EDrillLayoutStyle::Single);
        QCOMPARE(drill.GetOptions().Radial.GetRadius(), 2.5);
    }
};

QTEST_MAIN(TestPlacementEditors)
#include "test_placementeditors.moc"
