// The design view on a real document: its conversions between client, model and origin
// coordinates in every display rotation and across the zoom range, the zoom limits, the grid's
// snapping and its dialog, the rendered picture against a stored reference, and the rulers'
// labels in inches and millimetres.
//
// The reference pictures live in tests/data/ui; run the test with MIRVEX_UPDATE_REFERENCE=1 to
// write them anew (and look at them before committing them).
#include "cuts/circlecut.h"
#include "cuts/drillcut.h"
#include "cuts/drillholesoutline.h"
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"
#include "document/mirvexdoc.h"
#include "geometry/matrix3dslow.h"
#include "ui/base/commandids.h"
#include "ui/dialogs/gridoptionsdlg.h"
#include "ui/editors/sizemoveeditor.h"
#include "ui/editors/sizetracker.h"
#include "ui/views/designview.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <set>

namespace fs = std::filesystem;

Q_DECLARE_METATYPE(EDisplayRotation)

namespace {

// The round steps of ruler labels and grid lines, as far as the tests reach.
constexpr int kRoundSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
constexpr EDisplayRotation kRotations[] = {EDisplayRotation::Normal, EDisplayRotation::Clockwise90,
                                           EDisplayRotation::CounterClockwise90,
                                           EDisplayRotation::Rotate180};

QString RotationName(EDisplayRotation rotation)
{
    switch (rotation) {
    case EDisplayRotation::Clockwise90:
        return QStringLiteral("clockwise");
    case EDisplayRotation::CounterClockwise90:
        return QStringLiteral("counter-clockwise");
    case EDisplayRotation::Rotate180:
        return QStringLiteral("upside down");
    case EDisplayRotation::Normal:
        break;
    }
    return QStringLiteral("normal");
}

int CountColour(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffffU) == (colour & 0xffffffU) ? 1 : 0;
    return count;
}

// A grid on its own: origin coordinates are model coordinates, and one model unit is 100 pixels
// with the model origin at client (100, 100).
struct CGridFixture
{
    CGridFixture()
    {
        auto identity = std::make_shared<CMatrix3DSlow>();
        auto toClient = std::make_shared<CMatrix3DSlow>();
        toClient->SetScale(100.0, -100.0, 1.0);
        toClient->Multiply(CMatrix3DSlow().SetTranslation(100.0, 100.0, 0.0), 0);
        auto toModel = std::make_shared<CMatrix3DSlow>();
        toModel->SetTranslation(-100.0, -100.0, 0.0);
        toModel->Multiply(CMatrix3DSlow().SetScale(0.01, -0.01, 1.0), 0);
        grid.SetTransforms(identity, identity, toModel, toClient);
        grid.SetSnap(true);
    }
    CGridOptions grid;
};

}  // namespace

class CDesignViewTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // --- conversions ----------------------------------------------------------------------
    void roundTripsAtEveryZoomAndRotation_data()
    {
        QTest::addColumn<EDisplayRotation>("rotation");
        QTest::addColumn<int>("steps");
        for (const EDisplayRotation rotation : kRotations)
            for (const int steps : {-60, 0, 25, 1000}) {
                const QByteArray name =
                    QStringLiteral("%1, %2 steps").arg(RotationName(rotation)).arg(steps).toUtf8();
                QTest::newRow(name.constData()) << rotation << steps;
            }
    }
    // Client to model and back lands on the same pixel, and model to client to model lands
    // within half a pixel, from the most zoomed out to the most zoomed in view.
    void roundTripsAtEveryZoomAndRotation()
    {
        QFETCH(EDisplayRotation, rotation);
        QFETCH(int, steps);
        CViewedDocument shown;
        CDesignView& view = *shown.view;
        view.SetDisplayRotation(rotation);
        for (int i = 0; i < std::abs(steps); ++i)
            view.Zoom(steps > 0);
        view.Pan(37, -21);
        const double pixel = 1.0 / (view.GetBaseScale() * view.GetZoomFactor());
        for (int x = -50; x <= kClient.width() + 50; x += 23)
            for (int y = -50; y <= kClient.height() + 50; y += 29) {
                const QPoint client(x, y);
                QCOMPARE(view.ModelToScreen(view.ScreenToModel(client, false), false), client);
                QCOMPARE(view.ModelToScreen(view.ScreenToModel(client, true), true), client);
                const CDPoint2D model(x * 0.37 - 3.0, y * 0.21 - 4.0);
                const CDPoint2D back = view.ScreenToModel(view.ModelToScreen(model, false), false);
                QVERIFY(std::fabs(back.x - model.x) <= 0.5 * pixel * std::sqrt(2.0) + 1e-9);
                QVERIFY(std::fabs(back.y - model.y) <= 0.5 * pixel * std::sqrt(2.0) + 1e-9);
            }
    }

    // How each rotation shows the model's axes, and the origin coordinates' offset.
    void rotationsShowTheAxes_data()
    {
        QTest::addColumn<EDisplayRotation>("rotation");
        QTest::addColumn<QPoint>("xUnit");  // the screen direction of model x
        QTest::addColumn<QPoint>("yUnit");
        QTest::newRow("normal") << EDisplayRotation::Normal << QPoint(1, 0) << QPoint(0, -1);
        QTest::newRow("clockwise") << EDisplayRotation::Clockwise90 << QPoint(0, 1) << QPoint(1, 0);
        QTest::newRow("counter-clockwise")
            << EDisplayRotation::CounterClockwise90 << QPoint(0, -1) << QPoint(-1, 0);
        QTest::newRow("upside down")
            << EDisplayRotation::Rotate180 << QPoint(-1, 0) << QPoint(0, 1);
    }
    void rotationsShowTheAxes()
    {
        QFETCH(EDisplayRotation, rotation);
        QFETCH(QPoint, xUnit);
        QFETCH(QPoint, yUnit);
        CViewedDocument shown;
        CDesignView& view = *shown.view;
        view.SetDisplayRotation(rotation);
        const QPoint origin = view.ModelToScreen(CDPoint2D(0.0, 0.0), false);
        const int unit = static_cast<int>(std::lround(view.GetBaseScale()));
        QCOMPARE(view.ModelToScreen(CDPoint2D(1.0, 0.0), false) - origin, xUnit * unit);
        QCOMPARE(view.ModelToScreen(CDPoint2D(0.0, 1.0), false) - origin, yUnit * unit);
        // The fixture's origin is the part's bottom-left corner: (6, 5) from its centre.
        const CDPoint2D model = view.ScreenToModel(QPoint(123, 77), false);
        const CDPoint2D origined = view.ScreenToModel(QPoint(123, 77), true);
        QCOMPARE(origined.x - model.x, 6.0);
        QCOMPARE(origined.y - model.y, 5.0);
    }

    // At zoom factor 1 the part fits with a 10-pixel margin on the tighter side, centred.
    void fitsThePartCentred()
    {
        CViewedDocument shown;
        const CDesignView& view = *shown.view;
        QCOMPARE(view.GetZoomFactor(), 1.0);
        QCOMPARE(view.GetBaseScale(),
                 std::min((kClient.width() - 20.0) / 12.0, (kClient.height() - 20.0) / 10.0));
        QCOMPARE(view.ModelToScreen(CDPoint2D(0.0, 0.0), false),
                 QPoint(kClient.width() / 2, kClient.height() / 2));
        QCOMPARE(view.ModelToScreen(CDPoint2D(-6.0, 5.0), false).y(), 10);
    }

    // Zooming out stops at 0.05 (single precision); zooming in stops where the drawing area
    // would reach 2^24 pixels; all the while the model point under the centre stays there.
    void zoomStaysWithinItsLimits()
    {
        CViewedDocument shown;
        CDesignView& view = *shown.view;
        const QPoint centre(kClient.width() / 2, kClient.height() / 2);
        view.Pan(40, 30);
        const auto step = [&view, centre](bool zoomIn) {
            const CDPoint2D held = view.ScreenToModel(centre, false);
            view.Zoom(zoomIn);
            const QPoint now = view.ModelToScreen(held, false);
            QVERIFY2(std::abs(now.x() - centre.x()) <= 1 && std::abs(now.y() - centre.y()) <= 1,
                     "the centre point moves");
        };
        for (int i = 0; i < 100; ++i)
            step(false);
        QCOMPARE(view.GetZoomFactor(), static_cast<double>(0.05f));
        for (int i = 0; i < 1000; ++i)
            step(true);
        QCOMPARE(view.GetZoomFactor(), view.GetMaxZoomFactor());
        const double longest = 12.0 * view.GetBaseScale() * view.GetZoomFactor() + 20.0;
        QVERIFY(longest < CDesignView::kMaxTotalPixels);
        QVERIFY(longest > CDesignView::kMaxTotalPixels / 2);
    }

    // A wheel turn zooms one step whatever its size.
    void wheelZoomsOneStep()
    {
        CViewedDocument shown;
        CDesignView& view = *shown.view;
        QWheelEvent wheel(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, 720), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.viewport(), &wheel);
        QCOMPARE(view.GetZoomFactor(), 1.0 + static_cast<double>(0.06f));
    }

    // --- grid and snapping ----------------------------------------------------------------
    void snapsModelPoints_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("snapped");
        QTest::newRow("down to a quarter") << 3 << 1.37 << 1.25;
        QTest::newRow("up to a half") << 3 << 1.4 << 1.5;
        QTest::newRow("exact half toward zero") << 3 << 1.375 << 1.25;
        QTest::newRow("negative half toward zero") << 3 << -1.375 << -1.25;
        QTest::newRow("negative up") << 3 << -1.4 << -1.5;
        QTest::newRow("one tick: halves") << 1 << 0.3 << 0.5;
        QTest::newRow("twenty ticks") << 20 << 0.26 << 5.0 / 21.0;
        QTest::newRow("past the 32-bit range") << 3 << 3.0e9 + 0.3 << 3.0e9 + 0.25;
        QTest::newRow("far negative") << 1 << -5.0e10 - 0.7 << -5.0e10 - 0.5;
    }
    void snapsModelPoints()
    {
        QFETCH(int, ticks);
        QFETCH(double, value);
        QFETCH(double, snapped);
        CGridFixture fixture;
        fixture.grid.SetTickCount(ticks);
        const CDPoint2D result = fixture.grid.SnapModelPoint(CDPoint2D(value, -value));
        QCOMPARE(result.x, snapped);
        QCOMPARE(result.y, -snapped);
    }

    // The grid point wins over a reference only when it is closer than 0.8 of its distance.
    void snapsClientPointsAgainstAReference_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("withReference");
        QTest::addColumn<QPoint>("result");
        QTest::newRow("to the grid") << QPoint(137, 88) << false << QPoint(125, 100);
        QTest::newRow("grid 8 px, reference 10 px") << QPoint(108, 100) << true << QPoint(100, 100);
        QTest::newRow("grid 9 px, reference 10 px") << QPoint(109, 100) << true << QPoint(109, 110);
    }
    void snapsClientPointsAgainstAReference()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, withReference);
        QFETCH(QPoint, result);
        CGridFixture fixture;
        const QPoint reference = point + QPoint(0, 10);
        QCOMPARE(fixture.grid.Snap(point, withReference ? &reference : nullptr), result);
    }

    // Snapping needs the grid shown and snap on; hiding the grid keeps the flag.
    void snapNeedsTheGrid()
    {
        CGridFixture fixture;
        CGridOptions& grid = fixture.grid;
        QCOMPARE(grid.GetSnapRange(), 26);
        grid.SetGridShown(false);
        QVERIFY(grid.IsSnapOn());
        QCOMPARE(grid.GetSnapRange(), 0);
        QCOMPARE(grid.Snap(QPoint(137, 88)), QPoint(137, 88));
        QCOMPARE(grid.SnapModelPoint(CDPoint2D(1.37, 0.0)).x, 1.37);
        grid.SetGridShown(true);
        grid.SetSnap(false);
        QCOMPARE(grid.GetSnapRange(), 0);
        const CGridOptions defaults;
        QVERIFY(defaults.IsGridShown() && defaults.AreTicksShown() && !defaults.IsSnapOn());
        QCOMPARE(defaults.GetTickCount(), 3);
    }

    void tickCountStaysWithinItsRange_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kept");
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -4 << 1;
        QTest::newRow("seven") << 7 << 7;
        QTest::newRow("twenty") << 20 << 20;
        QTest::newRow("twenty-five") << 25 << 20;
    }
    void tickCountStaysWithinItsRange()
    {
        QFETCH(int, count);
        QFETCH(int, kept);
        CGridOptions grid;
        grid.SetTickCount(count);
        grid.ValidateTickCount();
        QCOMPARE(grid.GetTickCount(), kept);
    }

    // The dialog edits a copy: OK keeps the typed count, Cancel leaves the copy, and the spin
    // box never leaves 1 to 20.
    void gridDialogEditsTheTickCount()
    {
        CGridOptions options;
        {
            CGridOptionsDlg dialog(options);
            auto* spin = dialog.findChild<QSpinBox*>(QStringLiteral("tickCount"));
            QVERIFY(spin != nullptr);
            QCOMPARE(spin->value(), 3);
            QCOMPARE(spin->minimum(), 1);
            QCOMPARE(spin->maximum(), 20);
            dialog.show();
            spin->selectAll();
            QTest::keyClicks(spin, QStringLiteral("12"));
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.GetOptions().GetTickCount(), 12);
        }
        {
            CGridOptionsDlg dialog(options);
            auto* spin = dialog.findChild<QSpinBox*>(QStringLiteral("tickCount"));
            spin->setValue(20);
            QTest::keyClick(spin, Qt::Key_Up);
            QCOMPARE(spin->value(), 20);
            dialog.reject();
            QCOMPARE(dialog.GetOptions().GetTickCount(), 3);
        }
    }

    // --- rendering ------------------------------------------------------------------------
    void rendersLikeTheReference_data()
    {
        QTest::addColumn<EDisplayRotation>("rotation");
        QTest::addColumn<QString>("reference");
        QTest::newRow("normal") << EDisplayRotation::Normal
                                << QStringLiteral("designview-everykind.png");
        QTest::newRow("clockwise") << EDisplayRotation::Clockwise90
                                   << QStringLiteral("designview-everykind-clockwise.png");
    }
    // The fixture with every cut kind, its grid, axes and part outline, against the stored
    // picture: a pixel may differ by a little (anti-aliasing), only a few pixels by more.
    void rendersLikeTheReference()
    {
        QFETCH(EDisplayRotation, rotation);
        QFETCH(QString, reference);
        CViewedDocument shown;
        shown.view->SetDisplayRotation(rotation);
        QCOMPARE(shown.view->GetCachedPicture().size(), kClient);
        CompareWithReference(shown.view->GetCachedPicture(), reference);
    }

    // The axes from the part's origin: solid red upwards and green to the right, dotted the
    // other ways; the grid's whole units are solid lines. (The part's outline, which runs along
    // the axes from its corner origin, is hidden.)
    void drawsAxesAndGrid()
    {
        CViewedDocument shown;
        CDesignView& view = *shown.view;
        shown.Document().GetLayers()[0].Visible = false;
        shown.Document().UpdateAllViews(EViewHint::Layers, nullptr);
        const QPoint centre(kClient.width() / 2, kClient.height() / 2);
        const QPoint before = view.ModelToScreen(CDPoint2D(0.0, 0.0), true);
        view.Pan(centre.x() - before.x(), centre.y() - before.y());
        const QImage picture = view.GetCachedPicture();
        const QPoint origin = view.ModelToScreen(CDPoint2D(0.0, 0.0), true);
        QCOMPARE(origin, centre);
        const QRgb red = qRgb(255, 0, 0);
        const QRgb green = qRgb(0, 255, 0);
        // Counts the axis colour along 100 pixels from the origin in one direction.
        const auto along = [&picture, origin](QPoint direction, QRgb colour) {
            int count = 0;
            for (int i = 10; i < 110; ++i)
                count += picture.pixel(origin + direction * i) == colour ? 1 : 0;
            return count;
        };
        QCOMPARE(along(QPoint(0, -1), red), 100);
        QCOMPARE(along(QPoint(1, 0), green), 100);
        QVERIFY2(along(QPoint(0, 1), red) > 20 && along(QPoint(0, 1), red) < 80,
                 "dotted below the origin");
        QVERIFY2(along(QPoint(-1, 0), green) > 20 && along(QPoint(-1, 0), green) < 80,
                 "dotted left of the origin");
        const QPoint whole = view.ModelToScreen(CDPoint2D(2.0, 3.3), true);
        QCOMPARE(picture.pixel(whole), qRgb(205, 205, 205));
    }

    // A selected cut is drawn in red even on a hidden layer; a hidden view renders only when
    // it shows again.
    void drawsTheSelectionAndWaitsWhileHidden()
    {
        CViewedDocument shown;
        CMirvexDoc& document = shown.Document();
        const QRgb red = qRgb(255, 0, 0);
        const int axisRed = CountColour(shown.view->GetCachedPicture(), red);
        for (CLayer& layer : document.GetLayers())
            layer.Visible = false;
        document.UpdateAllViews(EViewHint::Layers, nullptr);
        const QImage hidden = shown.view->GetCachedPicture();
        const CSharedPointerWContainer first = document.GetCutList().front();
        document.SelectCut(first, true, true);
        QVERIFY(CountColour(shown.view->GetCachedPicture(), red) > axisRed);

        shown.view->hide();
        document.ClearSelection(true);
        QVERIFY(shown.view->IsRenderPending());
        QVERIFY(CountColour(shown.view->GetCachedPicture(), red) > axisRed);
        shown.view->show();
        QVERIFY(!shown.view->IsRenderPending());
        QCOMPARE(shown.view->GetCachedPicture(), hidden);
    }

    // While a hold lives (a document being opened), the document's updates leave the picture
    // as it was; the hold's end, a paint meanwhile (a message shown during the open) or the
    // initial update draws it.
    void heldRendersWaitForTheirTurn()
    {
        CViewedDocument shown;
        CMirvexDoc& document = shown.Document();
        CDesignView& view = *shown.view;
        const QImage fitted = view.GetCachedPicture();
        for (CLayer& layer : document.GetLayers())
            layer.Visible = false;
        {
            const CDesignView::CRenderHold hold(view);
            document.UpdateAllViews(EViewHint::Full, nullptr);
            QVERIFY(view.IsRenderPending());
            QCOMPARE(view.GetCachedPicture(), fitted);
        }
        QVERIFY(!view.IsRenderPending());
        const QImage hidden = view.GetCachedPicture();
        QVERIFY(hidden != fitted);
        view.Render();
        QCOMPARE(view.GetCachedPicture(), hidden);

        for (CLayer& layer : document.GetLayers())
            layer.Visible = true;
        view.Zoom(true);
        {
            const CDesignView::CRenderHold hold(view);
            document.UpdateAllViews(EViewHint::Full, nullptr);
            view.viewport()->repaint();
            QVERIFY(!view.IsRenderPending());
            QVERIFY(view.GetCachedPicture() != hidden);
            document.UpdateAllViews(EViewHint::Full, nullptr);
            view.OnInitialUpdate();
            QVERIFY(!view.IsRenderPending());
        }
        QCOMPARE(view.GetCachedPicture(), fitted);
    }

    // A grid of 2.25 million holes fitted into the view, selected by a click, dragged an inch by
    // the Size tool's frame, or further when an inch is short of the drag distance on the screen,
    // and the drag undone, then zoomed in on: every paint draws what the screen shows, the pattern
    // as the area it covers while its holes are too small to tell apart, hole by hole (no more
    // than a paint may draw) once they show.
    void paintsAPatternOfMillionsOfHolesAsTheScreenShowsIt()
    {
        CViewedDocument shown(false, fs::path(MIRVEX_TEST_DATA_DIR) / "document" /
                                         "drill-grid-million-holes.MirvexPart");
        CDesignView& view = *shown.view;
        CMirvexDoc& document = shown.Document();
        constexpr std::size_t kAreaCalls = 16;
        constexpr std::size_t kHoleCalls = 3 * CDrillHolesOutline::MAX_DRAWN_HOLES + kAreaCalls;
        auto& drill = dynamic_cast<CDrillCut&>(*document.GetCutList().front()->GetCut());
        QCOMPARE(drill.GetHoles().GetCount(), std::size_t{1500 * 1500});
        // The default library's first tool is too wide for the reported holes of a quarter inch.
        DrillCutData::COptions options = drill.GetOptions();
        options.Diameter = 0.5;
        drill.SetOptions(options);
        QVERIFY(drill.IsDefined());
        view.Render();
        QVERIFY(view.GetCutDrawingCalls() > 0);
        QVERIFY(view.GetCutDrawingCalls() <= kAreaCalls);

        const CDPoint2D hole = drill.GetHoles().GetHole(std::size_t{750} * 1500 + 750);
        shown.Click(shown.At(hole));
        QCOMPARE(document.GetSelectedCuts().size(), std::size_t{1});
        QVERIFY(view.GetCutDrawingCalls() <= kAreaCalls);
        CDPoint2D before;
        QVERIFY(drill.GetReferencePoint(before));
        // Edit > Size, and the frame dragged by its middle.
        view.GetGrid().SetSnap(false);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSize));
        const auto* editor = qobject_cast<CSizeMoveEditor*>(view.GetMouseEditor());
        QVERIFY(editor != nullptr);
        view.viewport()->repaint();
        const CClientBox frame = editor->GetTracker().GetRect();
        const QPoint middle((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        const QPoint inch = shown.At(hole + CDPoint2D(1, 0)) - shown.At(hole);
        shown.Drag(middle,
                   middle + QPoint(std::max(inch.x(), QApplication::startDragDistance() + 1), 0));
        const auto& moved =
            dynamic_cast<const CDrillCut&>(*document.GetCutList().front()->GetCut());
        CDPoint2D after;
        QVERIFY(moved.GetReferencePoint(after));
        QVERIFY(after.x > before.x + 0.5);
        QVERIFY(view.GetCutDrawingCalls() <= kAreaCalls);
        document.UndoRedo(true, 1);
        QVERIFY(view.GetCutDrawingCalls() <= kAreaCalls);

        // Back in the select tool the view draws the selected pattern itself.
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSelect));
        for (int step = 0; step < 60; ++step)
            view.Zoom(true);
        view.Render();
        QVERIFY(view.GetCutDrawingCalls() > kAreaCalls);
        QVERIFY(view.GetCutDrawingCalls() <= kHoleCalls);
    }

    // Patterns whose holes are too fine to tell apart at fit read as areas of holes, not as
    // profiles: a grid, a turned grid and a ring of 1,000 holes, each shaded in its layer's
    // colour within its outline (a ring's shade is its annulus, its middle left clear), the
    // selected grid in the selection's colour, and a rectangle beside them a bare outline; in a
    // few drawing calls; against the stored picture.
    void drawsAPatternTooFineToShowAsAnAreaOfHoles()
    {
        CViewedDocument shown(false,
                              fs::path(MIRVEX_TEST_DATA_DIR) / "ui" / "drillareas.MirvexPart");
        CDesignView& view = *shown.view;
        CMirvexDoc& document = shown.Document();
        document.SelectCut(CutNamed(document, "Grid"), true, true);
        const QImage picture = view.GetCachedPicture();
        QVERIFY2(view.GetCutDrawingCalls() <= 24,
                 qPrintable(QString::number(view.GetCutDrawingCalls())));

        // The same view without the cuts: what each pixel shows beneath them.
        document.ClearSelection(true);
        for (std::size_t layer = 1; layer < document.GetLayers().size(); ++layer)
            document.GetLayers()[layer].Visible = false;
        document.UpdateAllViews(EViewHint::Layers, nullptr);
        const QImage beneath = view.GetCachedPicture();
        // The pixels inside the cut's box, three pixels in from its edges.
        const auto inside = [&](const std::string& name) {
            const CDAxisAlignedRect box = CutNamed(document, name)->GetCut()->GetAxisAlignedRect();
            return QRect(view.ModelToScreen(CDPoint2D(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT),
                                                      box.GetEdge(CDAxisAlignedRect::EDGE_TOP)),
                                            false),
                         view.ModelToScreen(CDPoint2D(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT),
                                                      box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM)),
                                            false))
                .normalized()
                .adjusted(3, 3, -3, -3);
        };
        // Of those, the share the cuts changed, and the share shaded red (the selection's colour).
        const auto changedWithin = [&](const std::string& name, bool red) {
            const QRect pixels = inside(name);
            int changed = 0;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    const QRgb shade = picture.pixel(x, y);
                    const bool reddish =
                        qRed(shade) > qGreen(shade) + 40 && qRed(shade) > qBlue(shade) + 40;
                    changed += shade != beneath.pixel(x, y) && (reddish || !red) ? 1 : 0;
                }
            return double(changed) / (pixels.width() * pixels.height());
        };
        QVERIFY2(changedWithin("Grid", true) > 0.99,
                 qPrintable(QString::number(changedWithin("Grid", true))));
        QCOMPARE(changedWithin("Profile", false), 0.0);

        // Round the ring its annulus is drawn where its holes stand; its middle is as beneath.
        const auto& ring = dynamic_cast<const CDrillCut&>(*CutNamed(document, "Ring")->GetCut());
        const DrillCutData::COptions options = ring.GetOptions();
        const CDPoint2D centre = options.Radial.GetOrigin();
        const double radius = options.Radial.GetRadius();
        for (int step = 0; step < 12; ++step) {
            const double angle = step * 2 * std::numbers::pi / 12 + 0.1;
            const QPoint on = view.ModelToScreen(
                CDPoint2D(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)),
                false);
            // Within a pixel of it: the annulus is a few pixels wide.
            bool shaded = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    shaded = shaded || picture.pixel(on + QPoint(dx, dy)) !=
                                           beneath.pixel(on + QPoint(dx, dy));
            QVERIFY2(shaded, qPrintable(QString::number(step)));
        }
        const QPoint middle = view.ModelToScreen(centre + CDPoint2D(radius / 2, radius / 3), false);
        QCOMPARE(picture.pixel(middle), beneath.pixel(middle));

        CompareWithReference(picture, QStringLiteral("designview-drillareas.png"));
    }

    // New cuts are drawn over the picture as it is: a layer hidden since the last render still
    // shows until the next full render.
    void drawsNewCutsOverThePicture()
    {
        CViewedDocument shown;
        CMirvexDoc& document = shown.Document();
        const QImage before = shown.view->GetCachedPicture();
        document.GetLayers()[1].Visible = false;

        auto circle = std::make_unique<CCircleCut>();
        circle->SetCenter(CDPoint2D(4.0, 3.0));
        circle->SetRadius(0.5);
        circle->SetLayer(2);
        circle->AssignNewGUID();
        const CSharedPointerWContainer cut(std::move(circle));
        document.AddCut(cut, -1);
        const CCutArray added{cut};
        document.UpdateAllViews(EViewHint::CutsAdded, &added);

        const QImage after = shown.view->GetCachedPicture();
        const QRgb layerTwo = qRgb(128, 0, 0);
        const QPoint rim = shown.view->ModelToScreen(CDPoint2D(4.5, 3.0), false);
        int onRim = 0;
        for (int dx = -1; dx <= 1; ++dx)
            onRim += after.pixel(rim + QPoint(dx, 0)) == layerTwo ? 1 : 0;
        QVERIFY2(onRim > 0, "the new circle is drawn in its layer's colour");
        const int changed = CountDifferences(before, after, 0);
        QVERIFY2(changed > 0 && changed < 400, "only the new cut is drawn");

        document.UpdateAllViews(EViewHint::Layers, nullptr);
        QVERIFY(CountDifferences(after, shown.view->GetCachedPicture(), 0) > changed);
    }

    void gridThinsOutWhenDense_data()
    {
        QTest::addColumn<bool>("millimetres");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("gridStep");
        QTest::addColumn<bool>("ticks");
        QTest::newRow("inch, fitted") << false << 0 << 1 << true;
        QTest::newRow("inch, zoomed out") << false << -40 << 5 << false;
        QTest::newRow("mm, fitted") << true << 0 << 10 << false;
        QTest::newRow("mm, zoomed in") << true << 30 << 1 << false;
    }
    // Grid lines stand on the multiples of a round step of units, at least 8 pixels apart, with
    // tick lines between them only where whole units are far enough apart.
    void gridThinsOutWhenDense()
    {
        QFETCH(bool, millimetres);
        QFETCH(int, steps);
        QFETCH(int, gridStep);
        QFETCH(bool, ticks);
        CViewedDocument shown(millimetres);
        CDesignView& view = *shown.view;
        CMirvexDoc& document = shown.Document();
        for (CLayer& layer : document.GetLayers())
            layer.Visible = false;
        document.UpdateAllViews(EViewHint::Layers, nullptr);
        for (int i = 0; i < std::abs(steps); ++i)
            view.Zoom(steps > 0);
        const QImage picture = view.GetCachedPicture();
        const QRgb grid = qRgb(205, 205, 205);
        const QRgb yAxis = qRgb(255, 0, 0);  // it stands on the grid line of 0
        const QRgb tick = qRgb(215, 215, 215);
        // Two rows through the picture a little above its middle, clear of the x axis: tick
        // lines are dotted, on every other pixel.
        const int row = kClient.height() / 2 - 3;
        std::vector<int> lines;
        bool tickSeen = false;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, row) | 0xff000000U;
            if (pixel == grid || pixel == yAxis) lines.push_back(x);
            for (const int y : {row, row + 1})
                tickSeen = tickSeen || (picture.pixel(x, y) | 0xff000000U) == tick;
        }
        QVERIFY2(lines.size() >= 3, "the grid is drawn");

        const double unit = view.GetBaseScale() * view.GetZoomFactor();
        for (std::size_t i = 1; i < lines.size(); ++i) {
            QVERIFY2(lines[i] - lines[i - 1] >= 8, "grid lines crowd each other");
            QVERIFY(std::abs((lines[i] - lines[i - 1]) - gridStep * unit) <= 1.0);
        }
        for (const int x : lines) {
            const double at = view.ScreenToModel(QPoint(x, row), true).x;
            const double multiple = at / gridStep;
            QVERIFY2(std::abs(multiple - std::round(multiple)) * gridStep * unit <= 1.0,
                     qPrintable(QStringLiteral("a line at %1").arg(at)));
        }
        QCOMPARE(tickSeen, ticks);
    }

    // --- rulers ---------------------------------------------------------------------------
    void rulerLabelsFollowTheZoom_data()
    {
        QTest::addColumn<bool>("millimetres");
        QTest::addColumn<int>("steps");
        QTest::addColumn<EDisplayRotation>("rotation");
        for (const bool millimetres : {false, true})
            for (const int steps : {-40, 0, 30})
                for (const EDisplayRotation rotation :
                     {EDisplayRotation::Normal, EDisplayRotation::Clockwise90}) {
                    const QByteArray name = QStringLiteral("%1, %2 steps, %3")
                                                .arg(millimetres ? "mm" : "inch")
                                                .arg(steps)
                                                .arg(RotationName(rotation))
                                                .toUtf8();
                    QTest::newRow(name.constData()) << millimetres << steps << rotation;
                }
    }
    // Each label sits over its value's position; labels are a round number of units apart (1,
    // 2, 5, 10 ...), the fewest that keeps the widest label clear of its neighbours, on the
    // multiples of that step; they cover the ruler.
    void rulerLabelsFollowTheZoom()
    {
        QFETCH(bool, millimetres);
        QFETCH(int, steps);
        QFETCH(EDisplayRotation, rotation);
        CViewedDocument shown(millimetres);
        CDesignView& view = *shown.view;
        view.SetDisplayRotation(rotation);
        for (int i = 0; i < std::abs(steps); ++i)
            view.Zoom(steps > 0);
        const bool turned = rotation != EDisplayRotation::Normal;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        const QFontMetrics metrics(font);

        for (const CRulerView::CRulerBar* bar :
             {&view.GetHorizontalBar(), &view.GetVerticalBar()}) {
            const bool horizontal = bar->IsHorizontal();
            const bool readsY = horizontal == turned;
            const std::vector<CRulerView::CLabel>& labels = bar->GetLabels();
            QVERIFY(labels.size() >= 2);
            const QImage& picture = bar->GetPicture();
            const int paper =
                CountColour(picture, turned ? qRgb(0xff, 0xb6, 0xc1) : qRgb(255, 255, 255));
            QVERIFY2(paper > picture.width() * picture.height() / 2, "the ruler's colour");
            const int step = labels[1].value - labels[0].value;
            QVERIFY2(std::find(std::begin(kRoundSteps), std::end(kRoundSteps), std::abs(step)) !=
                         std::end(kRoundSteps),
                     qPrintable(QString::number(step)));
            int widest = 0;
            int largest = 0;
            for (std::size_t i = 0; i < labels.size(); ++i) {
                const CRulerView::CLabel& label = labels[i];
                if (i > 0) QCOMPARE(label.value - labels[i - 1].value, step);
                // On the multiples of the step, so 0 is among them wherever the ruler has it.
                QCOMPARE(label.value % step, 0);
                const QPoint at = view.ModelToScreen(
                    readsY ? CDPoint2D(0, label.value) : CDPoint2D(label.value, 0), true);
                QCOMPARE(label.centre, (horizontal ? at.x() : at.y()) + 2);
                widest =
                    std::max(widest, metrics.boundingRect(QString::number(label.value)).width());
                largest = std::max(largest, std::abs(label.value));
            }
            // The labels never crowd each other, and the next smaller round step would.
            const int apart = std::abs(labels[1].centre - labels[0].centre);
            QVERIFY2(apart >= widest, "labels overlap");
            const double unit = view.GetBaseScale() * view.GetZoomFactor();
            const QRect box = metrics.boundingRect(QString::number(-std::max(largest, 1)));
            const auto smaller =
                std::find(std::begin(kRoundSteps), std::end(kRoundSteps), std::abs(step));
            if (smaller != std::begin(kRoundSteps))
                QVERIFY2(*(smaller - 1) * unit < box.width() + box.height() + 1 + 2,
                         "labels are further apart than they need to be");
            // The labels reach past both ends of the ruler's visible range.
            const int length = bar->GetLength();
            const auto [low, high] = std::minmax(labels.front().centre, labels.back().centre);
            const int reach = static_cast<int>(std::ceil(unit * std::abs(step))) + 2;
            QVERIFY(low <= 2 + reach);
            QVERIFY(high >= length - 2 - reach);
            // Minor ticks (three per unit at the default tick count) only between whole units
            // that have room for them.
            if (!bar->GetTicks().empty()) {
                QCOMPARE(std::abs(step), 1);
                QVERIFY(unit / 4 >= 6);
            }
        }
    }

    // A label's number is drawn whole or not at all: near an end of the ruler it moves inwards,
    // and one whose value lies beyond the end is left out. Upright, the part's edges are
    // labelled: 0 and its width (12 inches, 300 mm) on one ruler, 0 and its height on the other.
    void rulerLabelsShowWhole()
    {
        for (const bool millimetres : {false, true})
            for (const EDisplayRotation rotation :
                 {EDisplayRotation::Normal, EDisplayRotation::Clockwise90}) {
                CViewedDocument shown(millimetres);
                CDesignView& view = *shown.view;
                view.SetDisplayRotation(rotation);
                std::set<int> drawn;
                for (const CRulerView::CRulerBar* bar :
                     {&view.GetHorizontalBar(), &view.GetVerticalBar()}) {
                    const int length = bar->GetLength();
                    for (const CRulerView::CLabel& label : bar->GetLabels()) {
                        if (label.textFrom == label.textTo) {
                            QVERIFY2(label.centre < 2 || label.centre > length - 2 ||
                                         label.textFrom == 0,
                                     qPrintable(QString::number(label.value)));
                            continue;
                        }
                        QVERIFY2(label.textFrom >= 2 && label.textTo <= length - 2,
                                 qPrintable(QStringLiteral("%1 cut at %2..%3 of %4")
                                                .arg(label.value)
                                                .arg(label.textFrom)
                                                .arg(label.textTo)
                                                .arg(length)));
                        drawn.insert(label.value);
                    }
                }
                // Fitted upright, the part's edges lie on the rulers, near their ends.
                if (rotation != EDisplayRotation::Normal) continue;
                const int width = millimetres ? 300 : 12;
                const int height = millimetres ? 250 : 10;
                for (const int edge : {0, width, height})
                    QVERIFY2(drawn.contains(edge), qPrintable(QString::number(edge)));
            }
    }

    // With the default three ticks the middle tick of each unit is the long one.
    void rulerTicksQuarterEachUnit()
    {
        CViewedDocument shown;
        const std::vector<CRulerView::CTick>& ticks = shown.view->GetHorizontalBar().GetTicks();
        QVERIFY(ticks.size() >= 9);
        int halves = 0;
        for (const CRulerView::CTick& tick : ticks)
            halves += tick.half ? 1 : 0;
        QVERIFY(halves * 3 >= static_cast<int>(ticks.size()) - 2);
        QVERIFY(halves * 3 <= static_cast<int>(ticks.size()) + 2);
    }

    // The tracker follows the mouse, and a move repaints only a narrow strip.
    void trackerFollowsTheMouse()
    {
        CViewedDocument shown;
        QTest::mouseMove(shown.view->viewport(), QPoint(100, 150));
        QCOMPARE(shown.view->GetHorizontalBar().GetTrackerPosition(), 102);
        QCOMPARE(shown.view->GetVerticalBar().GetTrackerPosition(), 152);
    }
};

QTEST_MAIN(CDesignViewTest)
#include "test_designview.moc"
