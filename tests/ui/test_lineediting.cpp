// Line cuts drawn and edited in the design view with real mouse and key events, and the tools
// that split lines and shift the points of shapes: the anchors are measured in part units
// afterwards (a part in inches and one in millimetres), handles are dragged, anchors inserted,
// selected, deleted and moved to typed positions, and undo must give the file back byte for byte.
// A double-click while drawing is one click, as the Instructor's drawing page says.
#include "core/xmlmarkup.h"
#include "cuts/circlecut.h"
#include "cuts/linecut.h"
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "geometry/arc2d.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/editors/linecuteditor.h"
#include "ui/editors/primativecuteditor.h"
#include "ui/editors/shiftpointeditor.h"
#include "ui/editors/splitlineeditor.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/panes/quickhelppane.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/views/designview.h"

#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const CLineCut& LineOf(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<const CLineCut&>(*cut->GetCut());
}

// The contour's anchors in order: each segment's start, then the last segment's end.
std::vector<CDPoint2D> AnchorsOf(const CLineCut& line)
{
    LINE_CUT::CControlPointSetList sets;
    line.GetControlPointSets(sets, false);
    std::vector<CDPoint2D> anchors;
    for (const LINE_CUT::CControlPointSet& set : sets)
        anchors.push_back(set.GetPositions()[0]);
    if (!sets.empty()) anchors.push_back(sets.back().GetPositions()[1]);
    return anchors;
}

bool Near(const CDPoint2D& a, const CDPoint2D& b, double tolerance = 1e-9)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

QString Describe(const CDPoint2D& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17);
}

// The distance of p from the straight line through a and b.
double DistanceFromChord(const CDPoint2D& p, const CDPoint2D& a, const CDPoint2D& b)
{
    const CDPoint2D ab = b - a;
    return std::abs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)) / std::hypot(ab.x, ab.y);
}

// The fixture's part shown in the view, grid snapping off so that a click lands on the model
// point under it.
struct CLineView : CViewedDocument
{
    explicit CLineView(bool millimetres = false) : CViewedDocument(millimetres)
    {
        view->GetGrid().SetSnap(false);
        Document().SetSelectMode(true);
        Document().SetCurrentLayerIndex(1);
    }
    [[nodiscard]] CLineCutEditor* LineEditor() const
    {
        return qobject_cast<CLineCutEditor*>(view->GetActiveEditor());
    }
    // A line cut through the points, added to the document and selected.
    CSharedPointerWContainer AddLine(const std::vector<CDPoint2D>& points, bool closed)
    {
        auto line = std::make_unique<CLineCut>();
        for (std::size_t i = 1; i < points.size(); ++i)
            line->AddSegment(CDLine2D(points[i - 1], points[i]), false, false);
        if (closed) line->SetClosed(true);
        line->SetLayer(1);
        line->SetName("drawn");
        line->AssignNewGUID();
        CSharedPointerWContainer cut(std::move(line));
        Document().AddCut(cut, -1);
        const CCutArray added{cut};
        Document().UpdateAllViews(EViewHint::CutsAdded, &added);
        Document().SelectCut(cut, true, true);
        return cut;
    }
    [[nodiscard]] int UndoCount() { return Document().GetCommandManager().GetUndoCount(); }
    void UndoAll(int count)
    {
        for (int i = 0; i < count; ++i)
            Document().GetCommandManager().Undo(false);
    }
};

// Presses a drawing tool on the Insert tab, as a user does; the line editor it opens.
CLineCutEditor* StartDrawing(CShownProgram& program, int tool)
{
    program.frame.UpdateFromDocument();
    ClickCategory(program.Ribbon(), QStringLiteral("Insert"));
    ClickElement(program.Ribbon(), tool);
    return qobject_cast<CLineCutEditor*>(program.View().GetActiveEditor());
}

// Whether the screen shows the line in the highlight colour with a handle on every anchor.
bool ShowsLineWithAnchors(const CShownProgram& program, const CLineCut& line)
{
    const QImage picture = program.ShownClient();
    for (const CDPoint2D& anchor : AnchorsOf(line))
        if (!ShowsHandleAt(picture, program.At(anchor), EHandleColour::Green)) return false;
    return OutlineCoverage(picture, line, program.View().GetModelToClient(),
                           CEditors::kHighlightPen.argb) > 0.6;
}

}  // namespace

class TestLineEditing : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // A line drawn click by click with a straight segment, an arc and two smooth curves: every
    // anchor lies where its click was (in part units), each kind is one undo step named after it,
    // Escape takes the last segment back, and undoing everything gives the file back.
    void drawLineOfEveryKind_data()
    {
        QTest::addColumn<bool>("millimetres");
        QTest::newRow("inches") << false;
        QTest::newRow("millimetres") << true;
    }
    void drawLineOfEveryKind()
    {
        QFETCH(bool, millimetres);
        CLineView fixture(millimetres);
        CMirvexDoc& document = fixture.Document();
        CDesignView& view = *fixture.view;
        const std::string before = FileText(document);
        const std::vector<QPoint> clicks{{60, 320}, {160, 320}, {220, 220}, {300, 160}, {400, 220}};

        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kLine));
        CLineCutEditor* editor = fixture.LineEditor();
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->GetMode(), RIBBON_COMMAND::kLine);
        QCOMPARE(fixture.UndoCount(), 1);
        fixture.Click(clicks[0]);
        QCOMPARE(fixture.UndoCount(), 1);
        QVERIFY(editor->GetLastPoint().has_value());
        fixture.Click(clicks[1]);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kArc));
        fixture.Click(clicks[2]);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSmooth));
        fixture.Click(clicks[3]);
        fixture.Click(clicks[4]);
        QCOMPARE(fixture.UndoCount(), 5);
        QCOMPARE(QString::fromStdString(document.GetCommandManager().GetUndoName(0)),
                 QStringLiteral("Add Smooth Curve Line"));
        QCOMPARE(QString::fromStdString(document.GetCommandManager().GetUndoName(2)),
                 QStringLiteral("Add Arc Line"));

        const CLineCut& line = LineOf(editor->GetEditedCut());
        const std::vector<CDPoint2D> anchors = AnchorsOf(line);
        QCOMPARE(anchors.size(), clicks.size());
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            CDPoint2D inPart = anchors[i];
            document.ConvertOrigin(inPart, true);
            const CDPoint2D clicked = view.ScreenToModel(clicks[i], true);
            QVERIFY2(Near(inPart, clicked), qPrintable(Describe(inPart) + Describe(clicked)));
        }
        int index = 0;
        for (const auto& segment : line.GetSegments()) {
            const bool arc = dynamic_cast<const CDArc2D*>(segment.get()) != nullptr;
            const bool spline = dynamic_cast<const CDCubicSpline*>(segment.get()) != nullptr;
            QCOMPARE(arc, index == 1);
            QCOMPARE(spline, index >= 2);
            ++index;
        }
        // The two smooth curves meet with one tangent.
        LINE_CUT::CControlPointSetList sets;
        line.GetControlPointSets(sets, false);
        const CDPoint2D in = sets[2].GetPositions()[3] - sets[2].GetPositions()[1];
        const CDPoint2D out = sets[3].GetPositions()[2] - sets[3].GetPositions()[0];
        QVERIFY(std::abs(in.x * out.y - in.y * out.x) <=
                1e-9 * std::hypot(in.x, in.y) * std::hypot(out.x, out.y));

        fixture.Key(Qt::Key_Escape);
        QCOMPARE(LineOf(editor->GetEditedCut()).GetSegmentCount(), 3);
        QCOMPARE(fixture.UndoCount(), 6);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
        QCOMPARE(view.GetActiveEditor(), nullptr);
        fixture.UndoAll(6);
        QCOMPARE(FileText(document), before);
    }

    // Escape after the first click forgets the start point; after the first segment it takes the
    // segment back and drawing goes on from the contour's start. Cancel undoes the whole line.
    void escapeWhileDrawing()
    {
        CLineView fixture;
        CMirvexDoc& document = fixture.Document();
        const std::string before = FileText(document);
        QVERIFY(fixture.view->OnCmdMsg(RIBBON_COMMAND::kSharp));
        CLineCutEditor* editor = fixture.LineEditor();
        fixture.Click({100, 100});
        fixture.Key(Qt::Key_Escape);
        QVERIFY(!editor->GetLastPoint().has_value());
        fixture.Click({100, 100});
        fixture.Click({200, 150});
        QCOMPARE(fixture.UndoCount(), 2);
        fixture.Key(Qt::Key_Escape);
        QVERIFY(!LineOf(editor->GetEditedCut()).IsDefined());
        QVERIFY(editor->GetLastPoint().has_value());
        QVERIFY(Near(*editor->GetLastPoint(), fixture.ModelAt({100, 100})));
        fixture.Click({150, 250});
        const std::vector<CDPoint2D> anchors = AnchorsOf(LineOf(editor->GetEditedCut()));
        QCOMPARE(anchors.size(), std::size_t{2});
        QVERIFY(Near(anchors[0], fixture.ModelAt({100, 100})));
        QVERIFY(fixture.view->OnCmdMsg(RIBBON_COMMAND::kCancel));
        QCOMPARE(FileText(document), before);
        QVERIFY(!document.CanUndo());
    }

    // A double-click while drawing is one click, whatever the kind of segment: it adds one
    // segment to where it was made and drawing goes on from there (the second press neither
    // drags the new end nor adds a second segment, and records nothing). A click on the start
    // point adds a segment that ends there; the contour stays open until Closed closes it. The
    // tool and Closed are pressed on the ribbon, and the view shows the line as it is drawn.
    void doubleClickWhileDrawingIsOneClick_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("mode");
        QTest::newRow("line") << RIBBON_COMMAND::kLine << RIBBON_COMMAND::kLine;
        QTest::newRow("arc") << RIBBON_COMMAND::kArc << RIBBON_COMMAND::kArc;
        QTest::newRow("smooth") << RIBBON_COMMAND::kSmooth << RIBBON_COMMAND::kSmooth;
        QTest::newRow("sharp") << RIBBON_COMMAND::kSharp << RIBBON_COMMAND::kSharp;
    }
    void doubleClickWhileDrawingIsOneClick()
    {
        QFETCH(int, tool);
        QFETCH(int, mode);
        CShownProgram program;
        program.View().GetGrid().SetSnap(false);
        CLineCutEditor* editor = StartDrawing(program, tool);
        QVERIFY(editor != nullptr);
        const QPoint middle = program.Client()->rect().center();
        const QPoint start = middle + QPoint(-120, 80);
        const QPoint doubled = middle + QPoint(40, 80);
        program.Click(start);
        program.DoubleClick(doubled);
        QCOMPARE(program.UndoCount(), 2);
        QCOMPARE(LineOf(editor->GetEditedCut()).GetSegmentCount(), 1);
        QVERIFY(!editor->IsDragging());
        QCOMPARE(editor->GetMode(), mode);
        QVERIFY(Near(*editor->GetLastPoint(), program.ModelAt(doubled)));
        QVERIFY(program.ShowsInHighlight(*editor->GetEditedCut()->GetCut()));

        program.Click(middle + QPoint(40, -80));
        program.DoubleClick(start);
        QCOMPARE(program.UndoCount(), 4);
        const CLineCut& line = LineOf(editor->GetEditedCut());
        QCOMPARE(line.GetSegmentCount(), 3);
        QVERIFY(!line.IsClosed());
        QVERIFY(Near(AnchorsOf(line).back(), program.ModelAt(start)));
        QVERIFY(program.ShowsInHighlight(*editor->GetEditedCut()->GetCut()));

        program.frame.UpdateFromDocument();
        ClickCategory(program.Ribbon(), QStringLiteral("Line Cut"));
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kClosed);
        QVERIFY(LineOf(editor->GetEditedCut()).IsClosed());
        QCOMPARE(program.View().GetActiveEditor(), editor);
        QVERIFY(program.ShowsInHighlight(*editor->GetEditedCut()->GetCut()));
    }

    // The Instructor's page for drawing, as the pane shows it once the Line tool is pressed, says
    // what the editor does: a double-click is one click, Esc takes back the last segment, Closed
    // closes the shape and Done finishes the line; neither a double-click nor Esc ends the
    // drawing.
    void drawingPageSaysWhatTheEditorDoes()
    {
        CShownProgram program;
        QVERIFY(StartDrawing(program, RIBBON_COMMAND::kLine) != nullptr);
        const CQuickHelpPane& pane = *program.frame.GetInstructorPane();
        QCOMPARE(
            QString::fromStdString(pane.GetPagePath(pane.GetCurrentPage()).filename().string()),
            QStringLiteral("line_cut.htm"));
        const QString text = pane.GetView()->toPlainText().simplified();
        for (const char* told :
             {"A double-click adds one point, as one click does.",
              "Press Esc, or Remove Last, to take back the last segment",
              "To close the shape, check Closed.", "Press Done to finish the line"})
            QVERIFY2(text.contains(QString::fromUtf8(told)), qPrintable(text));
        for (const QString& sentence : text.split(QLatin1Char('.'))) {
            const bool finishes = sentence.contains(QStringLiteral("finish")) ||
                                  sentence.contains(QStringLiteral("stop")) ||
                                  sentence.contains(QStringLiteral("keep"));
            QVERIFY2(!finishes || (!sentence.contains(QStringLiteral("ouble-click")) &&
                                   !sentence.contains(QStringLiteral("Esc"))),
                     qPrintable(sentence));
        }
    }

    // In Point Move every handle drags: an arc's apex bends it so that it passes through the
    // drop point; Escape during a drag puts the handle back and records nothing, and so does a
    // drag that comes back to the handle, which stays selected as after a click; a dragged anchor
    // takes its neighbour's end along. Undo gives the file back.
    void handleDrags()
    {
        CLineView fixture;
        CMirvexDoc& document = fixture.Document();
        CDesignView& view = *fixture.view;
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kArc));
        fixture.Click({100, 300});
        fixture.Click({300, 300});
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kLine));
        fixture.Click({300, 150});
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
        const CSharedPointerWContainer cut = document.GetCutList().back();
        document.SelectCut(cut, true, true);
        const std::string before = FileText(document);
        const int steps = fixture.UndoCount();

        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kEdit));
        CLineCutEditor* editor = fixture.LineEditor();
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->GetMode(), RIBBON_COMMAND::kPointMove);
        QCOMPARE(editor->GetPointSets().size(), std::size_t{2});
        const QPoint apex = fixture.At(editor->GetPointSets()[0].GetPositions()[2]);

        // Escape in the middle of a drag.
        QTest::mousePress(fixture.Client(), Qt::LeftButton, Qt::NoModifier, apex);
        QTest::mouseMove(fixture.Client(), apex + QPoint(0, -40));
        QVERIFY(editor->IsDragging());
        fixture.Key(Qt::Key_Escape);
        QVERIFY(!editor->IsDragging());
        QTest::mouseRelease(fixture.Client(), Qt::LeftButton, Qt::NoModifier,
                            apex + QPoint(0, -40));
        QCOMPARE(fixture.UndoCount(), steps);
        QCOMPARE(FileText(document), before);

        // Out and back to the handle.
        QTest::mousePress(fixture.Client(), Qt::LeftButton, Qt::NoModifier, apex);
        QTest::mouseMove(fixture.Client(), apex + QPoint(0, -40));
        QVERIFY(editor->IsDragging());
        QTest::mouseMove(fixture.Client(), apex);
        QTest::mouseRelease(fixture.Client(), Qt::LeftButton, Qt::NoModifier, apex);
        QVERIFY(!editor->IsDragging());
        QCOMPARE(fixture.UndoCount(), steps);
        QCOMPARE(FileText(document), before);
        QCOMPARE(editor->GetPointSets()[0].GetLastSelectedPoint(), 2);

        const QPoint drop = apex + QPoint(0, -60);
        fixture.Drag(apex, drop);
        QCOMPARE(fixture.UndoCount(), steps + 1);
        QCOMPARE(QString::fromStdString(document.GetCommandManager().GetUndoName(0)),
                 QStringLiteral("Move Point Line"));
        const auto* arc = dynamic_cast<const CDArc2D*>(LineOf(cut).GetSegments().front().get());
        QVERIFY(arc != nullptr);
        const CDPoint2D start = fixture.ModelAt({100, 300});
        const CDPoint2D end = fixture.ModelAt({300, 300});
        QVERIFY(std::abs(std::abs(arc->GetMag()) -
                         DistanceFromChord(fixture.ModelAt(drop), start, end)) < 1e-9);
        // A drag step repaints the moved arc and its neighbour, not the whole view.
        const QRect repainted = editor->GetLastDragRepaint();
        QVERIFY(repainted.contains(drop) && repainted.contains(QPoint(100, 300)));
        QVERIFY(!repainted.contains(QPoint(460, 20)) && !repainted.contains(QPoint(20, 380)));

        // The shared anchor: both segments follow.
        const QPoint joint = fixture.At(end);
        const QPoint moved = joint + QPoint(30, 20);
        fixture.Drag(joint, moved);
        const std::vector<CDPoint2D> anchors = AnchorsOf(LineOf(cut));
        QVERIFY(Near(anchors[1], fixture.ModelAt(moved)));
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
        fixture.UndoAll(2);
        QCOMPARE(FileText(document), before);
    }

    // The line editor shows the line it works on, with its handles, on the screen: a line drawn
    // through Insert > Line and opened again with Edit as soon as the editor opens, and a new line
    // once Point Move or Select is chosen. In Select a click on a point, or a band around it, takes
    // the point: X and Y under Change Points show where it is and take a position, Delete is
    // offered; a position typed there moves the point. Undo gives the file back.
    void lineEditorShowsItsLine_data()
    {
        QTest::addColumn<bool>("reopened");
        QTest::newRow("a line opened with Edit") << true;
        QTest::newRow("a new line") << false;
    }
    void lineEditorShowsItsLine()
    {
        QFETCH(bool, reopened);
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        CRibbonBar& ribbon = program.Ribbon();
        program.View().GetGrid().SetSnap(false);
        const std::string before = FileText(document);
        // Where the user clicks, in the part's origin coordinates.
        const std::vector<CDPoint2D> clicks{{2, 6.5}, {4, 7.5}, {6, 6.5}};
        const auto client = [&program](const CDPoint2D& inPart) {
            return program.View().ModelToScreen(inPart, true);
        };
        const auto inPart = [&document](CDPoint2D model) {
            document.ConvertOrigin(model, true);
            return model;
        };

        CLineCutEditor* editor = StartDrawing(program, RIBBON_COMMAND::kLine);
        QVERIFY(editor != nullptr);
        for (const CDPoint2D& at : clicks)
            program.Click(client(at));
        const CSharedPointerWContainer cut = editor->GetEditedCut();
        const CLineCut& line = LineOf(cut);
        QCOMPARE(line.GetSegmentCount(), 2);
        if (reopened) {
            ClickElement(ribbon, RIBBON_COMMAND::kDone);
            QCOMPARE(program.View().GetActiveEditor(), nullptr);
            program.Click(client(clicks[1]));
            QVERIFY(document.GetSingleSelectedCut()->GetCut() == &line);
            ClickCategory(ribbon, QStringLiteral("Edit"));
            ClickElement(ribbon, RIBBON_COMMAND::kEdit);
            editor = qobject_cast<CLineCutEditor*>(program.View().GetActiveEditor());
            QVERIFY(editor != nullptr);
            QCOMPARE(editor->GetMode(), RIBBON_COMMAND::kPointMove);
            QVERIFY2(ShowsLineWithAnchors(program, line), "as the editor opens");
        }
        ClickElement(ribbon, RIBBON_COMMAND::kPointMove);
        QCOMPARE(editor->GetMode(), RIBBON_COMMAND::kPointMove);
        QVERIFY2(ShowsLineWithAnchors(program, line), "in Point Move");
        ClickElement(ribbon, RIBBON_COMMAND::kSelectPoints);
        QCOMPARE(editor->GetMode(), RIBBON_COMMAND::kSelectPoints);
        QVERIFY2(ShowsLineWithAnchors(program, line), "in Select");

        // The ribbon follows the points taken, with no other step of the window.
        QLineEdit* x = VisibleBox(ribbon, RIBBON_COMMAND::kPointX);
        QLineEdit* y = VisibleBox(ribbon, RIBBON_COMMAND::kPointY);
        QVERIFY(x != nullptr && y != nullptr);
        const CDPoint2D middle = inPart(AnchorsOf(line)[1]);
        const auto taken = [&] {
            QToolButton* erase = VisibleElement(ribbon, RIBBON_COMMAND::kDeletePoints);
            return x->isEnabled() && y->isEnabled() && erase != nullptr && erase->isEnabled() &&
                   x->text() == QLocale().toString(middle.x, 'f', 3) &&
                   y->text() == QLocale().toString(middle.y, 'f', 3);
        };
        program.Click(client(clicks[1]));
        QVERIFY2(taken(), "a click on the point");
        program.Click(client(clicks[1]) + QPoint(0, 40));
        QVERIFY(!x->isEnabled() && x->text().isEmpty());
        program.Drag(client(clicks[1]) - QPoint(12, 12), client(clicks[1]) + QPoint(12, 12));
        QVERIFY2(taken(), "a band around the point");

        EnterInBox(x, QStringLiteral("5"));
        const CDPoint2D moved = inPart(AnchorsOf(line)[1]);
        QVERIFY2(Near(moved, CDPoint2D(5, middle.y), 5e-4), qPrintable(Describe(moved)));
        QCOMPARE(document.GetCommandManager().GetUndoName(0), "Move Point " + line.GetName(false));
        QVERIFY2(ShowsLineWithAnchors(program, line), "the point moved");

        ClickCategory(ribbon, QStringLiteral("Line Cut"));
        ClickElement(ribbon, RIBBON_COMMAND::kDone);
        while (program.IsEnabled(RIBBON_COMMAND::kUndo))
            program.PressShortcut(RIBBON_COMMAND::kUndo);
        QCOMPARE(FileText(document), before);
    }

    // The overlay in Point Move while a handle is pressed: the line highlighted, green anchors,
    // blue curve handles on their grey tangents, the pressed handle red, over the cached picture.
    void handlesPicture()
    {
        CLineView fixture;
        CDesignView& view = *fixture.view;
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSmooth));
        for (const QPoint at : {QPoint(80, 330), QPoint(200, 230), QPoint(320, 330)})
            fixture.Click(at);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kArc));
        fixture.Click({420, 230});
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kPointMove));
        CLineCutEditor* editor = fixture.LineEditor();
        QCOMPARE(editor->GetMode(), RIBBON_COMMAND::kPointMove);
        const QPoint handle = fixture.At(editor->GetPointSets()[1].GetPositions()[2]);
        QTest::mousePress(fixture.Client(), Qt::LeftButton, Qt::NoModifier, handle);
        CompareWithReference(fixture.Client()->grab().toImage(),
                             QStringLiteral("line-editor-handles.png"));
        QTest::mouseRelease(fixture.Client(), Qt::LeftButton, Qt::NoModifier, handle);
    }

    // Add Point inserts an anchor where the contour is clicked (nothing elsewhere); Select picks
    // anchors by click, Ctrl+click and band; Delete and Sharp act on the selection; Closed turns
    // to Select and shows the Operations category. Undo gives the file back.
    void anchorTools()
    {
        CLineView fixture;
        CMirvexDoc& document = fixture.Document();
        CDesignView& view = *fixture.view;
        const CSharedPointerWContainer cut = fixture.AddLine(
            {fixture.ModelAt({80, 300}), fixture.ModelAt({240, 300}), fixture.ModelAt({400, 300})},
            false);
        const std::string before = FileText(document);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kEdit));
        CLineCutEditor* editor = fixture.LineEditor();
        QVERIFY(editor != nullptr);

        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kAddPoint));
        fixture.Click({160, 200});
        QCOMPARE(fixture.UndoCount(), 0);
        fixture.Click({160, 300});
        QCOMPARE(LineOf(cut).GetSegmentCount(), 3);
        QCOMPARE(QString::fromStdString(document.GetCommandManager().GetUndoName(0)),
                 QStringLiteral("New Anchor Point drawn"));

        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSelectPoints));
        QVERIFY(editor->IsOperationsShown());
        const auto selected = [editor] {
            std::vector<int> at;
            for (const LINE_CUT::CControlPointSet& set : editor->GetPointSets())
                for (int i = 0; i < 2; ++i)
                    if (set.GetPointFlags(i) != 0) at.push_back(set.GetSegmentIndex() * 2 + i);
            return at;
        };
        // A joint is both the end of one set and the start of the next: the later set wins.
        fixture.Click({240, 300});
        QCOMPARE(selected(), std::vector<int>{4});
        fixture.Click({160, 300}, Qt::ControlModifier);
        QCOMPARE(selected(), (std::vector<int>{2, 4}));
        fixture.Click({240, 300}, Qt::ControlModifier);
        QCOMPARE(selected(), std::vector<int>{2});
        fixture.Drag({140, 280}, {250, 320});
        QCOMPARE(selected(), (std::vector<int>{1, 2, 3, 4}));

        fixture.Click({240, 300});
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDeletePoints));
        QCOMPARE(LineOf(cut).GetSegmentCount(), 2);
        const std::vector<CDPoint2D> anchors = AnchorsOf(LineOf(cut));
        QVERIFY(Near(anchors[1], fixture.ModelAt({160, 300})));

        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kLine));
        QVERIFY(!editor->IsOperationsShown());
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kClosed));
        QVERIFY(LineOf(cut).IsClosed());
        QCOMPARE(editor->GetMode(), RIBBON_COMMAND::kSelectPoints);
        QVERIFY(editor->IsOperationsShown());
        QCOMPARE(QString::fromStdString(document.GetCommandManager().GetUndoName(0)),
                 QStringLiteral("Closed drawn"));
        const int steps = fixture.UndoCount();
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
        fixture.UndoAll(steps);
        QCOMPARE(FileText(document), before);
    }

    // Split at a point: a press on a joint and Done give two lines meeting there, one step;
    // at a segment of an open line's end the user is asked first; a line of one segment is
    // refused with a message and the editor stays. Undo gives the file back.
    void splitLines()
    {
        CLineView fixture;
        CMirvexDoc& document = fixture.Document();
        CDesignView& view = *fixture.view;
        const CSharedPointerWContainer cut =
            fixture.AddLine({fixture.ModelAt({80, 300}), fixture.ModelAt({200, 300}),
                             fixture.ModelAt({300, 200}), fixture.ModelAt({400, 200})},
                            false);
        const std::string before = FileText(document);
        const int cuts = document.GetCutCount();
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSplit));
        auto* editor = qobject_cast<CSplitLineEditor*>(view.GetActiveEditor());
        QVERIFY(editor != nullptr);
        CCommandUi done{RIBBON_COMMAND::kDone};
        QVERIFY(view.OnCmdUi(done));
        QVERIFY(!done.enabled);
        fixture.Click({200, 300});
        QVERIFY(view.OnCmdUi(done));
        QVERIFY(done.enabled);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSplitAtSegment));
        QVERIFY(view.OnCmdUi(done));
        QVERIFY2(!done.enabled, "switching kinds clears the selection");
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSplitAtPoint));
        fixture.Click({200, 300});
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QVERIFY(!document.IsCutInDocument(cut));
        QCOMPARE(document.GetCutCount(), cuts + 1);
        const CLineCut& first = LineOf(*std::next(document.GetCutList().rbegin()));
        const CLineCut& second = LineOf(document.GetCutList().back());
        QVERIFY(Near(AnchorsOf(first).back(), fixture.ModelAt({200, 300})));
        QVERIFY(Near(AnchorsOf(second).front(), fixture.ModelAt({200, 300})));
        QCOMPARE(fixture.UndoCount(), 1);
        fixture.UndoAll(1);
        QCOMPARE(FileText(document), before);

        // The last segment of an open line: asked first; "Cancel current operation." keeps the
        // editor, "Create a new single line." splits.
        document.SelectCut(cut, true, true);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSplit));
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSplitAtSegment));
        fixture.Click({350, 200});
        {
            CDialogScript script;
            script.Click(CSplitLineEditor::kCancelSplit).Click(CSplitLineEditor::kCreateLine);
            QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
            QVERIFY(view.GetActiveEditor() != nullptr);
            QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
            QVERIFY(script.IsDone());
            QCOMPARE(script.Titles(), QStringList({QStringLiteral("Split Cut Info"),
                                                   QStringLiteral("Split Cut Info")}));
        }
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QCOMPARE(LineOf(document.GetCutList().back()).GetSegmentCount(), 2);
        fixture.UndoAll(1);
        QCOMPARE(FileText(document), before);

        // One segment: nothing would be left.
        const CSharedPointerWContainer single =
            fixture.AddLine({fixture.ModelAt({80, 100}), fixture.ModelAt({200, 100})}, false);
        const int stepsBefore = fixture.UndoCount();
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSplit));
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSplitAtSegment));
        fixture.Click({140, 100});
        {
            CDialogScript script;
            script.Click(CSplitLineEditor::kCreateLine).Click(TASK_DIALOG::IDOK);
            QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
            QVERIFY(script.IsDone());
        }
        QVERIFY(view.GetActiveEditor() != nullptr);
        QVERIFY(document.IsCutInDocument(single));
        QCOMPARE(fixture.UndoCount(), stepsBefore);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kCancel));
    }

    // Point Move on a circle's editor: dragging the radius handle sets the radius to the drop
    // point's distance from the centre, one "Move Point" step; Escape during a drag restores the
    // circle; Done closes the child and keeps the step. Undo gives the file back.
    void shiftPointOfAShape()
    {
        CLineView fixture;
        CMirvexDoc& document = fixture.Document();
        CDesignView& view = *fixture.view;
        CSharedPointerWContainer circle;
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            if (std::string_view(cut->GetCut()->GetClassName()) == CCircleCut::CLASS_NAME)
                circle = cut;
        QVERIFY(!circle.IsNull());
        document.SelectCut(circle, true, true);
        const std::string before = FileText(document);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kEdit));
        CEditors* shapeEditor = view.GetActiveEditor();
        QVERIFY(qobject_cast<CPrimativeCutEditor*>(shapeEditor) != nullptr);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kPointMove));
        auto* shift = qobject_cast<CShiftPointEditor*>(shapeEditor->GetChildEditor());
        QVERIFY(shift != nullptr);
        QCOMPARE(view.GetMouseEditor(), static_cast<CEditors*>(shift));

        const auto& handles = shift->GetControlPoints().GetPoints();
        QCOMPARE(handles.size(), std::size_t{2});
        const auto& shape = dynamic_cast<const CCircleCut&>(*circle->GetCut());
        const CDPoint2D centre = shape.GetCenter();
        const QPoint radiusHandle = fixture.At(handles[1].GetPosition());

        QTest::mousePress(fixture.Client(), Qt::LeftButton, Qt::NoModifier, radiusHandle);
        QTest::mouseMove(fixture.Client(), radiusHandle + QPoint(25, 0));
        fixture.Key(Qt::Key_Escape);
        QTest::mouseRelease(fixture.Client(), Qt::LeftButton, Qt::NoModifier,
                            radiusHandle + QPoint(25, 0));
        QCOMPARE(FileText(document), before);
        QVERIFY(!document.CanUndo());

        const QPoint drop = radiusHandle + QPoint(30, -10);
        fixture.Drag(radiusHandle, drop);
        const double radius = dynamic_cast<const CCircleCut&>(*circle->GetCut()).GetRadius();
        QVERIFY(std::abs(radius - fixture.ModelAt(drop).GetDistance(centre)) < 1e-9);
        QCOMPARE(QString::fromStdString(document.GetCommandManager().GetUndoName(0)),
                 QStringLiteral("Move Point CCircleCut"));

        // A right click selects without moving.
        QTest::mouseClick(fixture.Client(), Qt::RightButton, Qt::NoModifier, fixture.At(centre));
        QCOMPARE(shift->GetControlPoints().FindSelected(), 0);
        QCOMPARE(fixture.UndoCount(), 1);

        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
        QCOMPARE(shapeEditor->GetChildEditor(), nullptr);
        QCOMPARE(view.GetActiveEditor(), shapeEditor);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));

        // The view's Point Move tool opens it over the view; Cancel closes it and keeps the move.
        document.SelectCut(circle, true, true);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kPointMove));
        auto* tool = qobject_cast<CShiftPointEditor*>(view.GetActiveEditor());
        QVERIFY(tool != nullptr);
        const QPoint centreHandle = fixture.At(centre);
        fixture.Drag(centreHandle, centreHandle + QPoint(-20, 15));
        const CDPoint2D movedCentre =
            dynamic_cast<const CCircleCut&>(*circle->GetCut()).GetCenter();
        QVERIFY(Near(movedCentre, fixture.ModelAt(centreHandle + QPoint(-20, 15))));
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kCancel));
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QCOMPARE(fixture.UndoCount(), 2);
        fixture.UndoAll(2);
        QCOMPARE(FileText(document), before);
    }

    // In the main window, typed positions (in the user's locale, here with a decimal comma):
    // "Add" on a new line sets its start and then adds a segment to the typed point, and is off
    // while a box holds no number; "Apply" in
    // the point-shift editor moves the selected point there.
    void typedPositions()
    {
        CShownProgram program;
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        CMirvexDoc& document = program.Document();
        const auto edit = [&ribbon](int id) {
            for (QWidget* element : ribbon.FindElements(id)) {
                if (auto* found = qobject_cast<QLineEdit*>(element)) return found;
                if (auto* inside = element->findChild<QLineEdit*>()) return inside;
            }
            return static_cast<QLineEdit*>(nullptr);
        };
        const auto type = [&edit](int id, const QString& text) {
            QLineEdit* box = edit(id);
            QVERIFY(box != nullptr);
            box->setLocale(QLocale(QLocale::German, QLocale::Germany));
            box->setText(text);
        };
        // Add pressed on the ribbon, its state brought up to date as the window does when idle.
        const auto add = [&program, &ribbon] {
            program.frame.UpdateFromDocument();
            ClickElement(ribbon, RIBBON_COMMAND::kAddAtPosition);
        };
        const auto inPart = [&document](CDPoint2D p) {
            document.ConvertOrigin(p, true);
            return p;
        };

        program.Command(RIBBON_COMMAND::kLine)->trigger();
        CLineCutEditor* editor = qobject_cast<CLineCutEditor*>(view.GetActiveEditor());
        QVERIFY(editor != nullptr);
        type(RIBBON_COMMAND::kAddX, QStringLiteral("1,5"));
        type(RIBBON_COMMAND::kAddY, QStringLiteral("2,25"));
        add();
        QVERIFY(!LineOf(editor->GetEditedCut()).IsDefined());
        type(RIBBON_COMMAND::kAddX, QStringLiteral("4"));
        type(RIBBON_COMMAND::kAddY, QStringLiteral("abc"));
        // A box that holds no number keeps Add off.
        program.frame.UpdateFromDocument();
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kAddAtPosition));
        QVERIFY2(!LineOf(editor->GetEditedCut()).IsDefined(), "no number, no segment");
        type(RIBBON_COMMAND::kAddY, QStringLiteral("3"));
        add();
        QVERIFY(program.ShowsInHighlight(*editor->GetEditedCut()->GetCut()));
        const std::vector<CDPoint2D> anchors = AnchorsOf(LineOf(editor->GetEditedCut()));
        QCOMPARE(anchors.size(), std::size_t{2});
        QVERIFY(Near(inPart(anchors[0]), CDPoint2D(1.5, 2.25)));
        QVERIFY(Near(inPart(anchors[1]), CDPoint2D(4, 3)));
        program.Command(RIBBON_COMMAND::kDone)->trigger();

        CSharedPointerWContainer circle;
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            if (std::string_view(cut->GetCut()->GetClassName()) == CCircleCut::CLASS_NAME)
                circle = cut;
        document.SelectCut(circle, true, true);
        program.Command(RIBBON_COMMAND::kEdit)->trigger();
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kPointMove));
        auto* shift = qobject_cast<CShiftPointEditor*>(view.GetMouseEditor());
        QVERIFY(shift != nullptr);
        const CDPoint2D centre = dynamic_cast<const CCircleCut&>(*circle->GetCut()).GetCenter();
        QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier,
                          view.ModelToScreen(centre, false));
        QCOMPARE(shift->GetControlPoints().FindSelected(), 0);
        type(RIBBON_COMMAND::kPointMoveX, QStringLiteral("0,5"));
        type(RIBBON_COMMAND::kPointMoveY, QStringLiteral("0,75"));
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kPointMoveApply));
        const CDPoint2D moved = dynamic_cast<const CCircleCut&>(*circle->GetCut()).GetCenter();
        QVERIFY2(Near(inPart(moved), CDPoint2D(0.5, 0.75)), qPrintable(Describe(inPart(moved))));
        QCOMPARE(QString::fromStdString(document.GetCommandManager().GetUndoName(0)),
                 QStringLiteral("Move Point CCircleCut"));
    }
};

QTEST_MAIN(TestLineEditing)
#include "test_lineediting.moc"
