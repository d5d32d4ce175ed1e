// The numeric-entry dialogs' anchor: the X and Y fields show the chosen anchor of the shape's box
// in part-origin coordinates and take a new position through it; the choice is one for every
// dialog while the program runs and reloads the fields at once; Apply records one undo step,
// a field that is no number is refused with its message and records nothing, Cancel records
// nothing, and numbers are typed in the user's locale.
//
// The dialog under test is a small kind of its own over circle "B1" of the selection part
// (radius 0.5 at (0, 2)): its box is the circle's, and Apply moves the circle.
#include "commands/transformcommands.h"
#include "core/xmlmarkup.h"
#include "cuts/circlecut.h"
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"
#include "dialogscript.h"
#include "geometry/transforms.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/editors/abstractorigindlg.h"
#include "ui/editors/editors.h"
#include "ui/editors/originanchorbuttons.h"
#include "ui/views/designview.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const CCircleCut& CircleOf(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<const CCircleCut&>(*cut->GetCut());
}

// A circle's position through the anchor: the box is the circle's (half sizes the radius).
class CCircleBoxDlg final : public CAbstractOriginDlg
{
  public:
    CCircleBoxDlg(CEditors& editor, CSharedPointerWContainer cut)
        : CAbstractOriginDlg(editor, QStringLiteral("Box"), 0),
          m_cut(std::move(cut))
    {
        FinishLayout();
        RefreshFromCut();
    }

    void RefreshFromCut() override
    {
        m_centre = CircleOf(m_cut).GetCenter();
        LoadFields();
    }

  protected:
    void LoadFields() override { LoadOrigin(m_centre, Half()); }
    bool SaveFields() override
    {
        const std::optional<CDPoint2D> centre = SaveOrigin(Half());
        if (!centre) return false;
        m_centre = *centre;
        return true;
    }
    std::unique_ptr<UNDO::CCommand> MakeApplyCommand() override
    {
        const CDPoint2D& from = CircleOf(m_cut).GetCenter();
        return std::make_unique<UNDO::CTranslateCutCommand>(
            GetDocument(), CCutArray{m_cut}, CDDelta2D(m_centre.x - from.x, m_centre.y - from.y));
    }

  private:
    [[nodiscard]] CHalfSize Half() const
    {
        const double radius = CircleOf(m_cut).GetRadius();
        return CHalfSize{radius, radius};
    }

    CSharedPointerWContainer m_cut;
    CDPoint2D m_centre;
};

struct CDialogFixture : CViewedDocument
{
    CDialogFixture() : CViewedDocument(false, kSelectionPart)
    {
        circle = CutNamed(Document(), "B1");
        editor = view->GetEditorRegistry().CreateEditor(*view, circle);
        dialog = std::make_unique<CCircleBoxDlg>(*editor, circle);
        dialog->show();
    }
    ~CDialogFixture()
    {
        dialog.reset();
        if (editor != nullptr) editor->Destroy();
    }
    // The anchor point in part-origin coordinates of the circle's box.
    [[nodiscard]] CDPoint2D ShownAnchor(EOriginAnchor anchor)
    {
        const CCircleCut& shape = CircleOf(circle);
        CDPoint2D point = AnchorFromCentre(shape.GetCenter(),
                                           CHalfSize{shape.GetRadius(), shape.GetRadius()}, anchor);
        app.GetDocument().ConvertOrigin(point, true);
        return point;
    }
    static void Type(CNumberEdit& field, const QString& text)
    {
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, text);
    }
    [[nodiscard]] QAbstractButton* Button(QDialogButtonBox::StandardButton which) const
    {
        return dialog->findChild<QDialogButtonBox*>()->button(which);
    }

    CSharedPointerWContainer circle;
    CEditors* editor = nullptr;
    std::unique_ptr<CCircleBoxDlg> dialog;
};

constexpr double kShown = 0.0005;  // the fields show three decimals

}  // namespace

class TestOriginDialog : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    void anchorArithmetic()
    {
        // Each anchor of a 4 by 2 box around (10, 10): loading gives the point, saving it back
        // gives the centre again.
        const CHalfSize half{2.0, 1.0};
        const CDPoint2D centre(10.0, 10.0);
        const double expected[kOriginAnchorCount][2] = {
            {8, 11}, {10, 11}, {12, 11}, {8, 10}, {10, 10}, {12, 10}, {8, 9}, {10, 9}, {12, 9}};
        for (const EOriginAnchor anchor : kAllOriginAnchors) {
            const auto index = static_cast<size_t>(anchor);
            const CDPoint2D point = AnchorFromCentre(centre, half, anchor);
            QCOMPARE(point.x, expected[index][0]);
            QCOMPARE(point.y, expected[index][1]);
            const CDPoint2D back = CentreFromAnchor(point, half, anchor);
            QCOMPARE(back.x, centre.x);
            QCOMPARE(back.y, centre.y);
        }
    }

    // For every anchor: the fields show it; typing (0, 0) and Apply puts that anchor of the box
    // at the part origin in one undo step, and undo gives the file back byte for byte.
    void eachAnchorShowsAndPlaces_data()
    {
        QTest::addColumn<int>("anchor");
        for (const EOriginAnchor anchor : kAllOriginAnchors)
            QTest::newRow(
                qPrintable(UiString(UI_STRING::kAnchorTopLeft + static_cast<unsigned>(anchor))))
                << static_cast<int>(anchor);
    }
    void eachAnchorShowsAndPlaces()
    {
        QFETCH(int, anchor);
        const auto chosen = static_cast<EOriginAnchor>(anchor);
        CDialogFixture fixture;
        const std::string before = FileText(fixture.Document());
        QTest::mouseClick(fixture.dialog->GetAnchorButtons().GetButton(chosen), Qt::LeftButton);
        QCOMPARE(fixture.dialog->GetAnchor(), chosen);
        const CDPoint2D shown = fixture.ShownAnchor(chosen);
        QVERIFY(std::abs(*fixture.dialog->GetXField().GetValue() - shown.x) < kShown);
        QVERIFY(std::abs(*fixture.dialog->GetYField().GetValue() - shown.y) < kShown);

        CDialogFixture::Type(fixture.dialog->GetXField(), QStringLiteral("0"));
        CDialogFixture::Type(fixture.dialog->GetYField(), QStringLiteral("0"));
        const int undoSteps = fixture.Document().GetCommandManager().GetUndoCount();
        QTest::mouseClick(fixture.Button(QDialogButtonBox::Apply), Qt::LeftButton);
        QCOMPARE(fixture.Document().GetCommandManager().GetUndoCount(), undoSteps + 1);
        const CDPoint2D placed = fixture.ShownAnchor(chosen);
        QVERIFY(std::abs(placed.x) < 1e-9);
        QVERIFY(std::abs(placed.y) < 1e-9);
        QCOMPARE(CircleOf(fixture.circle).GetRadius(), 0.5);

        fixture.Document().GetCommandManager().Undo(false);
        QCOMPARE(FileText(fixture.Document()), before);
    }

    // The choice is the program's: a new dialog shows the last anchor chosen. Choosing an anchor
    // reloads the fields from the last applied shape, dropping what was typed.
    void choiceIsSharedAndReloads()
    {
        CDialogFixture fixture;
        QTest::mouseClick(fixture.dialog->GetAnchorButtons().GetButton(EOriginAnchor::BottomRight),
                          Qt::LeftButton);
        CCircleBoxDlg second(*fixture.editor, fixture.circle);
        QCOMPARE(second.GetAnchor(), EOriginAnchor::BottomRight);
        QVERIFY(second.GetAnchorButtons().GetButton(EOriginAnchor::BottomRight)->isChecked());

        CDialogFixture::Type(fixture.dialog->GetXField(), QStringLiteral("7"));
        QTest::mouseClick(fixture.dialog->GetAnchorButtons().GetButton(EOriginAnchor::TopLeft),
                          Qt::LeftButton);
        const CDPoint2D shown = fixture.ShownAnchor(EOriginAnchor::TopLeft);
        QVERIFY(std::abs(*fixture.dialog->GetXField().GetValue() - shown.x) < kShown);
    }

    // A field that is no number: "Enter a number: Y", the focus on it, nothing recorded, and OK
    // keeps the dialog open. Cancel hides it and records nothing.
    void refusalsAndCancel()
    {
        CDialogFixture fixture;
        const std::string before = FileText(fixture.Document());
        fixture.dialog->GetYField().clear();
        QString message;
        CDialogScript script;
        script.EscapeMessage(message);
        QTest::mouseClick(fixture.Button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(message, UiString(UI_STRING::kEnterANumberFor).arg(QStringLiteral("Y")));
        QVERIFY(fixture.dialog->isVisible());
        QCOMPARE(fixture.dialog->focusWidget(), &fixture.dialog->GetYField());
        QCOMPARE(fixture.Document().GetCommandManager().GetUndoCount(), 0);

        CDialogFixture::Type(fixture.dialog->GetYField(), QStringLiteral("5"));
        QTest::mouseClick(fixture.Button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(!fixture.dialog->isVisible());
        QCOMPARE(FileText(fixture.Document()), before);
    }

    // Under a comma-decimal locale the fields show and take "1,5".
    void commaDecimalLocale()
    {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            CDialogFixture fixture;
            CDialogFixture::Type(fixture.dialog->GetXField(), QStringLiteral("1,5"));
            CDialogFixture::Type(fixture.dialog->GetYField(), QStringLiteral("-2,25"));
            QTest::mouseClick(fixture.Button(QDialogButtonBox::Ok), Qt::LeftButton);
            QVERIFY(!fixture.dialog->isVisible());
            const CDPoint2D placed = fixture.ShownAnchor(fixture.dialog->GetAnchor());
            QVERIFY(std::abs(placed.x - 1.5) < 1e-9);
            QVERIFY(std::abs(placed.y + 2.25) < 1e-9);
            QVERIFY(fixture.dialog->GetXField().text().contains(QLatin1Char(',')));
        }
        QLocale::setDefault(previous);
    }
};

QTEST_MAIN(TestOriginDialog)
#include "test_origindialog.moc"
