// The editors as the user sees them, on a small part with one cut of each kind away from the
// part's centre (tests/data/ui/editors.MirvexPart): every editor open on its cut and again after
// a change typed into its ribbon (or, for the mirror and the flip, after the pointer moved) draws
// the cut it edits in the highlight pen where the cut now lies, with its handles, as the reference
// pictures show (tests/data/ui/editor-<name>-open.png and -changed.png; MIRVEX_UPDATE_REFERENCE=1
// writes them anew, to be looked at before they are committed). Besides the pictures the outline
// is measured: most of the pixels of the cut's outline show the highlight red, and while a mirror
// or a flip is pointed at, the reflected cut shows the preview blue as well. After every change of
// geometry the editor is closed and a click on each of the cut's four sides selects it.
#include "cuts/basecut.h"
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "geometry/outline.h"
#include "geometry/point2darray.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editors.h"
#include "ui/editors/flipeditor.h"
#include "ui/editors/linecuteditor.h"
#include "ui/editors/offsetcuteditor.h"
#include "ui/editors/rotateeditor.h"
#include "ui/editors/shiftpointeditor.h"
#include "ui/editors/sizemoveeditor.h"
#include "ui/editors/tabeditor.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace {

const std::filesystem::path kEditorsPart =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "ui" / "editors.MirvexPart";

// The shape editor's "Configuration" boxes of a circle.
constexpr int kCircleX = 2756;
constexpr int kCircleY = 2757;
constexpr int kCircleRadius = 2804;

// The window on the small part, snapping off, nothing selected.
struct CEditorWindow : CShownProgram
{
    CEditorWindow() : CShownProgram(ReadBytes(kEditorsPart)) { View().GetGrid().SetSnap(false); }

    [[nodiscard]] CSharedPointerWContainer Cut(const char* name) const
    {
        return CutNamed(const_cast<CEditorWindow*>(this)->Document(), name);
    }
    void Select(const char* name)
    {
        Document().SetSelectMode(true);
        Document().SelectCut(Cut(name), true, true);
        frame.UpdateFromDocument();
    }
    // The client point that shows a point of the part's origin coordinates.
    [[nodiscard]] QPoint AtPart(double x, double y) const
    {
        return View().ModelToScreen(CDPoint2D(x, y), true);
    }
    // Done until no editor is left.
    void CloseEditors()
    {
        for (int open = 0; open < 3 && View().GetActiveEditor() != nullptr; ++open)
            Send(RIBBON_COMMAND::kDone);
        QCOMPARE(View().GetActiveEditor(), nullptr);
    }
};

// One editor of the pictures: how it opens on its cut and what the user changes in it.
struct CEditorCase
{
    const char* name;
    // The edited cut, by its name in the part.
    const char* cut;
    // The model area the pictures show.
    CDAxisAlignedRect area;
    std::function<void(CEditorWindow&)> open;
    std::function<void(CEditorWindow&)> change;
    // Whether the change moves or reshapes the cut (the sides are clicked afterwards).
    bool geometry = true;
    // Whether the preview of a reflection shows too: the reflected cut in blue beside the cut in
    // red.
    bool mirrored = false;
    // What completes the change after the second picture (the flip's last click); nothing for
    // editors whose change is made as it is typed.
    std::function<void(CEditorWindow&)> finish = {};
};

// The part's reflection about the vertical line the mirror shows while the pointer is at x.
constexpr double kMirrorFirstX = 1.0;
constexpr double kMirrorSecondX = 1.3;
// The flip's line: from its first click to the pointer, first upright, then leaning.
const CDPoint2D kFlipStart{2.1, 0.0};
const CDPoint2D kFlipUpright{2.1, 2.0};
const CDPoint2D kFlipLeaning{2.4, 2.0};

const std::array<CEditorCase, 11>& EditorCases()
{
    static const std::array<CEditorCase, 11> cases = {{
        {"shape", "Circle", CDAxisAlignedRect(-3.0, -0.3, -0.6, 2.0),
         [](CEditorWindow& window) {
             window.Select("Circle");
             window.Send(RIBBON_COMMAND::kEdit);
         },
         [](CEditorWindow& window) {
             window.TypeInBox(kCircleX, QStringLiteral("1.6"));
             window.TypeInBox(kCircleY, QStringLiteral("2.6"));
             window.TypeInBox(kCircleRadius, QStringLiteral("0.4"));
         }},
        {"size", "Rectangle", CDAxisAlignedRect(-1.1, 0.2, 1.5, 2.0),
         [](CEditorWindow& window) {
             window.Select("Rectangle");
             window.Send(RIBBON_COMMAND::kSize);
         },
         [](CEditorWindow& window) {
             window.TypeInBox(RIBBON_COMMAND::kSizeWidth, QStringLiteral("1.5"));
             window.TypeInBox(RIBBON_COMMAND::kSizeX, QStringLiteral("2.6"));
         }},
        {"rotate", "Ellipse", CDAxisAlignedRect(0.9, 0.0, 3.0, 2.0),
         [](CEditorWindow& window) {
             window.Select("Ellipse");
             window.Send(RIBBON_COMMAND::kRotate);
         },
         [](CEditorWindow& window) {
             window.TypeInBox(RIBBON_COMMAND::kRotateAngle, QStringLiteral("30"));
         }},
        {"combination", "Combination", CDAxisAlignedRect(0.9, -2.0, 3.0, -0.1),
         [](CEditorWindow& window) {
             window.Select("Combination");
             window.Send(RIBBON_COMMAND::kEdit);
             window.Send(RIBBON_COMMAND::kSize);
         },
         [](CEditorWindow& window) {
             window.TypeInBox(RIBBON_COMMAND::kSizeX, QStringLiteral("4.5"));
             window.TypeInBox(RIBBON_COMMAND::kSizeHeight, QStringLiteral("0.8"));
         }},
        {"group", "Group", CDAxisAlignedRect(-1.1, -2.0, 1.1, -0.1),
         [](CEditorWindow& window) {
             window.Select("Group");
             window.Send(RIBBON_COMMAND::kEdit);
             window.Send(RIBBON_COMMAND::kRotate);
         },
         [](CEditorWindow& window) {
             window.TypeInBox(RIBBON_COMMAND::kRotateAngle, QStringLiteral("20"));
         }},
        {"point", "Rectangle", CDAxisAlignedRect(-1.1, 0.2, 1.5, 2.0),
         [](CEditorWindow& window) {
             window.Select("Rectangle");
             window.Send(RIBBON_COMMAND::kPointMove);
             // The right button picks the top-left corner's handle without moving it.
             QTest::mouseClick(window.Client(), Qt::RightButton, Qt::NoModifier,
                               window.AtPart(2.4, 3.5));
         },
         [](CEditorWindow& window) {
             window.TypeInBox(RIBBON_COMMAND::kPointMoveX, QStringLiteral("2.2"));
             window.TypeInBox(RIBBON_COMMAND::kPointMoveY, QStringLiteral("3.8"));
             window.Send(RIBBON_COMMAND::kPointMoveApply);
         }},
        {"line", "Path", CDAxisAlignedRect(-3.0, -2.0, -0.5, -0.1),
         [](CEditorWindow& window) {
             window.Select("Path");
             window.Send(RIBBON_COMMAND::kEdit);
             window.Send(RIBBON_COMMAND::kSelectPoints);
             window.Click(window.AtPart(1.6, 0.4));
         },
         [](CEditorWindow& window) {
             window.TypeInBox(RIBBON_COMMAND::kPointX, QStringLiteral("1.9"));
             window.TypeInBox(RIBBON_COMMAND::kPointY, QStringLiteral("0.7"));
         }},
        // On the circle, whose tabs spread evenly whatever rule keeps tabs off corners.
        {"tabs", "Circle", CDAxisAlignedRect(-3.0, -0.3, -0.6, 2.0),
         [](CEditorWindow& window) {
             window.Select("Circle");
             window.Send(RIBBON_COMMAND::kConfigureTabs);
         },
         [](CEditorWindow& window) {
             ClickElement(window.Ribbon(), RIBBON_COMMAND::kUseTabs);
             window.TypeInBox(RIBBON_COMMAND::kTabCount, QStringLiteral("4"));
             ClickElement(window.Ribbon(), RIBBON_COMMAND::kTabBuild);
         },
         false},
        {"mirror", "Ellipse", CDAxisAlignedRect(-0.8, 0.0, 3.0, 2.0),
         [](CEditorWindow& window) {
             window.Select("Ellipse");
             window.Send(RIBBON_COMMAND::kMirrorVertical);
             QTest::mouseMove(window.Client(), window.At(CDPoint2D(kMirrorFirstX, 1.0)));
         },
         [](CEditorWindow& window) {
             QTest::mouseMove(window.Client(), window.At(CDPoint2D(kMirrorSecondX, 1.0)));
         },
         false, true},
        // Flipped in place about a line of two clicks through its right half: the cut itself
        // changes, and lands on no other cut.
        {"flip", "Ellipse", CDAxisAlignedRect(0.9, 0.0, 3.6, 2.0),
         [](CEditorWindow& window) {
             window.Select("Ellipse");
             window.Send(RIBBON_COMMAND::kFlipLine);
             window.Click(window.At(kFlipStart));
             QTest::mouseMove(window.Client(), window.At(kFlipUpright));
         },
         [](CEditorWindow& window) { QTest::mouseMove(window.Client(), window.At(kFlipLeaning)); },
         true, true,
         [](CEditorWindow& window) {
             window.Click(window.At(kFlipLeaning));
             QCOMPARE(window.View().GetActiveEditor(), nullptr);
         }},
        {"offset", "Rectangle", CDAxisAlignedRect(-1.1, 0.2, 1.5, 2.0),
         [](CEditorWindow& window) {
             window.Select("Rectangle");
             window.Send(RIBBON_COMMAND::kOffsetCut);
         },
         [](CEditorWindow& window) {
             window.TypeInBox(RIBBON_COMMAND::kOffsetDistance, QStringLiteral("0.2"));
             window.Send(RIBBON_COMMAND::kOffsetApply);
         },
         false},
    }};
    return cases;
}

const CEditorCase& CaseNamed(const QString& name)
{
    for (const CEditorCase& each : EditorCases())
        if (name == QLatin1String(each.name)) return each;
    qFatal("no editor case %s", qPrintable(name));
}

// The client rectangle that shows a model box.
QRect ClientRect(const CDesignView& view, const CDAxisAlignedRect& box)
{
    CDPoint2D upperLeft;
    CDPoint2D lowerRight;
    box.GetCorners(upperLeft, lowerRight);
    return QRect(view.ModelToScreen(upperLeft, false), view.ModelToScreen(lowerRight, false))
        .normalized();
}

// The cut's outline points furthest left, right, down and up (model coordinates).
std::array<CDPoint2D, 4> SidePoints(const CBaseCut& cut)
{
    CDPoint2DArray points;
    cut.GetOutline().GetPolygonPoints(points, ELengthUnit::Inches);
    std::array<CDPoint2D, 4> sides{points.front(), points.front(), points.front(), points.front()};
    for (const CDPoint2D& p : points) {
        if (p.x < sides[0].x) sides[0] = p;
        if (p.x > sides[1].x) sides[1] = p;
        if (p.y < sides[2].y) sides[2] = p;
        if (p.y > sides[3].y) sides[3] = p;
    }
    return sides;
}

}  // namespace

class TestEditorPictures : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    void editorDrawsItsCut_data()
    {
        QTest::addColumn<QString>("editor");
        for (const CEditorCase& each : EditorCases())
            QTest::newRow(each.name) << QString::fromLatin1(each.name);
    }
    void editorDrawsItsCut()
    {
        QFETCH(QString, editor);
        const CEditorCase& test = CaseNamed(editor);
        CEditorWindow window;
        CDesignView& view = window.View();
        const QRect area = ClientRect(view, test.area) & window.Client()->rect();
        const auto check = [&](const QString& stage) {
            QVERIFY(view.GetActiveEditor() != nullptr);
            const QImage picture =
                window.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const CSharedPointerWContainer cut = window.Cut(test.cut);
            QVERIFY(!cut.IsNull());
            const double coverage = OutlineCoverage(
                picture, *cut->GetCut(), view.GetModelToClient(), CEditors::kHighlightPen.argb);
            QVERIFY2(
                coverage > 0.6,
                qPrintable(QStringLiteral("%1: %2 of the outline shown").arg(stage).arg(coverage)));
            if (test.mirrored) {
                const auto* flip = qobject_cast<CFlipEditor*>(view.GetMouseEditor());
                QVERIFY(flip != nullptr && flip->GetPreviewReflection().has_value());
                CMatrix3DSlow reflected = *flip->GetPreviewReflection();
                reflected.Multiply(view.GetModelToClient(), 0);
                const double preview = OutlineCoverage(picture, *cut->GetCut(), reflected,
                                                       CFlipEditor::kPreviewPen.argb);
                QVERIFY2(
                    preview > 0.6,
                    qPrintable(
                        QStringLiteral("%1: %2 of the preview shown").arg(stage).arg(preview)));
            }
            CompareWithReference(picture.copy(area),
                                 QStringLiteral("editor-%1-%2.png").arg(editor, stage));
        };

        test.open(window);
        check(QStringLiteral("open"));
        test.change(window);
        check(QStringLiteral("changed"));
        if (test.finish) test.finish(window);
        if (!test.geometry) return;

        // Closed, the cut is selected again by a click on any of its sides.
        window.CloseEditors();
        const CSharedPointerWContainer cut = window.Cut(test.cut);
        for (const CDPoint2D& side : SidePoints(*cut->GetCut())) {
            window.Document().ClearSelection(true);
            window.Click(window.At(side));
            const CCutArray selected = window.Document().GetSelectedCuts();
            QVERIFY2(selected.size() == 1 && selected.front() == cut,
                     qPrintable(QStringLiteral("a click at (%1, %2) selects %3 cuts")
                                    .arg(side.x)
                                    .arg(side.y)
                                    .arg(selected.size())));
        }
    }
};

QTEST_MAIN(TestEditorPictures)
#include "test_editorpictures.moc"
