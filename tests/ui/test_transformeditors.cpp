// The transform tools in the main window, driven by mouse and key events on the design view's
// client area and by typing into the ribbon: size and move (tracker handles with the aspect rule,
// a drag of the middle, arrow-key nudges, typed width, height, X and Y, also with the display
// turned by a quarter and in millimetres), rotate (a handle drag, a typed angle) and the flip
// tool behind Flip Line and the three Mirror commands. Each change is measured on the cuts' box
// in part units and is one undo step; undo gives the file back byte for byte. The live changes of
// every drag run inside the document's bracket.
//
// The part is the fixture with every kind (tests/data/ui/everykind.MirvexPart): the rectangle
// "CRectangleCut" is 1 wide and 1.5 high about (-2.4, -0.25) in model coordinates; the line cut
// "Path ü✓" gets a straight second segment instead of its arc, so that it may be stretched along
// one axis (a path with an arc, like a circle, only scales uniformly; a rectangle along the axes
// stretches).
#include "commands/commandmanager.h"
#include "commands/cutcommands.h"
#include "cuts/basecut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/primativecut.h"
#include "cuts/rectanglecut.h"
#include "designviewfixture.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/editors/flipeditor.h"
#include "ui/editors/primativecuteditor.h"
#include "ui/editors/rotateeditor.h"
#include "ui/editors/shiftpointeditor.h"
#include "ui/editors/sizemoveeditor.h"
#include "ui/editors/sizetracker.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

constexpr double kTolerance = 1e-9;

// The fixture's text with the path's arc turned into a straight segment between the same ends.
std::string StraightenedFixture(bool millimetres)
{
    std::string text = FixtureText(millimetres);
    Replace(text, "<Segment Class=\"CDArc2D\">", "<Segment Class=\"CDLine2D\">");
    const std::size_t arc = text.find("<CDArc2DData Version=\"1\">");
    const std::size_t magnitude = text.find("<Mag>0.5</Mag>", arc);
    if (arc == std::string::npos || magnitude == std::string::npos) qFatal("no arc to straighten");
    text.erase(magnitude, std::string("<Mag>0.5</Mag>").size());
    Replace(text, "<CDArc2DData Version=\"1\">", "<CDLine2DData Version=\"1\">");
    Replace(text, "</CDArc2DData>", "</CDLine2DData>");
    return text;
}

// The main window on a copy of the straightened fixture, grid snapping off, the rectangle
// selected.
struct CTransformWindow : CShownProgram
{
    explicit CTransformWindow(bool millimetres = false)
        : CShownProgram(StraightenedFixture(millimetres)),
          view(&View())
    {
        view->GetGrid().SetSnap(false);
        rectangle = CutNamed(Document(), "CRectangleCut");
        Select({rectangle});
        before = FileText(Document());
    }

    void Select(const CCutArray& cuts)
    {
        Document().SetSelectMode(true);
        Document().ClearSelection(true);
        for (const CSharedPointerWContainer& cut : cuts)
            Document().SelectCut(cut, false, true);
        frame.UpdateFromDocument();
    }
    // The box of the cuts in part units (the part's origin coordinates).
    [[nodiscard]] CDAxisAlignedRect PartBox(const CCutArray& cuts)
    {
        CDPoint2D ul;
        CDPoint2D lr;
        GetCutsAxisAlignedRect(cuts).GetCorners(ul, lr);
        Document().ConvertOrigin(ul, true);
        Document().ConvertOrigin(lr, true);
        return {ul, lr};
    }
    [[nodiscard]] CDAxisAlignedRect ModelBox(const CCutArray& cuts) const
    {
        return GetCutsAxisAlignedRect(cuts);
    }
    // The model length of one client pixel.
    [[nodiscard]] double Pixel() const
    {
        return 1.0 / (view->GetBaseScale() * view->GetZoomFactor());
    }
    template <class TEditor>
    [[nodiscard]] TEditor* Editor() const
    {
        return qobject_cast<TEditor*>(view->GetMouseEditor());
    }
    void UndoAll(int steps)
    {
        for (int step = 0; step < steps; ++step)
            Send(RIBBON_COMMAND::kUndo);
    }

    CDesignView* view;
    CSharedPointerWContainer rectangle;
    std::string before;
};

void ExpectBox(const CDAxisAlignedRect& box, double left, double bottom, double width,
               double height, double tolerance)
{
    CDPoint2D ul;
    CDPoint2D lr;
    box.GetCorners(ul, lr);
    QVERIFY2(std::abs(ul.x - left) <= tolerance, qPrintable(QString::number(ul.x)));
    QVERIFY2(std::abs(lr.y - bottom) <= tolerance, qPrintable(QString::number(lr.y)));
    QVERIFY2(std::abs(box.GetWidth() - width) <= tolerance,
             qPrintable(QString::number(box.GetWidth())));
    QVERIFY2(std::abs(box.GetHeight() - height) <= tolerance,
             qPrintable(QString::number(box.GetHeight())));
}

QPoint Centre(const CClientBox& box)
{
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// A rectangle that counts the changes made to it, and those made outside the document's bracket
// (where a snapshot or a view could read half a change).
class CWatchedRectangle final : public CRectangleCut
{
  public:
    struct CCounts
    {
        int changes = 0;
        int outside = 0;
    };

    CWatchedRectangle(const CRectangleCut& from, const CMirvexDoc& document, CCounts& counts)
        : CRectangleCut(from),
          m_document(document),
          m_counts(counts)
    {}

    // Commands put copies in the cut's place: they are watched too.
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override
    {
        return std::make_unique<CWatchedRectangle>(*this, m_document, m_counts);
    }

    void Translate(const CDDelta2D& delta, bool forceRebuild) override
    {
        Count();
        CRectangleCut::Translate(delta, forceRebuild);
    }
    void Rotate(const CMatrix3DSlow& matrix, double angle) override
    {
        Count();
        CRectangleCut::Rotate(matrix, angle);
    }
    void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors) override
    {
        Count();
        CRectangleCut::Scale(matrix, factors);
    }
    void MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to) override
    {
        Count();
        CRectangleCut::MoveControlPoint(handle, to);
    }
    void CreateBackup() override
    {
        Count();
        CRectangleCut::CreateBackup();
    }
    void RestoreBackup() override
    {
        Count();
        CRectangleCut::RestoreBackup();
    }
    void DeleteBackup() override
    {
        Count();
        CRectangleCut::DeleteBackup();
    }

  private:
    void Count() const
    {
        ++m_counts.changes;
        if (!m_document.IsChanging()) ++m_counts.outside;
    }

    const CMirvexDoc& m_document;
    CCounts& m_counts;
};

}  // namespace

Q_DECLARE_METATYPE(ETrackerHit)
Q_DECLARE_METATYPE(EDisplayRotation)

class TestTransformEditors : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // The tracker's handles by screen height and capabilities, and the factors of a drag.
    void trackerGeometry()
    {
        const int all = CBaseCut::CAPABILITY_SCALE_UNIFORM | CBaseCut::CAPABILITY_STRAIGHT_LINES |
                        CBaseCut::CAPABILITY_SCALE_ONE_AXIS;
        struct CScreen
        {
            int height;
            int handle;
            int picture;
        };
        for (const CScreen screen :
             {CScreen{599, 6, 11}, CScreen{600, 8, 11}, CScreen{601, 8, 15}}) {
            const CMyRectTracker tracker(screen.height);
            QCOMPARE(tracker.GetHandleSize(), screen.handle);
            QCOMPARE(tracker.GetPictureSize(), screen.picture);
        }
        CMyRectTracker tracker(800);
        tracker.SetRect({100, 100, 200, 150});
        tracker.SetCapabilities(all);
        QCOMPARE(tracker.GetHandleRect(ETrackerHit::TopLeft), (CClientBox{99, 99, 107, 107}));
        QCOMPARE(tracker.GetHandleRect(ETrackerHit::Right), (CClientBox{193, 121, 201, 129}));
        QCOMPARE(tracker.HitTest({100, 100}), ETrackerHit::TopLeft);
        QCOMPARE(tracker.HitTest({199, 125}), ETrackerHit::Right);
        QCOMPARE(tracker.HitTest({150, 125}), ETrackerHit::Middle);
        QCOMPARE(tracker.HitTest({202, 125}), ETrackerHit::Nothing);
        // Without the scaling capabilities there are no handles: every press in the box moves.
        tracker.SetCapabilities(CBaseCut::CAPABILITY_MOVE_AND_SIZE);
        QCOMPARE(tracker.GetHandleMask(), 0U);
        QCOMPARE(tracker.HitTest({100, 100}), ETrackerHit::Middle);
        // Only vertical stretching: top and bottom, no corners.
        tracker.SetCapabilities(CBaseCut::CAPABILITY_STRAIGHT_LINES);
        QCOMPARE(tracker.HitTest({100, 100}), ETrackerHit::Middle);
        QCOMPARE(tracker.HitTest({150, 100}), ETrackerHit::Top);
    }

    void trackerDragFactors_data()
    {
        QTest::addColumn<ETrackerHit>("hit");
        QTest::addColumn<double>("boxHeight");
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<double>("sx");
        QTest::addColumn<double>("sy");
        // A box shown 100 by 50 pixels at (0, 0), its model box 2 by 1.
        QTest::newRow("corner keeps the aspect")
            << ETrackerHit::BottomRight << 1.0 << QPoint(150, 60) << 1.5 << 1.5;
        QTest::newRow("right side alone")
            << ETrackerHit::Right << 1.0 << QPoint(150, 80) << 1.5 << 1.0;
        QTest::newRow("right side stops 2 pixels right of the left")
            << ETrackerHit::Right << 1.0 << QPoint(-40, 20) << 0.02 << 1.0;
        QTest::newRow("top side stops 2 pixels above the bottom")
            << ETrackerHit::Top << 1.0 << QPoint(10, 90) << 1.0 << 0.04;
        QTest::newRow("corner of a flat box scales by its width")
            << ETrackerHit::BottomRight << 0.0 << QPoint(200, 40) << 2.0 << 2.0;
    }
    void trackerDragFactors()
    {
        QFETCH(ETrackerHit, hit);
        QFETCH(double, boxHeight);
        QFETCH(QPoint, mouse);
        QFETCH(double, sx);
        QFETCH(double, sy);
        const CClientBox box{0, 0, 100, boxHeight == 0.0 ? 0 : 50};
        const CDAxisAlignedRect bounds(0.0, 0.0, 2.0, boxHeight);
        const CTrackerDrag drag(hit, box, bounds, EDisplayRotation::Normal);
        const CDScale2D factors = drag.ComputeScale(mouse);
        QVERIFY(std::isfinite(factors.GetX()) && std::isfinite(factors.GetY()));
        QCOMPARE(factors.GetX(), sx);
        QCOMPARE(factors.GetY(), sy);
    }

    // A drag of the tracker's middle moves the rectangle with the mouse; a drag from a handle
    // resizes it about the opposite corner or side, the corners keeping its shape. With the
    // display turned by a quarter, the handles work along the model axis they show.
    void resizeAndMoveByDrag_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::addColumn<EDisplayRotation>("rotation");
        QTest::addColumn<ETrackerHit>("hit");
        QTest::addColumn<QPoint>("drag");
        const QString path = QStringLiteral("Path ü✓");
        const QString rectangle = QStringLiteral("CRectangleCut");
        for (const auto& [name, rotation] : {std::pair{"", EDisplayRotation::Normal},
                                             std::pair{" turned", EDisplayRotation::Clockwise90}}) {
            const QString suffix = QString::fromLatin1(name);
            QTest::newRow(qPrintable("middle" + suffix))
                << path << rotation << ETrackerHit::Middle << QPoint(40, -25);
            QTest::newRow(qPrintable("right" + suffix))
                << path << rotation << ETrackerHit::Right << QPoint(30, 7);
            QTest::newRow(qPrintable("top" + suffix))
                << path << rotation << ETrackerHit::Top << QPoint(3, -20);
            QTest::newRow(qPrintable("bottom-left" + suffix))
                << path << rotation << ETrackerHit::BottomLeft << QPoint(-25, 10);
            QTest::newRow(qPrintable("top-right" + suffix))
                << path << rotation << ETrackerHit::TopRight << QPoint(20, -40);
            // A rectangle along the axes stretches by its side handles and stays a rectangle.
            QTest::newRow(qPrintable("rectangle right" + suffix))
                << rectangle << rotation << ETrackerHit::Right << QPoint(30, 7);
            QTest::newRow(qPrintable("rectangle top" + suffix))
                << rectangle << rotation << ETrackerHit::Top << QPoint(3, -20);
        }
    }
    void resizeAndMoveByDrag()
    {
        QFETCH(QString, cut);
        QFETCH(EDisplayRotation, rotation);
        QFETCH(ETrackerHit, hit);
        QFETCH(QPoint, drag);
        CTransformWindow window;
        window.view->OnRotateDisplay(static_cast<int>(rotation));
        const CCutArray cuts{CutNamed(window.Document(), cut.toStdString())};
        QVERIFY(!cuts.front().IsNull());
        window.Select(cuts);
        const CDAxisAlignedRect start = window.ModelBox(cuts);
        window.Send(RIBBON_COMMAND::kSize);
        auto* editor = window.Editor<CSizeMoveEditor>();
        QVERIFY(editor != nullptr);
        QVERIFY(editor->GetTracker().HasHandle(ETrackerHit::Right) &&
                editor->GetTracker().HasHandle(ETrackerHit::TopRight));
        const CMyRectTracker& tracker = editor->GetTracker();
        const QPoint from = hit == ETrackerHit::Middle ? Centre(tracker.GetRect())
                                                       : Centre(tracker.GetHandleRect(hit));
        const CClientBox frame = tracker.GetRect();
        const int undoBefore = window.UndoCount();
        window.Drag(from, from + drag);
        QCOMPARE(window.UndoCount(), undoBefore + 1);
        const CDAxisAlignedRect after = window.ModelBox(cuts);
        const double pixel = window.Pixel();
        const bool turned = rotation == EDisplayRotation::Clockwise90;
        QVERIFY(pixel > 0.0);
        // Which model axis the screen's x shows.
        const CDPoint2D screenX(window.ModelAt(QPoint(1, 0)).x - window.ModelAt(QPoint(0, 0)).x,
                                window.ModelAt(QPoint(1, 0)).y - window.ModelAt(QPoint(0, 0)).y);
        QCOMPARE(std::abs(screenX.y) > std::abs(screenX.x), turned);
        switch (hit) {
        case ETrackerHit::Middle: {
            const CDPoint2D moved = window.ModelAt(from + drag);
            const CDPoint2D pressed = window.ModelAt(from);
            QVERIFY(std::abs(after.GetWidth() - start.GetWidth()) < kTolerance);
            QVERIFY(std::abs(after.GetCenter().x - start.GetCenter().x - (moved.x - pressed.x)) <
                    kTolerance);
            QVERIFY(std::abs(after.GetCenter().y - start.GetCenter().y - (moved.y - pressed.y)) <
                    kTolerance);
            break;
        }
        case ETrackerHit::Right:
        case ETrackerHit::Top: {
            // One model axis grows as the frame's side follows the mouse; the other stays.
            const bool right = hit == ETrackerHit::Right;
            const double side = right ? frame.Width() : frame.Height();
            const double reached =
                right ? from.x() + drag.x() - frame.left : frame.bottom - (from.y() + drag.y());
            const double factor = reached / side;
            const bool alongX = right != turned;
            const double width = alongX ? start.GetWidth() * factor : start.GetWidth();
            const double height = alongX ? start.GetHeight() : start.GetHeight() * factor;
            QVERIFY2(std::abs(after.GetWidth() - width) < kTolerance,
                     qPrintable(QString::number(after.GetWidth())));
            QVERIFY2(std::abs(after.GetHeight() - height) < kTolerance,
                     qPrintable(QString::number(after.GetHeight())));
            break;
        }
        default:
            // A corner keeps the shape and grows.
            QVERIFY(std::abs(after.GetHeight() / after.GetWidth() -
                             start.GetHeight() / start.GetWidth()) < kTolerance);
            QVERIFY(after.GetWidth() > start.GetWidth() + 10 * pixel);
            break;
        }
        // The side opposite the handle stays where it was on the screen.
        window.Client()->repaint();
        if (hit == ETrackerHit::Right) QVERIFY(std::abs(tracker.GetRect().left - frame.left) <= 1);
        if (hit == ETrackerHit::Top)
            QVERIFY(std::abs(tracker.GetRect().bottom - frame.bottom) <= 1);
        window.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(window.view->GetActiveEditor(), nullptr);
        window.UndoAll(1);
        QCOMPARE(FileText(window.Document()), window.before);
    }

    // Escape during a resize puts the cuts back and records nothing.
    void escapeCancelsADrag()
    {
        CTransformWindow window;
        window.Send(RIBBON_COMMAND::kSize);
        auto* editor = window.Editor<CSizeMoveEditor>();
        QVERIFY(editor != nullptr);
        const QPoint from = Centre(editor->GetTracker().GetHandleRect(ETrackerHit::BottomRight));
        const int undoBefore = window.UndoCount();
        QTest::mousePress(window.Client(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window.Client(), from + QPoint(30, 30));
        QVERIFY(FileText(window.Document()) != window.before);
        QTest::keyClick(window.Client(), Qt::Key_Escape);
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, from + QPoint(30, 30));
        QCOMPARE(window.UndoCount(), undoBefore);
        QCOMPARE(FileText(window.Document()), window.before);
    }

    // The arrow keys nudge the selection by a pixel on the screen, each press one undo step;
    // turned by a quarter, "right" on the screen is along the model's y.
    void arrowKeysNudge_data()
    {
        QTest::addColumn<EDisplayRotation>("rotation");
        QTest::newRow("normal") << EDisplayRotation::Normal;
        QTest::newRow("turned") << EDisplayRotation::Clockwise90;
    }
    void arrowKeysNudge()
    {
        QFETCH(EDisplayRotation, rotation);
        CTransformWindow window;
        window.view->OnRotateDisplay(static_cast<int>(rotation));
        const CCutArray cuts{window.rectangle, CutNamed(window.Document(), "CCircleCut")};
        window.Select(cuts);
        const CDPoint2D start = window.ModelBox(cuts).GetCenter();
        window.Send(RIBBON_COMMAND::kSize);
        QVERIFY(window.Editor<CSizeMoveEditor>() != nullptr);
        const int undoBefore = window.UndoCount();
        QTest::keyClick(window.Client(), Qt::Key_Right);
        QTest::keyClick(window.Client(), Qt::Key_Right);
        QTest::keyClick(window.Client(), Qt::Key_Up);
        QCOMPARE(window.UndoCount(), undoBefore + 3);
        const CDPoint2D centre = window.ModelBox(cuts).GetCenter();
        const double pixel = window.Pixel();
        const CDPoint2D right =
            rotation == EDisplayRotation::Normal ? CDPoint2D(1.0, 0.0) : CDPoint2D(0.0, 1.0);
        const CDPoint2D up =
            rotation == EDisplayRotation::Normal ? CDPoint2D(0.0, 1.0) : CDPoint2D(-1.0, 0.0);
        QVERIFY(std::abs(centre.x - start.x - pixel * (2 * right.x + up.x)) < kTolerance);
        QVERIFY(std::abs(centre.y - start.y - pixel * (2 * right.y + up.y)) < kTolerance);
        window.UndoAll(3);
        QCOMPARE(FileText(window.Document()), window.before);
    }

    // Typed values in part units, inches and millimetres, also under a comma-decimal locale;
    // text that is no number and the present value record nothing.
    void typedSizeAndPosition_data()
    {
        QTest::addColumn<bool>("millimetres");
        QTest::addColumn<QString>("locale");
        QTest::newRow("inches") << false << "en_US";
        QTest::newRow("millimetres, comma decimals") << true << "de_DE";
    }
    void typedSizeAndPosition()
    {
        QFETCH(bool, millimetres);
        QFETCH(QString, locale);
        const CScopedUserLocale user{QLocale(locale)};
        CTransformWindow window(millimetres);
        const CCutArray cuts{window.rectangle};
        window.Send(RIBBON_COMMAND::kSize);
        QVERIFY(window.Editor<CSizeMoveEditor>() != nullptr);
        const bool uniform = (window.rectangle->GetCut()->GetCapabilities() &
                              CBaseCut::CAPABILITY_SCALE_UNIFORM) != 0;
        const int undoBefore = window.UndoCount();
        const QLocale shown(locale);
        window.TypeInBox(RIBBON_COMMAND::kSizeX, shown.toString(1.25));
        window.TypeInBox(RIBBON_COMMAND::kSizeY, shown.toString(-0.5));
        window.TypeInBox(RIBBON_COMMAND::kSizeWidth, QStringLiteral("2"));
        QCOMPARE(window.UndoCount(), undoBefore + 3);
        // The lower-left corner stays where X and Y put it.
        ExpectBox(window.PartBox(cuts), 1.25, -0.5, 2.0, uniform ? 3.0 : 1.5, 1e-9);
        // No number, and a height of 0, are refused with messages that name the box.
        QString noNumber;
        QString noSize;
        {
            CDialogScript script;
            script.EscapeMessage(noNumber).EscapeMessage(noSize);
            window.TypeInBox(RIBBON_COMMAND::kSizeHeight, QStringLiteral("abc"));
            window.TypeInBox(RIBBON_COMMAND::kSizeHeight, QStringLiteral("0"));
            QVERIFY(script.IsDone());
        }
        QCOMPARE(noNumber, QStringLiteral("Enter a number: Height"));
        QCOMPARE(noSize, QStringLiteral("Enter a number greater than 0: Height"));
        window.TypeInBox(RIBBON_COMMAND::kSizeWidth, shown.toString(2.0005));
        QCOMPARE(window.UndoCount(), undoBefore + 3);
        window.frame.UpdateFromDocument();
        QCOMPARE(window.Box(RIBBON_COMMAND::kSizeWidth)->text(), shown.toString(2.0, 'f', 3));
        // Another origin moves nothing; X and Y then show that corner.
        auto* origins = window.frame.GetRibbon()
                            ->FindElements(RIBBON_COMMAND::kSizeOrigin)
                            .front()
                            ->findChild<QComboBox*>();
        QVERIFY(origins != nullptr);
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(origins, Qt::Key_Down);
        RunSentCommands();
        QCOMPARE(window.Editor<CSizeMoveEditor>()->GetOrigin(),
                 CSizeMoveEditor::EOrigin::UpperRight);
        window.Client()->setFocus();
        window.frame.UpdateFromDocument();
        const double top = uniform ? 2.5 : 1.0;
        QCOMPARE(window.Box(RIBBON_COMMAND::kSizeX)->text(), shown.toString(3.25, 'f', 3));
        QCOMPARE(window.Box(RIBBON_COMMAND::kSizeY)->text(), shown.toString(top, 'f', 3));
        QCOMPARE(window.UndoCount(), undoBefore + 3);
        window.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(window.UndoCount(), undoBefore + 3);
        window.UndoAll(3);
        QCOMPARE(FileText(window.Document()), window.before);
    }

    // A drag of a rotate handle a quarter turn about the box's centre turns the rectangle live
    // and records one turn; Escape during a drag records nothing.
    void rotateByHandleDrag_data()
    {
        QTest::addColumn<EDisplayRotation>("rotation");
        QTest::newRow("normal") << EDisplayRotation::Normal;
        QTest::newRow("turned") << EDisplayRotation::CounterClockwise90;
    }
    void rotateByHandleDrag()
    {
        QFETCH(EDisplayRotation, rotation);
        CTransformWindow window;
        window.view->OnRotateDisplay(static_cast<int>(rotation));
        const CCutArray cuts{window.rectangle};
        const CDAxisAlignedRect start = window.ModelBox(cuts);
        window.Send(RIBBON_COMMAND::kRotate);
        auto* editor = window.Editor<CRotateEditor>();
        QVERIFY(editor != nullptr);
        window.Client()->repaint();
        const QRect box = editor->GetHandleBox();
        QVERIFY(box.width() >= CRotateEditor::kMinimumHandleBox);
        const QPoint centre = window.At(start.GetCenter());
        const QPoint press = editor->GetHandles()[1].center();
        const int undoBefore = window.UndoCount();

        QTest::mousePress(window.Client(), Qt::LeftButton, {}, press);
        QTest::mouseMove(window.Client(), press + QPoint(20, 20));
        QTest::keyClick(window.Client(), Qt::Key_Escape);
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, press + QPoint(20, 20));
        QCOMPARE(window.UndoCount(), undoBefore);
        QCOMPARE(FileText(window.Document()), window.before);

        // A quarter turn anticlockwise as the screen shows it, along the arc.
        const QPointF arm = press - centre;
        QTest::mousePress(window.Client(), Qt::LeftButton, {}, press);
        for (int step = 1; step <= 9; ++step) {
            const double angle = -std::numbers::pi / 2 * step / 9;
            const QPointF turned(arm.x() * std::cos(angle) - arm.y() * std::sin(angle),
                                 arm.x() * std::sin(angle) + arm.y() * std::cos(angle));
            QTest::mouseMove(window.Client(), centre + turned.toPoint());
        }
        const QPoint end = centre + QPoint(arm.y(), -arm.x());
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, end);
        QCOMPARE(window.UndoCount(), undoBefore + 1);
        const auto* rotated = dynamic_cast<const CRotatableCut*>(window.rectangle->GetCut());
        QVERIFY(rotated != nullptr);
        const double expected = CEditors::GetAngle(end, centre) - CEditors::GetAngle(press, centre);
        QVERIFY(std::abs(rotated->GetRotation() - expected) < 1e-9);
        QVERIFY(std::abs(expected - std::numbers::pi / 2) < 0.05);
        const CDAxisAlignedRect after = window.ModelBox(cuts);
        QVERIFY(std::abs(after.GetWidth() - start.GetHeight()) < 0.08);
        QVERIFY(std::abs(after.GetCenter().x - start.GetCenter().x) < 1e-9);
        window.Send(RIBBON_COMMAND::kDone);
        window.UndoAll(1);
        QCOMPARE(FileText(window.Document()), window.before);
    }

    // A typed angle: the single rectangle's absolute rotation (the present one records nothing);
    // for two cuts a turn about their common centre.
    void rotateByTypedAngle()
    {
        CTransformWindow window;
        const CCutArray cuts{window.rectangle};
        window.Send(RIBBON_COMMAND::kRotate);
        QVERIFY(window.Editor<CRotateEditor>() != nullptr);
        const int undoBefore = window.UndoCount();
        window.TypeInBox(RIBBON_COMMAND::kRotateAngle, QStringLiteral("30"));
        window.TypeInBox(RIBBON_COMMAND::kRotateAngle, QStringLiteral("30"));
        {
            QString message;
            CDialogScript script;
            script.EscapeMessage(message);
            window.TypeInBox(RIBBON_COMMAND::kRotateAngle, QStringLiteral("abc"));
            QVERIFY2(message.startsWith(QStringLiteral("Enter a number: ")), qPrintable(message));
        }
        QCOMPARE(window.UndoCount(), undoBefore + 1);
        const double c = std::cos(std::numbers::pi / 6);
        const double s = std::sin(std::numbers::pi / 6);
        ExpectBox(window.ModelBox(cuts), -2.4 - (c + 1.5 * s) / 2, -0.25 - (s + 1.5 * c) / 2,
                  c + 1.5 * s, s + 1.5 * c, 1e-9);
        window.TypeInBox(RIBBON_COMMAND::kRotateAngle, QStringLiteral("45"));
        QCOMPARE(window.UndoCount(), undoBefore + 2);
        QVERIFY(
            std::abs(dynamic_cast<const CRotatableCut*>(window.rectangle->GetCut())->GetRotation() -
                     std::numbers::pi / 4) < 1e-9);
        window.Send(RIBBON_COMMAND::kDone);

        const CCutArray pair{window.rectangle, CutNamed(window.Document(), "CCircleCut")};
        window.Select(pair);
        const CDPoint2D centre = window.ModelBox(pair).GetCenter();
        window.Send(RIBBON_COMMAND::kRotate);
        window.TypeInBox(RIBBON_COMMAND::kRotateAngle, QStringLiteral("90"));
        QCOMPARE(window.UndoCount(), undoBefore + 3);
        QVERIFY(std::abs(window.ModelBox(pair).GetCenter().x - centre.x) < 1e-9);
        QVERIFY(std::abs(window.ModelBox(pair).GetCenter().y - centre.y) < 1e-9);
        window.Send(RIBBON_COMMAND::kDone);
        window.UndoAll(3);
        QCOMPARE(FileText(window.Document()), window.before);
    }

    // Each mirror command adds reflected copies about the axis or line the clicks give; Flip
    // Line reflects in place. One undo step each.
    void flipAndMirror_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<EDisplayRotation>("rotation");
        const EDisplayRotation normal = EDisplayRotation::Normal;
        QTest::newRow("Mirror Vertical") << RIBBON_COMMAND::kMirrorVertical << normal;
        QTest::newRow("Mirror Horizontal") << RIBBON_COMMAND::kMirrorHorizontal << normal;
        QTest::newRow("Mirror Line") << RIBBON_COMMAND::kMirrorLine << normal;
        QTest::newRow("Flip Line") << RIBBON_COMMAND::kFlipLine << normal;
        QTest::newRow("Mirror Vertical turned")
            << RIBBON_COMMAND::kMirrorVertical << EDisplayRotation::Clockwise90;
        QTest::newRow("Flip Line turned")
            << RIBBON_COMMAND::kFlipLine << EDisplayRotation::Rotate180;
    }
    void flipAndMirror()
    {
        QFETCH(int, command);
        QFETCH(EDisplayRotation, rotation);
        CTransformWindow window;
        window.view->OnRotateDisplay(static_cast<int>(rotation));
        const int cutsBefore = window.Document().GetCutCount();
        const CDAxisAlignedRect start = window.ModelBox({window.rectangle});
        window.Send(command);
        auto* editor = window.Editor<CFlipEditor>();
        QVERIFY(editor != nullptr);
        const bool line =
            command == RIBBON_COMMAND::kMirrorLine || command == RIBBON_COMMAND::kFlipLine;
        const auto* label = qobject_cast<QLabel*>(
            window.frame.GetRibbon()->FindElements(RIBBON_COMMAND::kFlipInstructions).front());
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(),
                 UiString(line ? UI_STRING::kStartFlipLine : UI_STRING::kFlipAboutPoint));
        const QPoint first = window.At({3.0, 1.0});
        const QPoint second = window.At({4.0, 2.0});
        if (line) {
            window.frame.UpdateFromDocument();
            QVERIFY(!window.IsEnabled(RIBBON_COMMAND::kFlipStartOver));
            QTest::mouseClick(window.Client(), Qt::LeftButton, {}, first);
            QCOMPARE(label->text(), UiString(UI_STRING::kFinishFlipLine));
            window.frame.UpdateFromDocument();
            QVERIFY(window.IsEnabled(RIBBON_COMMAND::kFlipStartOver));
            // Escape forgets the first point; so would Start Over.
            QTest::keyClick(window.Client(), Qt::Key_Escape);
            QCOMPARE(label->text(), UiString(UI_STRING::kStartFlipLine));
            QTest::mouseClick(window.Client(), Qt::LeftButton, {}, first);
            // A second click on the first point gives no line.
            QTest::mouseClick(window.Client(), Qt::LeftButton, {}, first);
            QVERIFY(window.Editor<CFlipEditor>() != nullptr);
            QVERIFY(!editor->GetPreviewReflection().has_value());
            QTest::mouseMove(window.Client(), (first + second) / 2);
            QTest::mouseMove(window.Client(), second);
            QVERIFY(editor->GetPreviewReflection().has_value());
            QTest::mouseClick(window.Client(), Qt::LeftButton, {}, second);
        } else {
            QTest::mouseMove(window.Client(), second);
            QTest::mouseMove(window.Client(), first);
            // The preview reflects about the axis through the mouse.
            const std::optional<CMatrix3DSlow> preview = editor->GetPreviewReflection();
            QVERIFY(preview.has_value());
            const CDPoint2D axis = window.ModelAt(first);
            CDPoint2D probe(axis.x + 1.0, axis.y + 2.0);
            preview->TransformPoint(probe);
            const bool vertical = command == RIBBON_COMMAND::kMirrorVertical;
            QVERIFY(std::abs(probe.x - (vertical ? axis.x - 1.0 : axis.x + 1.0)) < kTolerance);
            QVERIFY(std::abs(probe.y - (vertical ? axis.y + 2.0 : axis.y - 2.0)) < kTolerance);
            QTest::mouseClick(window.Client(), Qt::LeftButton, {}, first);
        }
        QCOMPARE(window.view->GetActiveEditor(), nullptr);
        const bool mirror = command != RIBBON_COMMAND::kFlipLine;
        QCOMPARE(window.Document().GetCutCount(), cutsBefore + (mirror ? 1 : 0));
        const CSharedPointerWContainer result =
            mirror ? window.Document().GetCutList().back() : window.rectangle;
        // The reflection of the rectangle's corners about the axis or line the clicks gave.
        const CDPoint2D a = window.ModelAt(first);
        const CDPoint2D b = window.ModelAt(second);
        CDPoint2D ul;
        CDPoint2D lr;
        start.GetCorners(ul, lr);
        CDAxisAlignedRect expected;
        for (const CDPoint2D& corner : {ul, lr, CDPoint2D(ul.x, lr.y), CDPoint2D(lr.x, ul.y)}) {
            CDPoint2D image = corner;
            if (command == RIBBON_COMMAND::kMirrorVertical) {
                image.x = 2 * a.x - corner.x;
            } else if (command == RIBBON_COMMAND::kMirrorHorizontal) {
                image.y = 2 * a.y - corner.y;
            } else {
                const double dx = b.x - a.x;
                const double dy = b.y - a.y;
                const double t =
                    ((corner.x - a.x) * dx + (corner.y - a.y) * dy) / (dx * dx + dy * dy);
                image = CDPoint2D(2 * (a.x + t * dx) - corner.x, 2 * (a.y + t * dy) - corner.y);
            }
            expected |= CDAxisAlignedRect(image, image);
        }
        CDPoint2D eul;
        CDPoint2D elr;
        expected.GetCorners(eul, elr);
        ExpectBox(window.ModelBox({result}), eul.x, elr.y, expected.GetWidth(),
                  expected.GetHeight(), 1e-9);
        QCOMPARE(window.Document().GetCommandManager().GetUndoCommand(0)->GetName(),
                 std::string(mirror ? "Mirror Cuts" : "Flip Cuts"));
        window.UndoAll(1);
        QCOMPARE(FileText(window.Document()), window.before);
    }

    // Cancel closes the flip tool without a change.
    void flipCancelChangesNothing()
    {
        CTransformWindow window;
        const int undoBefore = window.UndoCount();
        window.Send(RIBBON_COMMAND::kMirrorLine);
        QVERIFY(window.Editor<CFlipEditor>() != nullptr);
        QTest::mouseClick(window.Client(), Qt::LeftButton, {}, window.At({3.0, 1.0}));
        window.Send(RIBBON_COMMAND::kCancel);
        QCOMPARE(window.view->GetActiveEditor(), nullptr);
        QCOMPARE(window.UndoCount(), undoBefore);
        QCOMPARE(FileText(window.Document()), window.before);
    }

    // Every change a drag makes to the cuts, and a typed position too, runs inside the document's
    // bracket as a command's does. A rectangle that counts its changes is moved, resized (and a
    // resize dropped with Escape), turned, and has a point moved by a drag and by typing.
    void dragsChangeTheCutsInsideTheBracket()
    {
        CTransformWindow window;
        CMirvexDoc& document = window.Document();
        CWatchedRectangle::CCounts counts;
        const CSharedPointerWContainer watched(std::make_unique<CWatchedRectangle>(
            dynamic_cast<const CRectangleCut&>(*window.rectangle->GetCut()), document, counts));
        QVERIFY(document.GetCommandManager().DoCommand(
            std::make_unique<UNDO::CCreateCutCommand>(document, watched), false));
        window.Select({watched});
        // Whether the gesture since the last call changed the rectangle, and only inside the
        // bracket.
        int seen = 0;
        const auto changedInside = [&counts, &seen] {
            const bool changed = counts.changes > seen;
            seen = counts.changes;
            return changed && counts.outside == 0;
        };

        window.Send(RIBBON_COMMAND::kSize);
        const auto* size = window.Editor<CSizeMoveEditor>();
        QVERIFY(size != nullptr);
        const QPoint middle = Centre(size->GetTracker().GetRect());
        window.Drag(middle, middle + QPoint(30, -20));
        QVERIFY(changedInside());
        const QPoint side = Centre(size->GetTracker().GetHandleRect(ETrackerHit::Right));
        QTest::mousePress(window.Client(), Qt::LeftButton, {}, side);
        QTest::mouseMove(window.Client(), side + QPoint(25, 0));
        QTest::keyClick(window.Client(), Qt::Key_Escape);
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, side + QPoint(25, 0));
        QVERIFY(changedInside());
        window.Send(RIBBON_COMMAND::kDone);

        window.Send(RIBBON_COMMAND::kRotate);
        const auto* rotate = window.Editor<CRotateEditor>();
        QVERIFY(rotate != nullptr);
        window.Client()->repaint();
        const QPoint handle = rotate->GetHandles()[1].center();
        window.Drag(handle, handle + QPoint(-30, 40));
        QVERIFY(changedInside());
        window.Send(RIBBON_COMMAND::kDone);

        window.Send(RIBBON_COMMAND::kPointMove);
        const auto* shift = window.Editor<CShiftPointEditor>();
        QVERIFY(shift != nullptr);
        const QPoint point = window.At(shift->GetControlPoints().GetPoints().front().GetPosition());
        window.Drag(point, point + QPoint(15, 10));
        QVERIFY(changedInside());
        const QPoint moved = window.At(shift->GetControlPoints().GetPoints().front().GetPosition());
        QTest::mouseClick(window.Client(), Qt::RightButton, {}, moved);
        window.frame.UpdateFromDocument();
        EnterInBox(VisibleBox(window.Ribbon(), RIBBON_COMMAND::kPointMoveX), QStringLiteral("1"));
        window.Send(RIBBON_COMMAND::kPointMoveApply);
        QVERIFY(changedInside());
        window.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(window.UndoCount(), 5);
    }

    // A left click on a handle in Point Move picks it, as a right click does, and moves nothing,
    // though it lands a pixel or two beside the handle's place: only a drag moves the point.
    void aClickOnAPointMoveHandlePicksItAndMovesNothing()
    {
        CTransformWindow window;
        window.Send(RIBBON_COMMAND::kPointMove);
        const auto* shift = window.Editor<CShiftPointEditor>();
        QVERIFY(shift != nullptr);
        const CDPoint2D corner = shift->GetControlPoints().GetPoints().front().GetPosition();
        const QPoint handle = window.At(corner);
        QVERIFY(!ShowsHandleAt(window.ShownClient(), handle, EHandleColour::Red));
        const int steps = window.UndoCount();
        const bool modified = window.Document().IsModified();
        QTest::mouseClick(window.Client(), Qt::LeftButton, {}, handle + QPoint(2, -1));
        QCOMPARE(FileText(window.Document()), window.before);
        QCOMPARE(window.UndoCount(), steps);
        QCOMPARE(window.Document().IsModified(), modified);
        QVERIFY(ShowsHandleAt(window.ShownClient(), handle, EHandleColour::Red));
    }

    // The size tool's middle pressed and moved a pixel at a time: the rectangle stays while the
    // pointer is no further than the drag distance; the step past the distance moves it the whole
    // way from the press, not only that step's pixel, and the release records the move.
    void aMoveStartsPastTheDragDistanceWithTheWholeWay()
    {
        CTransformWindow window;
        window.Send(RIBBON_COMMAND::kSize);
        const auto* editor = window.Editor<CSizeMoveEditor>();
        QVERIFY(editor != nullptr);
        window.Client()->repaint();
        const QPoint from = Centre(editor->GetTracker().GetRect());
        const CCutArray cuts{window.rectangle};
        const CDAxisAlignedRect start = window.ModelBox(cuts);
        const int steps = window.UndoCount();
        const int distance = QApplication::startDragDistance();
        QTest::mousePress(window.Client(), Qt::LeftButton, {}, from);
        for (int x = 1; x <= distance; ++x) {
            QTest::mouseMove(window.Client(), from + QPoint(x, 0));
            QCOMPARE(FileText(window.Document()), window.before);
        }
        const QPoint reached = from + QPoint(distance + 1, 0);
        const double way = window.ModelAt(reached).x - window.ModelAt(from).x;
        QVERIFY(way > 0.0);
        const auto movedTheWholeWay = [&] {
            const CDAxisAlignedRect now = window.ModelBox(cuts);
            return std::abs(now.GetCenter().x - start.GetCenter().x - way) < kTolerance &&
                   std::abs(now.GetCenter().y - start.GetCenter().y) < kTolerance &&
                   std::abs(now.GetWidth() - start.GetWidth()) < kTolerance;
        };
        QTest::mouseMove(window.Client(), reached);
        QVERIFY(movedTheWholeWay());
        QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, reached);
        QCOMPARE(window.UndoCount(), steps + 1);
        QVERIFY(movedTheWholeWay());
    }

    // Inside the rectangle's own editor, the Size and Rotate edit modes open the tools on it as
    // child editors; Done ends the child and leaves the shape editor open.
    void childEditorsOfTheShapeEditor()
    {
        CTransformWindow window;
        window.Send(RIBBON_COMMAND::kEdit);
        QVERIFY(window.Editor<CPrimativeCutEditor>() != nullptr);
        const CDPoint2D start = window.ModelBox({window.rectangle}).GetCenter();
        window.Send(RIBBON_COMMAND::kSize);
        QVERIFY(window.Editor<CSizeMoveEditor>() != nullptr);
        QTest::keyClick(window.Client(), Qt::Key_Left);
        QVERIFY(std::abs(window.ModelBox({window.rectangle}).GetCenter().x - start.x +
                         window.Pixel()) < kTolerance);
        window.Send(RIBBON_COMMAND::kDone);
        QVERIFY(window.Editor<CPrimativeCutEditor>() != nullptr);
        window.Send(RIBBON_COMMAND::kRotate);
        QVERIFY(window.Editor<CRotateEditor>() != nullptr);
        window.TypeInBox(RIBBON_COMMAND::kRotateAngle, QStringLiteral("90"));
        window.Send(RIBBON_COMMAND::kDone);
        QVERIFY(window.Editor<CPrimativeCutEditor>() != nullptr);
        window.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(window.view->GetActiveEditor(), nullptr);
        window.UndoAll(2);
        QCOMPARE(FileText(window.Document()), window.before);
    }
};

QTEST_MAIN(TestTransformEditors)
#include "test_transformeditors.moc"
