// Every kind of cut's editor in the main window, opened as a user opens it (the cut selected, then
// Edit on the ribbon), shows on the screen what it works on: the cut in the highlight colour as
// soon as it opens, and the handles it offers (a line's anchors at once, a shape's control points
// once Point Move is chosen). A right click on a shape's handle takes it, and the ribbon's X, Y
// and Apply follow at once, with no other step of the window. What the screen shows is read from
// the window's backing store.
//
// The part (tests/data/ui/everykind.MirvexPart) holds one top-level cut of every kind, each named
// after its class, a line "Path ü✓", a group "Group of a combination" and a combination "Inner
// group".
#include "cuts/basecut.h"
#include "cuts/linecut.h"
#include "cuts/linecutcontrolpoints.h"
#include "cuts/parts/registerparts.h"
#include "cuts/primativecut.h"
#include "document/mirvexdoc.h"
#include "picturecompare.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/editors/primativecuteditor.h"
#include "ui/editors/shiftpointeditor.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <string>
#include <vector>

namespace {

// The handles an editor shows of its cut.
enum class EHandles
{
    None,
    // A line's anchors, as the editor opens.
    Anchors,
    // A shape's control points, once Point Move is chosen.
    PointMove,
};

struct CEditedKind
{
    const char* cut;
    EHandles handles;
};

const CEditedKind kEditedKinds[] = {
    {"CCircleCut", EHandles::PointMove},
    {"CRectangleCut", EHandles::PointMove},
    {"CRoundedRectangleCut", EHandles::PointMove},
    {"CRegularPolygonCut", EHandles::PointMove},
    {"COvalCut", EHandles::PointMove},
    {"CEllipseCut", EHandles::PointMove},
    {"CParallelLineCut", EHandles::PointMove},
    {"Path ü✓", EHandles::Anchors},
    {"Group of a combination", EHandles::None},
    {"Inner group", EHandles::None},
};

EHandleColour ColourOf(const PRIMATIVE_CUT::CControlPoint& handle)
{
    return handle.GetType() == PRIMATIVE_CUT::CControlPoint::TYPE_SECONDARY ? EHandleColour::Blue
                                                                            : EHandleColour::Green;
}

}  // namespace

class TestEditorsShown : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    void everyEditorShowsItsCut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("handles");
        for (const CEditedKind& kind : kEditedKinds)
            QTest::newRow(kind.cut)
                << QString::fromUtf8(kind.cut) << static_cast<int>(kind.handles);
    }
    void everyEditorShowsItsCut()
    {
        QFETCH(QString, name);
        QFETCH(int, handles);
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        CRibbonBar& ribbon = program.Ribbon();
        const CSharedPointerWContainer cut = CutNamed(document, name.toStdString());
        QVERIFY(!cut.IsNull());
        const CBaseCut& edited = *cut->GetCut();
        document.ClearSelection(true);
        document.SelectCut(cut, false, true);
        ClickCategory(ribbon, QStringLiteral("Edit"));
        ClickElement(ribbon, RIBBON_COMMAND::kEdit);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        QVERIFY2(program.ShowsInHighlight(edited), "as the editor opens");

        if (static_cast<EHandles>(handles) == EHandles::Anchors) {
            // Both ends of every segment.
            LINE_CUT::CControlPointSetList segments;
            dynamic_cast<const CLineCut&>(edited).GetControlPointSets(segments, false);
            const QImage picture = program.ShownClient();
            for (const LINE_CUT::CControlPointSet& segment : segments)
                for (const int end : {0, 1})
                    QVERIFY(ShowsHandleAt(picture, program.At(segment.GetPositions()[end]),
                                          EHandleColour::Green));
        }
        if (static_cast<EHandles>(handles) != EHandles::PointMove) return;

        const int category = CPrimativeCutEditor::GetCutCategory(edited.GetClassName());
        ClickCategory(ribbon, ribbon.FindCategoryByData(category)->GetName());
        ClickElement(ribbon, RIBBON_COMMAND::kPointMove);
        auto* shift = qobject_cast<CShiftPointEditor*>(program.View().GetMouseEditor());
        QVERIFY(shift != nullptr);
        QVERIFY2(program.ShowsInHighlight(edited), "in Point Move");
        const std::vector<PRIMATIVE_CUT::CControlPoint>& points =
            shift->GetControlPoints().GetPoints();
        QVERIFY(!points.empty());
        const QImage picture = program.ShownClient();
        for (const PRIMATIVE_CUT::CControlPoint& handle : points)
            QVERIFY(ShowsHandleAt(picture, program.At(handle.GetPosition()), ColourOf(handle)));

        // Where handles overlap the first listed is taken.
        const CDPoint2D taken = points.front().GetPosition();
        QTest::mouseClick(program.Client(), Qt::RightButton, {}, program.At(taken));
        QCOMPARE(shift->GetControlPoints().FindSelected(), 0);
        CDPoint2D inPart = taken;
        document.ConvertOrigin(inPart, true);
        QLineEdit* x = VisibleBox(ribbon, RIBBON_COMMAND::kPointMoveX);
        QLineEdit* y = VisibleBox(ribbon, RIBBON_COMMAND::kPointMoveY);
        QToolButton* apply = VisibleElement(ribbon, RIBBON_COMMAND::kPointMoveApply);
        QVERIFY(x != nullptr && y != nullptr && apply != nullptr);
        QVERIFY(x->isEnabled() && y->isEnabled() && apply->isEnabled());
        QCOMPARE(x->text(), QLocale().toString(inPart.x, 'f', 3));
        QCOMPARE(y->text(), QLocale().toString(inPart.y, 'f', 3));
    }
};

QTEST_MAIN(TestEditorsShown)
#include "test_editorsshown.moc"
