// The shape editors in the main window, driven as a user drives them: each kind is drawn from the
// Shapes gallery by a drag at known view points (in inches and in millimetres, with and without
// snapping to the grid) and its geometry measured in part units; a value typed into its ribbon
// box and confirmed with Enter changes the cut by one undo step; undo gives the file back byte
// for byte. Then the rules of the boxes: a new shape defined from every box at once, the
// tolerances, the polygon's and the parallel lines' controls, the gallery's variants, and numbers
// in a comma-decimal locale. Last each kind's options dialog: placing and sizing through the
// anchor, its refusals and the locale.
#include "accessiblenames.h"
#include "core/xmlmarkup.h"
#include "cuts/circlecut.h"
#include "cuts/ellipsecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/gridoptions.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/editors/originanchorbuttons.h"
#include "ui/editors/primativecuteditor.h"
#include "ui/editors/shapecuteditors.h"
#include "ui/editors/sizemoveeditor.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/panes/modulepane.h"
#include "ui/panes/moduleview.h"
#include "ui/panes/multitreewidget.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace {

// A kind as the Shapes gallery offers it, with the box of one of its sizes.
struct CKind
{
    const char* name;
    int galleryItem;
    const char* className;
    // A circle or polygon fits the largest circle into the dragged box.
    bool round;
    int sizeBox;
    EShapeValue sizeValue;
    int configuration;
};

const CKind kKinds[] = {
    {"rectangle", 0, CRectangleCut::CLASS_NAME, false, 2763, EShapeValue::Width, 31},
    {"oval", 1, COvalCut::CLASS_NAME, false, 2768, EShapeValue::Width, 25},
    {"circle", 2, CCircleCut::CLASS_NAME, true, 2804, EShapeValue::Radius, 27},
    {"ellipse", 3, CEllipseCut::CLASS_NAME, false, 2774, EShapeValue::Height, 29},
    {"rounded rectangle", 4, CRoundedRectangleCut::CLASS_NAME, false, 2778, EShapeValue::Width, 33},
    {"polygon", 7, CRegularPolygonCut::CLASS_NAME, true, 2785, EShapeValue::Radius, 35},
    {"parallel lines", 8, CParallelLineCut::CLASS_NAME, false, 2791, EShapeValue::Height, 37},
};

const CKind& KindNamed(const QString& name)
{
    for (const CKind& kind : kKinds)
        if (name == kind.name) return kind;
    qFatal("no kind %s", qPrintable(name));
}

// The main window on a copy of the part fixture, in inches or as 300 by 250 millimetres.
struct CShapeProgram : CShownProgram
{
    explicit CShapeProgram(bool millimetres = false) : CShownProgram(FixtureText(millimetres)) {}
    [[nodiscard]] QPoint Centre() const { return Client()->rect().center(); }
    [[nodiscard]] CShapeCutEditor* Editor() const
    {
        return qobject_cast<CShapeCutEditor*>(View().GetActiveEditor());
    }
    [[nodiscard]] QComboBox* List(int id) const
    {
        for (QWidget* element : frame.GetRibbon()->FindElements(id))
            if (auto* combo = element->findChild<QComboBox*>()) return combo;
        return nullptr;
    }
    // The ribbon as the window shows it after a change.
    void Update() { frame.UpdateFromDocument(); }
    void EnterInList(int id, const QString& text)
    {
        Update();
        QComboBox* combo = List(id);
        QVERIFY2(combo != nullptr, qPrintable(QString::number(id)));
        combo->setFocus();
        combo->lineEdit()->selectAll();
        // Keys go to the combo box, as the focus widget gets them.
        QTest::keyClicks(combo, text);
        QTest::keyClick(combo, Qt::Key_Return);
        RunSentCommands();
        combo->clearFocus();
        Update();
    }
    // A new rectangle from the Shapes gallery, 2 wide and centred at part-origin (4, 3), typed
    // into its boxes.
    void TypeRectangle()
    {
        ChooseShape(0);
        TypeInBox(2762, QStringLiteral("4"));
        TypeInBox(2761, QStringLiteral("3"));
        TypeInBox(2763, QStringLiteral("2"));
    }
    [[nodiscard]] CShapeValues Values() const { return Editor()->ReadCut(); }
    [[nodiscard]] const CBaseCut& Cut() const { return *Editor()->GetEditedCut()->GetCut(); }
    // Selects the fixture's cut of that name alone and presses a command of the Edit tab.
    CSharedPointerWContainer PressOnCutNamed(const std::string& name, int command)
    {
        const CSharedPointerWContainer cut = CutNamed(Document(), name);
        if (cut.IsNull()) qFatal("no cut %s", name.c_str());
        Document().ClearSelection(true);
        Document().SelectCut(cut, false, true);
        ClickCategory(Ribbon(), QStringLiteral("Edit"));
        ClickElement(Ribbon(), command);
        return cut;
    }
    // Undo pressed on the keyboard until nothing is left to undo.
    void UndoEverything()
    {
        while (IsEnabled(RIBBON_COMMAND::kUndo))
            PressShortcut(RIBBON_COMMAND::kUndo);
    }
    // A centre in part-origin coordinates.
    [[nodiscard]] CDPoint2D InPart(CDPoint2D model)
    {
        Document().ConvertOrigin(model, true);
        return model;
    }
    // The size of one client pixel in part units.
    [[nodiscard]] double PixelSize() const
    {
        return std::abs(View().ScreenToModel({1, 0}, false).x -
                        View().ScreenToModel({0, 0}, false).x);
    }
};

// How a box is left after typing.
enum class ELeave
{
    Tab,
    Backtab,
    OtherTab,
    EscapeThenTab,
};

struct CLeaving
{
    const char* name;
    bool german;
    int box;
    // Null: nothing typed.
    const char* typed;
    ELeave leave;
    double width;
    // The box that has the focus then (0: none looked at).
    int focus;
};

// The rectangle is 2 wide. Its page holds X (2762), Y (2761), Width (2763), Height (2764).
const CLeaving kLeavings[] = {
    {"typed, Tab", false, 2763, "3", ELeave::Tab, 3.0, 2764},
    {"typed, Shift+Tab", false, 2763, "3", ELeave::Backtab, 3.0, 2761},
    {"typed, another tab shown", false, 2763, "3", ELeave::OtherTab, 3.0, 0},
    {"typed with a decimal comma, Tab", true, 2763, "2,5", ELeave::Tab, 2.5, 2764},
    {"no number, Tab", false, 2763, "abc", ELeave::Tab, 2.0, 2764},
    {"a width of 0, Tab", false, 2763, "0", ELeave::Tab, 2.0, 2764},
    {"typed, Escape, Tab", false, 2763, "3", ELeave::EscapeThenTab, 2.0, 2764},
    {"nothing typed into X, Tab", false, 2762, nullptr, ELeave::Tab, 2.0, 2761},
};

bool Near(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}

// The number a box shows (not a number: nothing).
std::optional<double> Shown(const QLineEdit* box)
{
    return ReadUserNumber(QLocale(), box->text());
}

// Whether the box shows value, to the 3 decimals a box shows at least.
bool Shows(const QLineEdit* box, double value)
{
    const std::optional<double> shown = Shown(box);
    return shown.has_value() && Near(*shown, value, 0.0005 + 1e-12);
}

// A number as a user types it, with every decimal that matters here.
QString Typed(double value)
{
    return QLocale().toString(value, 'f', 6);
}

// The sizes that leave a kind too small to be defined (the others of a kind stay 0), each typed
// into the box of its value.
struct CShrinking
{
    const char* kind;
    const char* cut;
    std::array<std::pair<EShapeValue, double>, 2> sizes;
};

// Every kind's fixture cut (named after its class) made too small: a side (or the radius) at or
// below the kind's least defining size, both sides for the frames.
const CShrinking kShrinkings[] = {
    {"rectangle",
     CRectangleCut::CLASS_NAME,
     {{{EShapeValue::Width, 0.03}, {EShapeValue::Height, 0.02}}}},
    {"oval",
     COvalCut::CLASS_NAME,
     {{{EShapeValue::Width, 0.0001}, {EShapeValue::Height, 0.00005}}}},
    {"circle", CCircleCut::CLASS_NAME, {{{EShapeValue::Radius, 0.005}, {EShapeValue::Count, 0}}}},
    {"ellipse",
     CEllipseCut::CLASS_NAME,
     {{{EShapeValue::Width, 0.03}, {EShapeValue::Height, 0.02}}}},
    {"rounded rectangle",
     CRoundedRectangleCut::CLASS_NAME,
     {{{EShapeValue::Width, 0.03}, {EShapeValue::Height, 0.02}}}},
    {"polygon",
     CRegularPolygonCut::CLASS_NAME,
     {{{EShapeValue::Radius, 0.01}, {EShapeValue::Count, 0}}}},
    {"parallel lines",
     CParallelLineCut::CLASS_NAME,
     {{{EShapeValue::Width, 0.03}, {EShapeValue::Height, 0.02}}}},
};

// Sizes typed at the point where a kind stops being a shape (and is no longer cut), and just
// past it, with whether the Cut List then marks the cut empty.
struct CThreshold
{
    const char* name;
    const char* cut;
    std::array<std::pair<EShapeValue, double>, 2> sizes;
    bool marked;
};

const CThreshold kThresholds[] = {
    {"circle of radius 0.01",
     CCircleCut::CLASS_NAME,
     {{{EShapeValue::Radius, 0.01}, {EShapeValue::Count, 0}}},
     true},
    {"circle of radius 0.0101",
     CCircleCut::CLASS_NAME,
     {{{EShapeValue::Radius, 0.0101}, {EShapeValue::Count, 0}}},
     false},
    {"polygon of radius 0.02",
     CRegularPolygonCut::CLASS_NAME,
     {{{EShapeValue::Radius, 0.02}, {EShapeValue::Count, 0}}},
     true},
    {"polygon of radius 0.0201",
     CRegularPolygonCut::CLASS_NAME,
     {{{EShapeValue::Radius, 0.0201}, {EShapeValue::Count, 0}}},
     false},
    {"rectangle of 0.04 by 0.04",
     CRectangleCut::CLASS_NAME,
     {{{EShapeValue::Width, 0.04}, {EShapeValue::Height, 0.04}}},
     true},
    {"rectangle of 0.041 by 0.04",
     CRectangleCut::CLASS_NAME,
     {{{EShapeValue::Width, 0.041}, {EShapeValue::Height, 0.04}}},
     false},
    {"ellipse of 1 by 0.039",
     CEllipseCut::CLASS_NAME,
     {{{EShapeValue::Width, 1.0}, {EShapeValue::Height, 0.039}}},
     true},
};

// Replaces a dialog field's text, as a user does.
void Type(QWidget* field, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(field);
    QVERIFY(edit != nullptr);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void PressButton(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

}  // namespace

class TestShapeEditors : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // Each kind drawn by a drag: the press is taken as it is, the release snaps to the grid when
    // snapping is on; the shape fills the box of the two corners (a round shape the largest
    // circle in it). Then a size typed into the ribbon, and undo back to the file as it was.
    void drawEditAndUndo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("millimetres");
        QTest::addColumn<bool>("snap");
        for (const CKind& kind : kKinds)
            for (const bool millimetres : {false, true})
                for (const bool snap : {false, true})
                    QTest::addRow("%s, %s, %s", kind.name, millimetres ? "mm" : "inch",
                                  snap ? "snapped" : "free")
                        << QString::fromLatin1(kind.name) << millimetres << snap;
    }
    void drawEditAndUndo()
    {
        QFETCH(QString, kind);
        QFETCH(bool, millimetres);
        QFETCH(bool, snap);
        const CKind& shape = KindNamed(kind);
        CShapeProgram program(millimetres);
        CDesignView& view = program.View();
        CMirvexDoc& document = program.Document();
        view.GetGrid().SetGridShown(true);
        view.GetGrid().SetSnap(snap);
        const std::string before = FileText(document);

        view.OnShapes(shape.galleryItem);
        CShapeCutEditor* editor = program.Editor();
        QVERIFY(editor != nullptr);
        QCOMPARE(std::string(program.Cut().GetClassName()), std::string(shape.className));
        QCOMPARE(program.frame.GetRibbon()->GetActiveCategory()->GetDataId(),
                 shape.configuration == 37 ? 37 : shape.configuration - 1);

        // The press lies off the grid on purpose: it is taken as it is.
        const QPoint press = program.Centre() + QPoint(-61, -47);
        const QPoint release = program.Centre() + QPoint(58, 53);
        QTest::mousePress(program.Client(), Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseMove(program.Client(), release);
        QTest::mouseRelease(program.Client(), Qt::LeftButton, Qt::NoModifier, release);
        QVERIFY(program.Cut().IsDefined());

        const CDPoint2D corner1 = view.ScreenToModel(press, false);
        CDPoint2D corner2 = view.ScreenToModel(release, false);
        // Snapping works on client pixels: the corner lies within a pixel of the grid point.
        const double tolerance = snap ? program.PixelSize() : 1e-9;
        if (snap) corner2 = view.GetGrid().SnapModelPoint(corner2);
        const CShapeValues values = program.Values();
        const double width = std::abs(corner2.x - corner1.x);
        const double height = std::abs(corner2.y - corner1.y);
        QVERIFY(Near(values[EShapeValue::CentreX], (corner1.x + corner2.x) / 2, tolerance));
        QVERIFY(Near(values[EShapeValue::CentreY], (corner1.y + corner2.y) / 2, tolerance));
        if (shape.round) {
            QVERIFY(Near(values[EShapeValue::Radius], std::min(width, height) / 2, tolerance));
        } else {
            QVERIFY(Near(values[EShapeValue::Width], width, tolerance));
            QVERIFY(Near(values[EShapeValue::Height], height, tolerance));
        }
        if (shape.className == std::string(CRectangleCut::CLASS_NAME) ||
            shape.className == std::string(CCircleCut::CLASS_NAME)) {
            // The outline itself: its box is the dragged one (the circle's, the round box).
            CDPoint2D upperLeft;
            CDPoint2D lowerRight;
            program.Cut().GetAxisAlignedRect().GetCorners(upperLeft, lowerRight);
            const double side = shape.round ? std::min(width, height) : width;
            QVERIFY(Near(lowerRight.x - upperLeft.x, side, 2 * tolerance + 1e-6));
        }
        QCOMPARE(program.UndoCount(), 2);

        // A size typed into the ribbon, in the part's unit.
        const double size = millimetres ? 37.5 : 1.5;
        program.TypeInBox(shape.sizeBox, QLocale().toString(size));
        QCOMPARE(program.UndoCount(), 3);
        QCOMPARE(program.Values()[shape.sizeValue], size);
        QCOMPARE(document.GetCommandManager().GetUndoName(0),
                 "Change " + program.Cut().GetName(false));
        QCOMPARE(program.Box(shape.sizeBox)->text(), QLocale().toString(size, 'f', 3));

        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
        while (document.GetCommandManager().CanUndo())
            document.GetCommandManager().Undo(false);
        QCOMPARE(FileText(document), before);
    }

    // Escape during the layout drag drops it: the release that follows lays nothing out, records
    // nothing and opens no dialog, and the preview box goes from the screen; the next drag lays
    // the shape out.
    void escapeDropsTheLayoutDrag()
    {
        CShapeProgram program;
        program.View().GetGrid().SetSnap(false);
        program.ChooseShape(0);
        QVERIFY(program.Editor() != nullptr);
        const int undoBefore = program.UndoCount();
        const std::string created = FileText(program.Document());
        const QPoint press = program.Centre() + QPoint(-60, -40);
        const QPoint release = program.Centre() + QPoint(60, 40);
        const QImage before = program.Client()->grab().toImage();
        QTest::mousePress(program.Client(), Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseMove(program.Client(), release);
        QVERIFY(CountDifferences(before, program.Client()->grab().toImage(), 0) > 0);
        QTest::keyClick(program.Client(), Qt::Key_Escape);
        QCOMPARE(CountDifferences(before, program.Client()->grab().toImage(), 0), 0);
        QTest::mouseRelease(program.Client(), Qt::LeftButton, Qt::NoModifier, release);
        QVERIFY(!program.Cut().IsDefined());
        QCOMPARE(program.UndoCount(), undoBefore);
        QCOMPARE(FileText(program.Document()), created);
        QVERIFY(!program.Editor()->GetRawDialog()->isVisible());

        program.Drag(press, release);
        QVERIFY(program.Cut().IsDefined());
        QCOMPARE(program.UndoCount(), undoBefore + 1);
    }

    // A new shape's press is judged at its release by a distance of the editor's own, not the
    // desktop's drag distance: a release less than 5 pixels from the press across and down is a
    // click (the numeric-entry dialog, nothing recorded, wherever the pointer went in between);
    // from 5 pixels on either axis the rectangle is laid out from the press to the release, in
    // one step. The screen shows the preview box exactly where a release would lay it out.
    void aNewShapesReleaseIsAClickWithinFivePixels_data()
    {
        QTest::addColumn<QList<QPoint>>("way");
        QTest::addColumn<bool>("laysOut");
        // Whether the preview shows before the release: a box without height or width draws no
        // line.
        QTest::addColumn<bool>("boxShown");
        QTest::newRow("no move") << QList<QPoint>{{0, 0}} << false << false;
        QTest::newRow("(4, 4)") << QList<QPoint>{{4, 4}} << false << false;
        QTest::newRow("(-4, 4)") << QList<QPoint>{{-4, 4}} << false << false;
        QTest::newRow("(0, 4)") << QList<QPoint>{{0, 4}} << false << false;
        QTest::newRow("(4, -4)") << QList<QPoint>{{4, -4}} << false << false;
        QTest::newRow("out to (20, 10), back to (4, 4)")
            << QList<QPoint>{{20, 10}, {4, 4}} << false << false;
        QTest::newRow("(5, 0)") << QList<QPoint>{{5, 0}} << true << false;
        QTest::newRow("(0, -5)") << QList<QPoint>{{0, -5}} << true << false;
        QTest::newRow("(5, 5)") << QList<QPoint>{{5, 5}} << true << true;
        QTest::newRow("(-5, 5)") << QList<QPoint>{{-5, 5}} << true << true;
        QTest::newRow("(9, 9)") << QList<QPoint>{{9, 9}} << true << true;
        QTest::newRow("a pixel at a time to (5, 2)")
            << QList<QPoint>{{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}} << true << true;
    }
    void aNewShapesReleaseIsAClickWithinFivePixels()
    {
        QFETCH(QList<QPoint>, way);
        QFETCH(bool, laysOut);
        QFETCH(bool, boxShown);
        CShapeProgram program;
        CDesignView& view = program.View();
        view.GetGrid().SetSnap(false);
        program.ChooseShape(0);
        QVERIFY(program.Editor() != nullptr);
        // The rectangle takes a box 5 pixels wide and 0 high at this zoom.
        QVERIFY(5 * program.PixelSize() > 0.05);
        const std::string created = FileText(program.Document());
        const int steps = program.UndoCount();
        const QPoint press = program.Centre() + QPoint(-23, 17);
        const QImage before = program.Client()->grab().toImage();

        QTest::mousePress(program.Client(), Qt::LeftButton, Qt::NoModifier, press);
        for (const QPoint& step : way)
            QTest::mouseMove(program.Client(), press + step);
        const bool previewShown =
            CountDifferences(before, program.Client()->grab().toImage(), 0) > 0;
        QCOMPARE(previewShown, boxShown);
        const QPoint release = press + way.back();
        QTest::mouseRelease(program.Client(), Qt::LeftButton, Qt::NoModifier, release);

        QCOMPARE(program.Editor()->GetRawDialog()->isVisible(), !laysOut);
        QCOMPARE(program.Cut().IsDefined(), laysOut);
        QCOMPARE(program.UndoCount(), steps + (laysOut ? 1 : 0));
        if (!laysOut) {
            QCOMPARE(FileText(program.Document()), created);
            return;
        }
        QCOMPARE(program.Document().GetCommandManager().GetUndoName(0),
                 "Layout Cut " + program.Cut().GetName(false));
        const CDPoint2D corner1 = view.ScreenToModel(press, false);
        const CDPoint2D corner2 = view.ScreenToModel(release, false);
        const CShapeValues values = program.Values();
        QVERIFY(Near(values[EShapeValue::Width], std::abs(corner2.x - corner1.x)));
        QVERIFY(Near(values[EShapeValue::Height], std::abs(corner2.y - corner1.y)));
        QVERIFY(Near(values[EShapeValue::CentreX], (corner1.x + corner2.x) / 2));
        QVERIFY(Near(values[EShapeValue::CentreY], (corner1.y + corner2.y) / 2));
    }

    // A new shape takes its first geometry from every box at once: the boxes show the values
    // last entered for the kind (at first a centre at the part origin and the kind's sizes), and
    // undo makes the shape undefined again.
    void newShapeFromTheRibbon_data()
    {
        QTest::addColumn<QString>("kind");
        for (const CKind& kind : kKinds)
            QTest::addRow("%s", kind.name) << QString::fromLatin1(kind.name);
    }
    void newShapeFromTheRibbon()
    {
        QFETCH(QString, kind);
        const CKind& shape = KindNamed(kind);
        CShapeProgram program;
        CMirvexDoc& document = program.Document();
        program.View().OnShapes(shape.galleryItem);
        QVERIFY(program.Editor() != nullptr);
        const CShapeValues initial = program.Editor()->GetInitialValues();
        program.TypeInBox(shape.sizeBox, QStringLiteral("3"));
        QVERIFY(program.Cut().IsDefined());
        QCOMPARE(program.UndoCount(), 2);
        const CShapeValues values = program.Values();
        CDPoint2D origin(0, 0);
        document.ConvertOrigin(origin, false);
        QVERIFY(Near(values[EShapeValue::CentreX], origin.x));
        QVERIFY(Near(values[EShapeValue::CentreY], origin.y));
        QCOMPARE(values[shape.sizeValue], 3.0);
        for (const EShapeValue other : {EShapeValue::Width, EShapeValue::Height,
                                        EShapeValue::Radius, EShapeValue::CornerRadius})
            if (other != shape.sizeValue) QCOMPARE(values[other], initial[other]);

        document.GetCommandManager().Undo(false);
        QVERIFY(!program.Cut().IsDefined());
        // The next new shape of the kind offers the value entered last.
        QVERIFY(program.View().OnCmdMsg(RIBBON_COMMAND::kDone));
        program.View().OnShapes(shape.galleryItem);
        program.Update();
        QCOMPARE(program.Box(shape.sizeBox)->text(), QLocale().toString(3.0, 'f', 3));
    }

    // A shape typed too small to be defined keeps its place: the ribbon and the options dialog show
    // the centre and the sizes it keeps, and the sizes typed back make it again where it was, one
    // step each. Undo gives the file back.
    void tooSmallShapeKeepsItsPlace_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < static_cast<int>(std::size(kShrinkings)); ++row)
            QTest::addRow("%s", kShrinkings[row].kind) << row;
    }
    void tooSmallShapeKeepsItsPlace()
    {
        QFETCH(int, row);
        const CShrinking& shrinking = kShrinkings[row];
        CShapeProgram program;
        const std::string before = FileText(program.Document());
        program.PressOnCutNamed(shrinking.cut, RIBBON_COMMAND::kEdit);
        QVERIFY(program.Editor() != nullptr);
        const CShapeValues original = program.Values();
        const CDPoint2D centre =
            program.InPart({original[EShapeValue::CentreX], original[EShapeValue::CentreY]});
        const auto boxOf = [&program](EShapeValue value) {
            for (const CShapeBox& box : program.Editor()->GetKind().boxes)
                if (box.value == value) return box.id;
            return 0;
        };
        const int x = boxOf(EShapeValue::CentreX);
        const int y = boxOf(EShapeValue::CentreY);

        for (const auto& [value, size] : shrinking.sizes)
            if (value != EShapeValue::Count) program.TypeInBox(boxOf(value), Typed(size));
        QVERIFY(!program.Cut().IsDefined());
        QVERIFY(Shows(program.Box(x), centre.x));
        QVERIFY(Shows(program.Box(y), centre.y));
        for (const auto& [value, size] : shrinking.sizes)
            if (value != EShapeValue::Count) QVERIFY(Shows(program.Box(boxOf(value)), size));
        // Its options dialog shows the same: OK there leaves the shape where it is.
        const int configuration = program.Editor()->GetKind().configurationCategory;
        ClickCategory(program.Ribbon(),
                      program.Ribbon().FindCategoryByData(configuration)->GetName());
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kCutDetails);
        CShapeOptionsDlg* dialog = program.Editor()->GetRawDialog();
        QVERIFY(dialog->isVisible());
        PressButton(*dialog, QDialogButtonBox::Ok);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!program.Cut().IsDefined());
        const CShapeValues kept = program.Values();
        QVERIFY(Near(kept[EShapeValue::CentreX], original[EShapeValue::CentreX], 0.0005));
        QVERIFY(Near(kept[EShapeValue::CentreY], original[EShapeValue::CentreY], 0.0005));

        for (const auto& [value, size] : shrinking.sizes)
            if (value != EShapeValue::Count)
                program.TypeInBox(boxOf(value), Typed(original[value]));
        QVERIFY(program.Cut().IsDefined());
        const CShapeValues restored = program.Values();
        for (const EShapeValue value :
             {EShapeValue::CentreX, EShapeValue::CentreY, EShapeValue::Width, EShapeValue::Height,
              EShapeValue::Radius, EShapeValue::Rotation, EShapeValue::CornerRadius})
            QVERIFY2(Near(restored[value], original[value], 1e-6),
                     qPrintable(QString::number(static_cast<int>(value))));
        QVERIFY(Shows(program.Box(x), centre.x));

        const int category = CPrimativeCutEditor::GetCutCategory(shrinking.cut);
        ClickCategory(program.Ribbon(), program.Ribbon().FindCategoryByData(category)->GetName());
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kDone);
        program.UndoEverything();
        QCOMPARE(FileText(program.Document()), before);
    }

    // A size typed into the ribbon at the point where the kind stops being cut marks the cut
    // "(Empty)" in the Cut List at once, the same rule the tool-path generator leaves it out by; a
    // size just past it shows the plain name.
    void theCutListMarksAShapeWhereItStopsBeingCut_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < static_cast<int>(std::size(kThresholds)); ++row)
            QTest::addRow("%s", kThresholds[row].name) << row;
    }
    void theCutListMarksAShapeWhereItStopsBeingCut()
    {
        QFETCH(int, row);
        const CThreshold& threshold = kThresholds[row];
        CShapeProgram program;
        const CSharedPointerWContainer cut =
            program.PressOnCutNamed(threshold.cut, RIBBON_COMMAND::kEdit);
        QVERIFY(program.Editor() != nullptr);
        for (const auto& [value, size] : threshold.sizes) {
            if (value == EShapeValue::Count) continue;
            int box = 0;
            for (const CShapeBox& each : program.Editor()->GetKind().boxes)
                if (each.value == value) box = each.id;
            program.TypeInBox(box, Typed(size));
            QVERIFY(Shows(program.Box(box), size));
        }
        QCOMPARE(cut->GetCut()->IsTooSmallToBeShape(), threshold.marked);

        // The row of the cut as the Cut List shows it.
        CModuleView& list = *program.frame.GetCutListPane()->GetView();
        QModelIndex shown;
        for (CMultiTreeCtrl::CItem* item = list.GetTree().GetRootItem(); item != nullptr;
             item = list.GetTree().GetNextItem(item))
            if (item->GetData() != nullptr && !item->GetData()->Cut.IsNull() &&
                item->GetData()->Cut->PeekCut() == cut->PeekCut() &&
                (item->GetData()->Flags & CMultiTreeCtrl::ITEM_CUT) != 0)
                shown = list.GetTreeWidget()->IndexOf(item);
        QVERIFY(shown.isValid());
        const QString name = QString::fromLatin1(threshold.cut);
        QCOMPARE(shown.data(Qt::DisplayRole).toString(),
                 threshold.marked ? name + QStringLiteral(" (Empty)") : name);
    }

    // The Size tool on a shape it makes too small to be defined stays on it: its frame and boxes
    // stand for the place the shape keeps (the corner of the Origin list and the sizes), and the
    // width typed back gives the shape back where it was. Undo gives the file back. (An oval is
    // too small only below sizes the tool's boxes take.)
    void sizeToolOnATooSmallShape_data()
    {
        QTest::addColumn<QString>("cut");
        for (const CShrinking& shrinking : kShrinkings)
            if (shrinking.cut != std::string(COvalCut::CLASS_NAME))
                QTest::addRow("%s", shrinking.kind) << QString::fromLatin1(shrinking.cut);
    }
    void sizeToolOnATooSmallShape()
    {
        QFETCH(QString, cut);
        CShapeProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const CSharedPointerWContainer shape =
            program.PressOnCutNamed(cut.toStdString(), RIBBON_COMMAND::kSize);
        QVERIFY(qobject_cast<CSizeMoveEditor*>(program.View().GetActiveEditor()) != nullptr);
        program.Update();
        const QString x = program.Box(RIBBON_COMMAND::kSizeX)->text();
        const QString y = program.Box(RIBBON_COMMAND::kSizeY)->text();
        const CDAxisAlignedRect box = shape->GetCut()->GetAxisAlignedRect();
        const double width = box.GetWidth();

        // A two-hundredth of its width leaves every kind's sizes below what defines it.
        const double small = QLocale().toDouble(Typed(width / 200));
        program.TypeInBox(RIBBON_COMMAND::kSizeWidth, Typed(small));
        QVERIFY(!shape->GetCut()->IsDefined());
        QVERIFY(qobject_cast<CSizeMoveEditor*>(program.View().GetActiveEditor()) != nullptr);
        QCOMPARE(program.Box(RIBBON_COMMAND::kSizeX)->text(), x);
        QCOMPARE(program.Box(RIBBON_COMMAND::kSizeY)->text(), y);
        QVERIFY(Shows(program.Box(RIBBON_COMMAND::kSizeWidth), small));
        QVERIFY(Shows(program.Box(RIBBON_COMMAND::kSizeHeight), box.GetHeight() * small / width));

        program.TypeInBox(RIBBON_COMMAND::kSizeWidth, Typed(width));
        QVERIFY(shape->GetCut()->IsDefined());
        const CDAxisAlignedRect back = shape->GetCut()->GetAxisAlignedRect();
        QVERIFY(Near(back.GetCenter().x, box.GetCenter().x, 1e-6));
        QVERIFY(Near(back.GetCenter().y, box.GetCenter().y, 1e-6));
        QVERIFY(Near(back.GetWidth(), width, 1e-6));
        QVERIFY(Near(back.GetHeight(), box.GetHeight(), 1e-6));

        ClickElement(program.Ribbon(), RIBBON_COMMAND::kDone);
        program.UndoEverything();
        QCOMPARE(FileText(document), before);
    }

    // The boxes of a defined rectangle: what records a command, what does not, and what is refused
    // with a message that names the box.
    void boxRules_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("message");
        const int width = static_cast<int>(EShapeValue::Width);
        const int rotation = static_cast<int>(EShapeValue::Rotation);
        const int x = static_cast<int>(EShapeValue::CentreX);
        const QString noNumber = UiString(UI_STRING::kEnterANumberFor).arg("Width");
        const QString noSize = UiString(UI_STRING::kEnterAPositiveNumberFor).arg("Width");
        // The rectangle is 2 wide, not turned, centred at part-origin (4, 3).
        QTest::newRow("a width within 0.0005 is no change")
            << 2763 << "2.0004" << false << width << 2.0 << QString();
        QTest::newRow("a width 0.0006 away is")
            << 2763 << "2.0006" << true << width << 2.0006 << QString();
        QTest::newRow("an empty box is refused") << 2763 << "" << false << width << 2.0 << noNumber;
        QTest::newRow("text that is no number is refused")
            << 2763 << "abc" << false << width << 2.0 << noNumber;
        QTest::newRow("a group separator is no decimal point")
            << 2763 << "2,5" << false << width << 2.0 << noNumber;
        QTest::newRow("a width of 0 is refused") << 2763 << "0" << false << width << 2.0 << noSize;
        QTest::newRow("a negative width is refused")
            << 2763 << "-1" << false << width << 2.0 << noSize;
        QTest::newRow("360 degrees is no turn")
            << 2765 << "360" << false << rotation << 0.0 << QString();
        QTest::newRow("0.03 degrees is within the tolerance")
            << 2765 << "0.03" << false << rotation << 0.0 << QString();
        QTest::newRow("370 degrees is 10")
            << 2765 << "370" << true << rotation << M_PI / 18 << QString();
        QTest::newRow("the same centre again is recorded")
            << 2762 << "4" << true << x << 4.0 << QString();
    }
    void boxRules()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(bool, recorded);
        QFETCH(int, value);
        QFETCH(double, expected);
        QFETCH(QString, message);
        CShapeProgram program;
        program.TypeRectangle();
        QVERIFY(program.Cut().IsDefined());
        QVERIFY(program.ShowsInHighlight(program.Cut()));
        const int undoCount = program.UndoCount();
        QString shown;
        CDialogScript script;
        if (!message.isEmpty()) script.EscapeMessage(shown);
        program.TypeInBox(box, text);
        QCOMPARE(shown, message);
        QVERIFY(script.Unexpected().isEmpty());
        QCOMPARE(program.UndoCount(), undoCount + (recorded ? 1 : 0));
        CShapeValues values = program.Values();
        if (static_cast<EShapeValue>(value) == EShapeValue::CentreX) {
            CDPoint2D centre(values[EShapeValue::CentreX], values[EShapeValue::CentreY]);
            program.Document().ConvertOrigin(centre, true);
            values[EShapeValue::CentreX] = centre.x;
        }
        QVERIFY(Near(values[static_cast<EShapeValue>(value)], expected, 1e-6));
    }

    // A box left after typing gives its value as Enter does, by Tab, Shift+Tab or another tab of
    // the ribbon, in the user's locale, and the focus goes on to the box it was sent to; a value
    // the box refuses when left is refused without a word, and the box shows the width in force
    // again; Escape gives up what was typed; Tab through a box nobody typed into records nothing.
    void leavingABox_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < static_cast<int>(std::size(kLeavings)); ++index)
            QTest::newRow(kLeavings[index].name) << index;
    }
    void leavingABox()
    {
        QFETCH(int, index);
        const CLeaving& c = kLeavings[index];
        const QLocale locale = c.german ? QLocale(QLocale::German, QLocale::Germany)
                                        : QLocale(QLocale::English, QLocale::UnitedStates);
        const CScopedUserLocale user(locale);
        CShapeProgram program;
        program.TypeRectangle();
        QVERIFY(program.Cut().IsDefined());
        // The window takes the keyboard back from the gallery's drop-down, as the window system
        // gives it back (the offscreen platform keeps it with the hidden drop-down).
        program.frame.windowHandle()->requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), program.frame.windowHandle());
        ClickCategory(program.Ribbon(), QStringLiteral("Configuration"));
        const int undoCount = program.UndoCount();
        const QString centreX = program.Box(2762)->text();

        CDialogScript noMessage;
        QLineEdit* field = program.Box(c.box);
        if (c.typed == nullptr)
            field->setFocus(Qt::TabFocusReason);
        else
            TypeInto(field, QString::fromLatin1(c.typed));
        QVERIFY(field->hasFocus());
        if (c.leave == ELeave::EscapeThenTab) QTest::keyClick(field, Qt::Key_Escape);
        if (c.leave == ELeave::OtherTab)
            ClickCategory(program.Ribbon(), QStringLiteral("Rectangle Cut"));
        else
            QTest::keyClick(field, Qt::Key_Tab,
                            c.leave == ELeave::Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        RunSentCommands();
        QVERIFY2(noMessage.Titles().isEmpty() && noMessage.Unexpected().isEmpty(),
                 qPrintable(noMessage.Unexpected().join(QLatin1Char(','))));
        QCOMPARE(program.UndoCount(), undoCount + (c.width != 2.0 ? 1 : 0));
        QVERIFY(Near(program.Values()[EShapeValue::Width], c.width));
        if (c.focus != 0) QCOMPARE(QApplication::focusWidget(), program.Box(c.focus));
        program.Update();
        QCOMPARE(program.Box(2763)->text(), FormatUserNumber(locale, c.width, 3));
        QCOMPARE(program.Box(2762)->text(), centreX);
    }

    // Assistive technology, which has no Enter, gives the boxes of a new rectangle their values
    // through their editable-text interface: each value is applied as it is given, one undo step
    // each, and the boxes show the values in force, also after another tab was shown; a value the
    // box refuses (no number, an empty box) is refused without a word and the box shows the value
    // in force again. Done keeps the rectangle.
    void assistiveTechnologyGivesTheBoxesTheirValues()
    {
        CShapeProgram program;
        program.ChooseShape(0);
        CRibbonBar& ribbon = program.Ribbon();
        ClickCategory(ribbon, QStringLiteral("Configuration"));
        const CSharedPointerWContainer rectangle = program.Editor()->GetEditedCut();
        QVERIFY(!rectangle->GetCut()->IsDefined());
        const int undoCount = program.UndoCount();
        const auto write = [&program](int id, const auto& edit) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(program.Box(id));
            QVERIFY(face != nullptr && face->editableTextInterface() != nullptr &&
                    face->textInterface() != nullptr);
            edit(*face->editableTextInterface(), face->textInterface()->characterCount());
            RunSentCommands();
        };
        const auto replace = [&write](int id, const QString& text) {
            write(id, [&text](QAccessibleEditableTextInterface& box, int length) {
                box.replaceText(0, length, text);
            });
        };
        // X, Y, Width and Height.
        const std::pair<int, double> given[] = {{2762, 5.0}, {2761, 3.0}, {2763, 4.0}, {2764, 2.0}};
        for (const auto& [id, value] : given)
            replace(id, QLocale().toString(value));
        QCOMPARE(program.UndoCount(), undoCount + 4);
        const auto inForce = [&program, &given] {
            for (const auto& [id, value] : given)
                QCOMPARE(program.Box(id)->text(), QLocale().toString(value, 'f', 3));
        };
        inForce();
        ClickCategory(ribbon, QStringLiteral("Rectangle Cut"));
        ClickCategory(ribbon, QStringLiteral("Configuration"));
        inForce();

        CDialogScript noMessage;
        replace(2763, QStringLiteral("abc"));
        write(2764,
              [](QAccessibleEditableTextInterface& box, int length) { box.deleteText(0, length); });
        QVERIFY(noMessage.Titles().isEmpty() && noMessage.Unexpected().isEmpty());
        QCOMPARE(program.UndoCount(), undoCount + 4);
        inForce();

        program.Send(RIBBON_COMMAND::kDone);
        QVERIFY(program.View().GetActiveEditor() == nullptr);
        QVERIFY(rectangle->GetCut()->IsDefined());
        const CDAxisAlignedRect& bounds = rectangle->GetCut()->GetAxisAlignedRect();
        QVERIFY(Near(bounds.GetWidth(), 4.0, 1e-9) && Near(bounds.GetHeight(), 2.0, 1e-9));
        CDPoint2D centre = bounds.GetCenter();
        program.Document().ConvertOrigin(centre, true);
        QVERIFY(Near(centre.x, 5.0, 1e-9) && Near(centre.y, 3.0, 1e-9));
    }

    // The polygon's sides: a gallery item gives a new polygon its number, the box clamps to 3 to
    // 50; the parallel lines' controls: the count, the toggles and the symmetric right end.
    void polygonAndLinesControls()
    {
        CShapeProgram program;
        CDesignView& view = program.View();
        for (const auto& [item, sides] : {std::pair{5, 3}, std::pair{6, 4}, std::pair{7, 5}}) {
            view.OnShapes(item);
            QCOMPARE(dynamic_cast<const CRegularPolygonCut&>(program.Cut()).GetSides(), sides);
            QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kCancel));
        }
        view.OnShapes(7);
        program.TypeInBox(2785, QStringLiteral("2"));
        const auto& polygon = [&]() -> const CRegularPolygonCut& {
            return dynamic_cast<const CRegularPolygonCut&>(program.Cut());
        };
        program.EnterInList(32897, QStringLiteral("60"));
        QCOMPARE(polygon().GetSides(), 50);
        program.EnterInList(32897, QStringLiteral("2"));
        QCOMPARE(polygon().GetSides(), 3);
        program.EnterInList(32897, QStringLiteral("20"));
        QCOMPARE(polygon().GetSides(), 20);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));

        view.OnShapes(10);
        const auto& lines = [&]() -> const CParallelLineCut& {
            return dynamic_cast<const CParallelLineCut&>(program.Cut());
        };
        QCOMPARE(lines().GetNumberLines(), 5);
        QVERIFY(lines().IsVertical());
        QCOMPARE(lines().GetLeftEndType(), CParallelLineCut::END_ARROW);
        QCOMPARE(program.frame.GetRibbon()->GetActiveCategory()->GetDataId(), 37);
        program.TypeInBox(2790, QStringLiteral("4"));
        QVERIFY(lines().IsDefined());
        const int undoCount = program.UndoCount();
        program.EnterInList(32882, QStringLiteral("1"));
        QCOMPARE(program.UndoCount(), undoCount);
        program.EnterInList(32882, QStringLiteral("40"));
        QCOMPARE(lines().GetNumberLines(), 40);
        QVERIFY(view.OnCmdMsg(32888));
        QVERIFY(!lines().IsVertical());
        QVERIFY(view.OnCmdMsg(32888));
        QVERIFY(lines().IsVertical());
        program.Update();
        QVERIFY(!program.IsEnabled(32886));
        QVERIFY(!program.IsEnabled(32885));
        QVERIFY(view.OnCmdMsg(32887));
        QVERIFY(!lines().IsSymmetric());
        program.Update();
        QVERIFY(program.IsEnabled(32886));
        QCOMPARE(program.UndoCount(), undoCount + 4);
    }

    // Each kind's options dialog, opened by Settings on a drawn shape, every control named for
    // assistive technology: it shows the shape, and
    // with the top-left anchor at the part origin and new sizes OK places and sizes the shape in
    // one undo step (a round shape's size as its radius or diameter); undo gives the file back.
    void optionsDialogPlacesAndSizes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("radius");
        for (const CKind& kind : kKinds) {
            QTest::addRow("%s", kind.name) << QString::fromLatin1(kind.name) << true;
            if (kind.round)
                QTest::addRow("%s by its diameter", kind.name)
                    << QString::fromLatin1(kind.name) << false;
        }
    }
    void optionsDialogPlacesAndSizes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, radius);
        const CKind& shape = KindNamed(kind);
        CShapeProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        program.View().OnShapes(shape.galleryItem);
        const QPoint centre = program.Centre();
        QTest::mousePress(program.Client(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseMove(program.Client(), centre + QPoint(40, 40));
        QTest::mouseRelease(program.Client(), Qt::LeftButton, Qt::NoModifier,
                            centre + QPoint(40, 40));
        QVERIFY(program.Cut().IsDefined());
        CShapeOptionsDlg* dialog = program.Editor()->GetRawDialog();
        QVERIFY(dialog != nullptr);
        QVERIFY(!dialog->isVisible());
        program.Update();
        program.Command(RIBBON_COMMAND::kCutDetails)->trigger();
        RunSentCommands();
        QVERIFY(dialog->isVisible());
        const QStringList unnamed = UnnamedControls(*dialog);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        const QStringList doubled = DoublyNamedControls(*dialog);
        QVERIFY2(doubled.isEmpty(), qPrintable(doubled.join(QLatin1Char('\n'))));

        // Centre anchor: X and Y show the shape's centre in part-origin coordinates.
        QTest::mouseClick(dialog->GetAnchorButtons().GetButton(EOriginAnchor::Centre),
                          Qt::LeftButton);
        CShapeValues values = program.Values();
        CDPoint2D shown(values[EShapeValue::CentreX], values[EShapeValue::CentreY]);
        document.ConvertOrigin(shown, true);
        QVERIFY(Near(*dialog->GetXField().GetValue(), shown.x, 0.0005));
        QVERIFY(Near(*dialog->GetYField().GetValue(), shown.y, 0.0005));

        QTest::mouseClick(dialog->GetAnchorButtons().GetButton(EOriginAnchor::TopLeft),
                          Qt::LeftButton);
        Type(&dialog->GetXField(), QStringLiteral("0"));
        Type(&dialog->GetYField(), QStringLiteral("0"));
        double halfX = 2.0;
        double halfY = 1.0;
        if (shape.round) {
            ClickIndicator(radius ? dialog->GetRadiusButton() : dialog->GetDiameterButton());
            Type(dialog->GetField(EShapeValue::Radius),
                 radius ? QStringLiteral("2") : QStringLiteral("4"));
            halfY = 2.0;
        } else {
            Type(dialog->GetField(EShapeValue::Width), QStringLiteral("4"));
            Type(dialog->GetField(EShapeValue::Height), QStringLiteral("2"));
        }
        const int undoCount = program.UndoCount();
        PressButton(*dialog, QDialogButtonBox::Ok);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(program.UndoCount(), undoCount + 1);
        values = program.Values();
        CDPoint2D placed(values[EShapeValue::CentreX], values[EShapeValue::CentreY]);
        document.ConvertOrigin(placed, true);
        QVERIFY(Near(placed.x, halfX));
        QVERIFY(Near(placed.y, -halfY));
        if (shape.round) {
            QCOMPARE(values[EShapeValue::Radius], 2.0);
        } else {
            QCOMPARE(values[EShapeValue::Width], 4.0);
            QCOMPARE(values[EShapeValue::Height], 2.0);
        }
        // The ribbon shows the new values too.
        program.Update();
        QCOMPARE(program.Box(shape.sizeBox)->text(),
                 QLocale().toString(values[shape.sizeValue], 'f', 3));

        QVERIFY(program.View().OnCmdMsg(RIBBON_COMMAND::kDone));
        while (document.GetCommandManager().CanUndo())
            document.GetCommandManager().Undo(false);
        QCOMPARE(FileText(document), before);
    }

    // A click on a new shape opens its dialog. A size field that is no number is refused with
    // "Enter a number.": the focus goes there,
    // nothing is recorded and OK keeps the dialog open. Under a comma-decimal locale the fields
    // show and take a decimal comma.
    void optionsDialogRefusesAndReadsTheLocale()
    {
        CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CShapeProgram program;
        program.View().OnShapes(3);
        CShapeOptionsDlg* dialog = program.Editor()->GetRawDialog();
        // A click without a drag on a new shape opens its dialog.
        QTest::mouseClick(program.Client(), Qt::LeftButton, Qt::NoModifier, program.Centre());
        QVERIFY(dialog->isVisible());
        PressButton(*dialog, QDialogButtonBox::Cancel);
        QVERIFY(!dialog->isVisible());
        program.TypeInBox(2773, QStringLiteral("3"));
        QVERIFY(program.Cut().IsDefined());
        program.Editor()->ShowRawDialog();
        QCOMPARE(qobject_cast<QLineEdit*>(dialog->GetField(EShapeValue::Width))->text(),
                 QStringLiteral("3"));
        const std::string before = FileText(program.Document());
        const int undoCount = program.UndoCount();

        QWidget* height = dialog->GetField(EShapeValue::Height);
        qobject_cast<QLineEdit*>(height)->clear();
        QString message;
        CDialogScript script;
        script.EscapeMessage(message);
        PressButton(*dialog, QDialogButtonBox::Ok);
        QCOMPARE(message, UiString(UI_STRING::kEnterANumberFor).arg(QStringLiteral("Height")));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->focusWidget(), height);
        QCOMPARE(program.UndoCount(), undoCount);
        QCOMPARE(FileText(program.Document()), before);

        Type(height, QStringLiteral("1,25"));
        Type(dialog->GetField(EShapeValue::Rotation), QStringLiteral("370"));
        PressButton(*dialog, QDialogButtonBox::Apply);
        QCOMPARE(program.UndoCount(), undoCount + 1);
        QCOMPARE(program.Values()[EShapeValue::Height], 1.25);
        // 370 degrees is a turn of 10.
        QCOMPARE(qobject_cast<QLineEdit*>(dialog->GetField(EShapeValue::Rotation))->text(),
                 QStringLiteral("10"));
        PressButton(*dialog, QDialogButtonBox::Cancel);
        QVERIFY(!dialog->isVisible());
    }

    // A polygon of more sides than the dialog's list offers keeps them when the dialog applies.
    void polygonDialogKeepsManySides()
    {
        CShapeProgram program;
        program.View().OnShapes(7);
        program.TypeInBox(2785, QStringLiteral("2"));
        program.EnterInList(32897, QStringLiteral("20"));
        CShapeOptionsDlg* dialog = program.Editor()->GetRawDialog();
        program.Editor()->ShowRawDialog();
        PressButton(*dialog, QDialogButtonBox::Ok);
        QCOMPARE(dynamic_cast<const CRegularPolygonCut&>(program.Cut()).GetSides(), 20);
    }

    // A rectangle's centre and width typed as the user writes them, under English and German: the
    // box shows what reads back as the same number (1500 without a group separator, 0.0005 with
    // all its decimals), a new Y keeps the X that was typed, Enter on the shown width records
    // nothing, and a width of -2.5 is refused with a message.
    void numbersRoundTripThroughTheBoxes_data() { AddNumberRoundTripRows(); }
    void numbersRoundTripThroughTheBoxes()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        const CScopedUserLocale user(locale);
        CShapeProgram program(true);
        CMirvexDoc& document = program.Document();
        program.ChooseShape(0);
        program.TypeInBox(2763, QStringLiteral("20"));
        QVERIFY(program.Cut().IsDefined());
        QVERIFY(program.ShowsInHighlight(program.Cut()));
        const QString typed = FormatUserNumber(locale, value);

        program.TypeInBox(2762, typed);
        program.TypeInBox(2761, FormatUserNumber(locale, 40.0));
        CShapeValues values = program.Values();
        CDPoint2D centre(values[EShapeValue::CentreX], values[EShapeValue::CentreY]);
        document.ConvertOrigin(centre, true);
        QVERIFY2(Near(centre.x, value, 1e-9), qPrintable(program.Box(2762)->text()));
        QVERIFY(Near(centre.y, 40.0, 1e-9));
        // The box reads back as the centre (within what the origin's arithmetic leaves).
        const std::optional<double> shownX = ReadUserNumber(locale, program.Box(2762)->text());
        QVERIFY(shownX.has_value() && Near(*shownX, centre.x, 1e-12));
        QVERIFY(!program.Box(2762)->text().contains(locale.groupSeparator()));

        const int undoCount = program.UndoCount();
        QString message;
        CDialogScript script;
        if (value < 0) script.EscapeMessage(message);
        program.TypeInBox(2763, typed);
        if (value < 0) {
            QCOMPARE(message, UiString(UI_STRING::kEnterAPositiveNumberFor).arg("Width"));
            QCOMPARE(program.UndoCount(), undoCount);
            return;
        }
        QCOMPARE(program.Values()[EShapeValue::Width], value);
        const QString shown = program.Box(2763)->text();
        QCOMPARE(ReadUserNumber(locale, shown), std::optional(value));
        program.TypeInBox(2763, shown);
        QCOMPARE(program.UndoCount(), undoCount + 1);
        QVERIFY(script.Unexpected().isEmpty());
    }

    // A circle's radius of 0, a blank radius and one that is no number are refused, in the ribbon
    // and in the circle's options dialog, each with a message that names the field; nothing is
    // recorded and the circle keeps its radius.
    void aCircleRefusesRadiiThatAreNone()
    {
        CShapeProgram program;
        program.View().OnShapes(2);
        program.TypeInBox(2804, QStringLiteral("2"));
        QVERIFY(program.Cut().IsDefined());
        const std::string before = FileText(program.Document());
        const int undoCount = program.UndoCount();
        CShapeOptionsDlg* dialog = program.Editor()->GetRawDialog();
        // The ribbon's box is "Radius", the dialog's field "Size" (a radius or a diameter).
        struct CCase
        {
            const char* typed;
            unsigned message;
        };
        for (const CCase& c :
             {CCase{"0", UI_STRING::kEnterAPositiveNumberFor},
              CCase{"", UI_STRING::kEnterANumberFor}, CCase{"abc", UI_STRING::kEnterANumberFor}}) {
            const QString typed = QString::fromLatin1(c.typed);
            QString message;
            CDialogScript script;
            script.EscapeMessage(message);
            program.TypeInBox(2804, typed);
            QCOMPARE(message, UiString(c.message).arg(QStringLiteral("Radius")));

            program.Editor()->ShowRawDialog();
            ClickIndicator(dialog->GetRadiusButton());
            Type(dialog->GetField(EShapeValue::Radius), typed);
            QString dialogMessage;
            script.EscapeMessage(dialogMessage);
            PressButton(*dialog, QDialogButtonBox::Ok);
            QCOMPARE(dialogMessage, UiString(c.message).arg(QStringLiteral("Size")));
            QVERIFY(dialog->isVisible());
            PressButton(*dialog, QDialogButtonBox::Cancel);
            QVERIFY(script.Unexpected().isEmpty());
        }
        QCOMPARE(program.UndoCount(), undoCount);
        QCOMPARE(FileText(program.Document()), before);
    }

    // Numbers in the user's locale: a comma-decimal locale shows and reads a decimal comma.
    void commaDecimalLocale()
    {
        CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CShapeProgram program;
        program.View().OnShapes(2);
        program.TypeInBox(2804, QStringLiteral("2,5"));
        QCOMPARE(program.Values()[EShapeValue::Radius], 2.5);
        QCOMPARE(program.Box(2804)->text(), QStringLiteral("2,500"));
    }
};

QTEST_MAIN(TestShapeEditors)
#include "test_shapeeditors.moc"
