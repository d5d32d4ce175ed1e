// "Text Options", filled through its widgets: it shows a text's settings and the chosen anchor of
// the text's box, applies every setting as one undo step (also an unchanged OK), refuses a field
// that is no number with its message and records nothing, takes numbers in the user's locale,
// and opens on a text not laid out yet with the values remembered from the last one.
//
// The text "Sign" (DejaVu Sans, 72 points) stands at (2, -2) of the selection part; the dialog's
// owner is a shape editor on circle "B1".
#include "core/xmlmarkup.h"
#include "cuts/parts/registerparts.h"
#include "cuts/textcut.h"
#include "designviewfixture.h"
#include "dialogscript.h"
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/editors/editors.h"
#include "ui/editors/originanchorbuttons.h"
#include "ui/editors/textcuteditorrawdlg.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

const CDPoint2D kTextCentre(2.0, -2.0);
constexpr double kShown = 0.0005;  // X and Y show three decimals

CSharedPointerWContainer MakeText(const std::string& text)
{
    auto made = std::make_unique<CTextCut>();
    made->SetText(text);
    made->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
    made->SetOrigin(kTextCentre);
    made->SetName("Sign");
    made->AssignNewGUID();
    return CSharedPointerWContainer(std::move(made));
}

const CTextCut& TextOf(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<const CTextCut&>(*cut->GetCut());
}

struct CTextDialogFixture : CViewedDocument
{
    explicit CTextDialogFixture(const std::string& content = "Sign")
        : CViewedDocument(false, kSelectionPart)
    {
        text = MakeText(content);
        Document().AddCut(text, -1);
        Document().SetModifiedFlag(false);
        before = FileText(Document());
        editor = view->GetEditorRegistry().CreateEditor(*view, CutNamed(Document(), "B1"));
    }
    ~CTextDialogFixture()
    {
        dialog.reset();
        if (editor != nullptr) editor->Destroy();
    }
    void OpenDialog()
    {
        dialog = std::make_unique<CTextCutEditorRawDlg>(*editor, text);
        dialog->show();
    }
    template <class TWidget>
    TWidget* Field(const char* name) const
    {
        return Child<TWidget>(dialog.get(), name);
    }
    [[nodiscard]] QAbstractButton* Button(QDialogButtonBox::StandardButton which) const
    {
        return dialog->findChild<QDialogButtonBox*>()->button(which);
    }
    void Choose(EOriginAnchor anchor) const
    {
        QTest::mouseClick(dialog->GetAnchorButtons().GetButton(anchor), Qt::LeftButton);
    }
    // The half sizes of the text's box now.
    [[nodiscard]] CHalfSize Half() const
    {
        const CDAxisAlignedRect hull = text->GetCut()->GetBoundingRect().GetAxisAlignedRect();
        return {hull.GetWidth() / 2.0, hull.GetHeight() / 2.0};
    }
    [[nodiscard]] CDPoint2D InPartOrigin(CDPoint2D model)
    {
        Document().ConvertOrigin(model, true);
        return model;
    }
    [[nodiscard]] int UndoCount() { return Document().GetCommandManager().GetUndoCount(); }

    CSharedPointerWContainer text;
    std::string before;
    CEditors* editor = nullptr;
    std::unique_ptr<CTextCutEditorRawDlg> dialog;
};

void Type(QLineEdit* field, const QString& content)
{
    QVERIFY(field != nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, content);
}

}  // namespace

class TestTextOptionsDlg : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // The fields show the text: the bottom-left anchor of its box in part-origin coordinates,
    // its face, style, size, text, orientation and angle.
    void showsTheText()
    {
        CTextDialogFixture fixture;
        fixture.OpenDialog();
        QCOMPARE(fixture.dialog->windowTitle(), QStringLiteral("Text Options"));
        fixture.Choose(EOriginAnchor::BottomLeft);
        const CHalfSize half = fixture.Half();
        QVERIFY(half.x > 0.1 && half.y > 0.1);
        const CDPoint2D anchor =
            fixture.InPartOrigin(CDPoint2D(kTextCentre.x - half.x, kTextCentre.y - half.y));
        QVERIFY(std::abs(*fixture.dialog->GetXField().GetValue() - anchor.x) < kShown);
        QVERIFY(std::abs(*fixture.dialog->GetYField().GetValue() - anchor.y) < kShown);
        QCOMPARE(fixture.Field<QFontComboBox>("font")->currentText(),
                 QStringLiteral("DejaVu Sans"));
        QVERIFY(!fixture.Field<QCheckBox>("bold")->isChecked());
        QCOMPARE(fixture.Field<QSpinBox>("size")->value(), 72);
        QCOMPARE(fixture.Field<QLineEdit>("text")->text(), QStringLiteral("Sign"));
        QCOMPARE(fixture.Field<QComboBox>("orientation")->currentText(),
                 QStringLiteral("Horizontal"));
        QCOMPARE(*fixture.Field<CNumberEdit>("angle")->GetValue(), 0.0);
    }

    // Every setting typed, ticked and chosen through the widgets, in the user's locale; Apply
    // records one step that puts the bottom-left anchor of the box where X and Y say, and undo
    // gives the file back byte for byte.
    void appliesEverySetting_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany);
    }
    void appliesEverySetting()
    {
        QFETCH(QLocale, locale);
        const CScopedUserLocale userLocale(locale);
        CTextDialogFixture fixture;
        fixture.OpenDialog();
        fixture.Choose(EOriginAnchor::BottomLeft);
        const CHalfSize half = fixture.Half();
        Type(&fixture.dialog->GetXField(), locale.toString(1.25, 'f', 2));
        Type(&fixture.dialog->GetYField(), locale.toString(-0.5, 'f', 1));
        ClickIndicator(fixture.Field<QCheckBox>("bold"));
        ClickIndicator(fixture.Field<QCheckBox>("italic"));
        QSpinBox* size = fixture.Field<QSpinBox>("size");
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("36"));
        Type(fixture.Field<QLineEdit>("text"), QStringLiteral("Door"));
        QComboBox* orientation = fixture.Field<QComboBox>("orientation");
        orientation->setFocus();
        QTest::keyClick(orientation, Qt::Key_Down);
        Type(fixture.Field<CNumberEdit>("angle"), QStringLiteral("370"));
        QTest::mouseClick(fixture.Button(QDialogButtonBox::Apply), Qt::LeftButton);

        QCOMPARE(fixture.UndoCount(), 1);
        QCOMPARE(fixture.Document().GetCommandManager().GetUndoName(0),
                 std::string("Options Sign"));
        const CTextCut& text = TextOf(fixture.text);
        QCOMPARE(text.GetText(), std::string("Door"));
        QCOMPARE(text.GetSizing(), 36);
        QCOMPARE(text.GetFontInfo(), CTextCut::CFontInfo("DejaVu Sans", true, true));
        QCOMPARE(text.GetCurveType(), CTextCut::CURVATURE_VERTICAL);
        QVERIFY(std::abs(text.GetRotation() - 10.0 * std::numbers::pi / 180.0) < 1e-6);
        // The box the anchor was read against is the one the fields showed.
        CDPoint2D placed(text.GetOriginPoint().x - half.x, text.GetOriginPoint().y - half.y);
        placed = fixture.InPartOrigin(placed);
        QVERIFY(std::abs(placed.x - 1.25) < 1e-9);
        QVERIFY(std::abs(placed.y + 0.5) < 1e-9);
        // Refreshed from the text, the angle shows normalised.
        fixture.dialog->RefreshFromCut();
        QCOMPARE(fixture.Field<CNumberEdit>("angle")->text(), locale.toString(10.0, 'f', 0));

        fixture.Document().GetCommandManager().Undo(false);
        QCOMPARE(FileText(fixture.Document()), fixture.before);
    }

    // OK without a change still records one step and hides the dialog; Cancel records nothing.
    void unchangedOkIsOneStep()
    {
        CTextDialogFixture fixture;
        fixture.OpenDialog();
        QTest::mouseClick(fixture.Button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(!fixture.dialog->isVisible());
        QCOMPARE(fixture.UndoCount(), 0);
        fixture.dialog->show();
        QTest::mouseClick(fixture.Button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(!fixture.dialog->isVisible());
        QCOMPARE(fixture.UndoCount(), 1);
        QVERIFY(fixture.Document().IsModified());
        fixture.Document().GetCommandManager().Undo(false);
        QCOMPARE(FileText(fixture.Document()), fixture.before);
    }

    // X, Y or the angle without a number: "Enter a number: " and the field's name, the focus on
    // the field, the dialog stays and nothing is recorded, also not the fields read before.
    void refusesFieldsWithoutNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("X") << QString() << QStringLiteral("X");
        QTest::newRow("angle") << QStringLiteral("angle") << QStringLiteral("Angle");
    }
    void refusesFieldsWithoutNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        CTextDialogFixture fixture;
        fixture.OpenDialog();
        Type(fixture.Field<QLineEdit>("text"), QStringLiteral("Changed"));
        CNumberEdit* refused = field.isEmpty() ? &fixture.dialog->GetXField()
                                               : fixture.Field<CNumberEdit>(qPrintable(field));
        refused->clear();
        QString message;
        CDialogScript script;
        script.EscapeMessage(message);
        QTest::mouseClick(fixture.Button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(script.IsDone());
        QCOMPARE(message, UiString(UI_STRING::kEnterANumberFor).arg(name));
        QVERIFY(fixture.dialog->isVisible());
        QCOMPARE(fixture.dialog->focusWidget(), refused);
        QCOMPARE(fixture.UndoCount(), 0);
        QCOMPARE(fixture.view->GetTextDialogValues().Options.Text, std::string("Sign"));
        QCOMPARE(FileText(fixture.Document()), fixture.before);
    }

    // A text not laid out yet shows the values remembered in this run: an empty text becomes
    // "Type Text Here" and a remembered "Path" shows as "Horizontal".
    void textNotLaidOutShowsRememberedValues()
    {
        CTextDialogFixture fixture("");
        QVERIFY(!fixture.text->GetCut()->IsDefined());
        UNDO::CTextCutOptions& remembered = fixture.view->GetTextDialogValues().Options;
        remembered.Text.clear();
        remembered.Size = 48;
        remembered.Layout = CTextCut::CURVATURE_PATH;
        fixture.OpenDialog();
        QCOMPARE(fixture.Field<QLineEdit>("text")->text(), QStringLiteral("Type Text Here"));
        QCOMPARE(fixture.Field<QSpinBox>("size")->value(), 48);
        QCOMPARE(fixture.Field<QComboBox>("orientation")->currentText(),
                 QStringLiteral("Horizontal"));
    }
};

QTEST_MAIN(TestTextOptionsDlg)
#include "test_textoptionsdlg.moc"
