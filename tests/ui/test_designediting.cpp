// Editing in the design view, driven by real mouse and key events on the view's client area:
// click and rubber-band selection under the layer rules and the Shift and Ctrl keys, a double-click
// that is one click (as the Instructor's page about selecting says), Esc, the
// select commands, the Pan and Zoom drags, and the shape editor over the view (a new shape laid
// out by a drag, Done, Cancel, undo back to the file as it was, the editor closing when its cut's
// creation is undone, its overlay in a reference picture). In the main window: the ribbon shows
// the editor's categories and goes back when it closes, and a close is refused while the editor
// holds the ribbon on its own category.
//
// The selection part (tests/data/ui/selection.MirvexPart) holds circles of radius 0.5 at
// (-3, 2) on layer 2 ("A2") and on layer 1 ("A1", listed after it), at (0, 2) on layer 1 ("B1"),
// at (3, 2) on layer 2 ("C2"), at (0, -2) on the hidden layer 3 ("H3") and at (3, -2) on the
// locked layer 4 ("L4").
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/rectanglecut.h"
#include "designviewfixture.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "picturecompare.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/editors/editors.h"
#include "ui/editors/primativecuteditor.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/toolpathoptions/cuttoolpathribbon.h"
#include "ui/toolpathoptions/toolpathoffsetwarningdlg.h"
#include "ui/views/contexttabstack.h"
#include "ui/views/designselection.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

using CNames = std::set<std::string>;

// Where each circle of the selection part lies, and a point that no cut covers.
CDPoint2D PlaceOf(const std::string& name)
{
    if (name == "A1" || name == "A2") return {-3.0, 2.0};
    if (name == "B1") return {0.0, 2.0};
    if (name == "C2") return {3.0, 2.0};
    if (name == "H3") return {0.0, -2.0};
    if (name == "L4") return {3.0, -2.0};
    return {-3.0, -2.0};
}

CNames SelectedNames(const CMirvexDoc& document)
{
    CNames names;
    for (const CSharedPointerWContainer& cut : document.GetSelectedCuts())
        names.insert(cut->GetCut()->GetName(false));
    return names;
}

std::string Describe(const CNames& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + ' ';
    return text;
}

struct CSelectionView : CViewedDocument
{
    CSelectionView() : CViewedDocument(false, kSelectionPart)
    {
        Document().SetSelectMode(true);
        Document().SetCurrentLayerIndex(1);
    }
    void Select(const CNames& names)
    {
        Document().ClearSelection(true);
        for (const std::string& name : names)
            Document().SelectCut(CutNamed(Document(), name), false, true);
    }
};

// Selects the document's first circle alone, in select mode, and answers it.
CSharedPointerWContainer SelectFirstCircle(CMirvexDoc& document)
{
    CSharedPointerWContainer circle;
    for (const CSharedPointerWContainer& cut : document.GetCutList())
        if (circle.IsNull() && std::string_view(cut->GetCut()->GetClassName()) == "CCircleCut")
            circle = cut;
    document.SetSelectMode(true);
    document.ClearSelection(true);
    if (!circle.IsNull()) document.SelectCut(circle, false, true);
    return circle;
}

// Opens the part fixture in the shown window.
void ShowFixture(CProgram& program)
{
    QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
    program.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
}

// The ribbon's cut name box of an editor.
constexpr int kNameCommand = 32873;

constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

}  // namespace

Q_DECLARE_METATYPE(CNames)

class TestDesignEditing : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // A click takes the top-level cut under the pointer on a selectable layer, the current
    // layer's first; the modifiers decide what becomes of the selection.
    void clickSelects_data()
    {
        QTest::addColumn<int>("currentLayer");
        QTest::addColumn<CNames>("before");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        QTest::addColumn<CNames>("after");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("a click selects the cut") << 1 << CNames{} << "B1" << none << CNames{"B1"};
        QTest::newRow("a click replaces the selection")
            << 1 << CNames{"C2"} << "B1" << none << CNames{"B1"};
        QTest::newRow("the current layer's cut wins")
            << 1 << CNames{} << "A1" << none << CNames{"A1"};
        QTest::newRow("else the first in the list")
            << 2 << CNames{} << "A1" << none << CNames{"A2"};
        QTest::newRow("a locked current layer gives way")
            << 4 << CNames{} << "A1" << none << CNames{"A2"};
        QTest::newRow("Shift adds") << 1 << CNames{"C2"} << "B1" << kShift << CNames{"B1", "C2"};
        QTest::newRow("Shift keeps a selected cut")
            << 1 << CNames{"B1", "C2"} << "B1" << kShift << CNames{"B1", "C2"};
        QTest::newRow("Ctrl takes a selected cut away")
            << 1 << CNames{"B1", "C2"} << "B1" << kCtrl << CNames{"C2"};
        QTest::newRow("Ctrl adds an unselected cut")
            << 1 << CNames{"C2"} << "B1" << kCtrl << CNames{"B1", "C2"};
        QTest::newRow("Shift and Ctrl add")
            << 1 << CNames{"B1", "C2"} << "B1" << (kShift | kCtrl) << CNames{"B1", "C2"};
        QTest::newRow("a click on nothing clears")
            << 1 << CNames{"B1"} << "empty" << none << CNames{};
        QTest::newRow("Shift on nothing keeps")
            << 1 << CNames{"B1"} << "empty" << kShift << CNames{"B1"};
        QTest::newRow("a hidden layer's cut is not taken")
            << 1 << CNames{} << "H3" << none << CNames{};
        QTest::newRow("a locked layer's cut is not taken")
            << 1 << CNames{"B1"} << "L4" << none << CNames{};
    }
    void clickSelects()
    {
        QFETCH(int, currentLayer);
        QFETCH(CNames, before);
        QFETCH(QString, clicked);
        QFETCH(Qt::KeyboardModifiers, keys);
        QFETCH(CNames, after);
        CSelectionView fixture;
        fixture.Document().SetCurrentLayerIndex(currentLayer);
        fixture.Select(before);
        QTest::mouseClick(fixture.Client(), Qt::LeftButton, keys,
                          fixture.At(PlaceOf(clicked.toStdString())));
        QVERIFY2(SelectedNames(fixture.Document()) == after,
                 Describe(SelectedNames(fixture.Document())).c_str());
    }

    // A rubber band takes the cuts inside it on selectable layers: it adds without Ctrl and
    // toggles with it; a move that goes no further than the drag distance across and down is a
    // click.
    void rubberBandSelects_data()
    {
        QTest::addColumn<CNames>("before");
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        QTest::addColumn<double>("right");
        // The way of a press that stays within the drag distance (none: a band up to right).
        QTest::addColumn<QPoint>("shortWay");
        QTest::addColumn<CNames>("after");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("the cuts inside, no others")
            << CNames{"C2"} << none << 4.0 << QPoint() << CNames{"A1", "A2", "B1", "C2"};
        QTest::newRow("a band replaces the selection")
            << CNames{"C2"} << none << 1.0 << QPoint() << CNames{"A1", "A2", "B1"};
        QTest::newRow("Shift adds")
            << CNames{"C2"} << kShift << 1.0 << QPoint() << CNames{"A1", "A2", "B1", "C2"};
        QTest::newRow("Ctrl swaps the states")
            << CNames{"B1", "C2"} << kCtrl << 1.0 << QPoint() << CNames{"A1", "A2", "C2"};
        const int distance = QApplication::startDragDistance();
        QTest::newRow("within the drag distance it is a click")
            << CNames{"C2"} << none << 4.0 << QPoint(distance / 2, -(distance - 1 - distance / 2))
            << CNames{};
    }
    void rubberBandSelects()
    {
        QFETCH(CNames, before);
        QFETCH(Qt::KeyboardModifiers, keys);
        QFETCH(double, right);
        QFETCH(QPoint, shortWay);
        QFETCH(CNames, after);
        CSelectionView fixture;
        fixture.Select(before);
        // From empty space below and left of the top row to above it; the band also covers the
        // hidden circle and, reaching right to 4, the locked one.
        const QPoint from = fixture.At({-4.0, -3.0});
        const QPoint to = shortWay.isNull() ? fixture.At({right, 3.0}) : from + shortWay;
        fixture.Drag(from, to, keys);
        QVERIFY2(SelectedNames(fixture.Document()) == after,
                 Describe(SelectedNames(fixture.Document())).c_str());
        QVERIFY(!fixture.view->IsRubberBanding());
    }

    // The view has no double-click: a double-click is one click (Ctrl takes a cut in once, not
    // in and out again) and opens no editor. The Instructor's page about selecting says so, and
    // sends the user to the Edit command to edit.
    void aDoubleClickIsOneClick()
    {
        for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(), kCtrl}) {
            CSelectionView fixture;
            fixture.Select({"C2"});
            const QPoint at = fixture.At(PlaceOf("B1"));
            fixture.DoubleClick(at, keys);
            const CNames expected = keys == kCtrl ? CNames{"B1", "C2"} : CNames{"B1"};
            QVERIFY2(SelectedNames(fixture.Document()) == expected,
                     Describe(SelectedNames(fixture.Document())).c_str());
            QCOMPARE(fixture.view->GetActiveEditor(), nullptr);
        }
        QFile file(QStringLiteral(MIRVEX_RESOURCE_DIR "/QuickHelp/select.htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextDocument page;
        page.setHtml(QString::fromUtf8(file.readAll()));
        const QString text = page.toPlainText();
        QVERIFY2(text.contains(QStringLiteral("select it and press Edit")), qPrintable(text));
        for (const QString& sentence : text.split(QLatin1Char('.')))
            QVERIFY2(!sentence.contains(QStringLiteral("double-click"), Qt::CaseInsensitive) ||
                         !sentence.contains(QStringLiteral("edit"), Qt::CaseInsensitive),
                     qPrintable(sentence));
    }

    // Esc lets go of the selection; a press whose mouse another window took selects nothing.
    void escapeAndLostPressSelectNothing()
    {
        CSelectionView fixture;
        fixture.Select({"B1", "C2"});
        fixture.Client()->setFocus();
        QTest::keyClick(fixture.Client(), Qt::Key_Escape);
        QVERIFY(fixture.Document().GetSelectedCuts().empty());

        const QPoint from = fixture.At({-4.0, -3.0});
        QTest::mousePress(fixture.Client(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(fixture.Client(), fixture.At({4.0, 3.0}));
        QVERIFY(fixture.view->IsRubberBanding());
        fixture.view->OnCaptureChanged();
        QVERIFY(!fixture.view->IsRubberBanding());
        QTest::mouseRelease(fixture.Client(), Qt::LeftButton, Qt::NoModifier,
                            fixture.At({4.0, 3.0}));
        QVERIFY(fixture.Document().GetSelectedCuts().empty());
    }

    // Select All never takes layer 0 nor hidden or locked layers; Select All in Layer takes the
    // current layer; both are refused when nothing could be taken.
    void selectCommands()
    {
        CSelectionView fixture;
        CDesignView& view = *fixture.view;
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSelectAll));
        QCOMPARE(SelectedNames(fixture.Document()), (CNames{"A1", "A2", "B1", "C2"}));
        fixture.Document().SetCurrentLayerIndex(2);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kSelectAllInLayer));
        QCOMPARE(SelectedNames(fixture.Document()), (CNames{"A2", "C2"}));
        QCOMPARE(view.GetCurrentTool(), RIBBON_COMMAND::kSelect);

        CLayerArray& layers = fixture.Document().GetLayers();
        layers[1].Visible = false;
        layers[2].Locked = true;
        for (const int id : {RIBBON_COMMAND::kSelectAll, RIBBON_COMMAND::kSelectAllInLayer}) {
            CCommandUi ui{id};
            QVERIFY(view.OnCmdUi(ui));
            QVERIFY(!ui.enabled);
        }
        CCommandUi select{RIBBON_COMMAND::kSelect};
        QVERIFY(view.OnCmdUi(select));
        QVERIFY(select.enabled && select.checked);
    }

    // A Pan drag keeps the model point under the pointer; a Zoom drag steps once per vertical
    // move, only with the button down, and keeps the point at the client centre.
    void panAndZoomDrags()
    {
        CSelectionView fixture;
        CDesignView& view = *fixture.view;
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kPan));
        const QPoint from(100, 120);
        const QPoint to(260, 60);
        const CDPoint2D grabbed = view.ScreenToModel(from, false);
        fixture.Drag(from, to);
        const CDPoint2D underPointer = view.ScreenToModel(to, false);
        const double pixel =
            std::abs(view.ScreenToModel({1, 0}, false).x - view.ScreenToModel({0, 0}, false).x);
        QVERIFY(std::abs(underPointer.x - grabbed.x) <= pixel);
        QVERIFY(std::abs(underPointer.y - grabbed.y) <= pixel);
        QVERIFY(fixture.Document().GetSelectedCuts().empty());

        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kZoom));
        const QPoint centre(fixture.Client()->width() / 2, fixture.Client()->height() / 2);
        const CDPoint2D atCentre = view.ScreenToModel(centre, false);
        QTest::mouseMove(fixture.Client(), {200, 150});
        QCOMPARE(view.GetZoomFactor(), 1.0);
        QTest::mousePress(fixture.Client(), Qt::LeftButton, Qt::NoModifier, {200, 150});
        for (const int y : {149, 140, 100})
            QTest::mouseMove(fixture.Client(), {200, y});
        QTest::mouseRelease(fixture.Client(), Qt::LeftButton, Qt::NoModifier, {200, 100});
        QVERIFY(std::abs(view.GetZoomFactor() - std::pow(1.0599999986588955, 3)) < 1e-9);
        const CDPoint2D stillAtCentre = view.ScreenToModel(centre, false);
        QVERIFY(std::abs(stillAtCentre.x - atCentre.x) <= 2 * pixel);
        QVERIFY(std::abs(stillAtCentre.y - atCentre.y) <= 2 * pixel);
    }

    // The same commands reached as a user does, each shown enabled first: Select All by its
    // shortcut, Select All in Layer from the Select button's drop-down, Pan and Zoom by their
    // View elements. The view shows each: the selection drawn, the picture carried along by the
    // Pan drag, and a changed picture after a Zoom drag.
    void selectAndViewToolsFromTheWindow()
    {
        CShownProgram program(ReadBytes(kSelectionPart));
        CMirvexDoc& document = program.Document();
        CRibbonBar& ribbon = program.Ribbon();
        CDesignView& view = program.View();
        document.SetCurrentLayerIndex(1);
        program.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.frame));
        const auto picture = [&program] { return program.Client()->grab().toImage(); };
        const QImage nothingSelected = picture();

        program.frame.UpdateFromDocument();
        QVERIFY(program.Command(RIBBON_COMMAND::kSelectAll)->isEnabled());
        QTest::keyClick(&program.frame, Qt::Key_A, Qt::ControlModifier);
        RunSentCommands();
        QCOMPARE(SelectedNames(document), (CNames{"A1", "A2", "B1", "C2"}));
        const QImage allSelected = picture();
        QVERIFY(CountDifferences(allSelected, nothingSelected, 0) > 0);

        document.SetCurrentLayerIndex(2);
        program.frame.UpdateFromDocument();
        ClickCategory(ribbon, QStringLiteral("Edit"));
        QToolButton* select = VisibleElement(ribbon, RIBBON_COMMAND::kSelect);
        QVERIFY(select != nullptr && select->isEnabled());
        InDropDown(*select, [](QMenu& menu) {
            for (QAction* entry : menu.actions())
                if (entry->property("commandId").toInt() == RIBBON_COMMAND::kSelectAllInLayer) {
                    QVERIFY(entry->isEnabled());
                    QTest::mouseClick(&menu, Qt::LeftButton, {},
                                      menu.actionGeometry(entry).center());
                    return;
                }
            QFAIL("no Select All in Layer entry");
        });
        QCOMPARE(SelectedNames(document), (CNames{"A2", "C2"}));
        QCOMPARE(view.GetCurrentTool(), RIBBON_COMMAND::kSelect);
        const QImage layerSelected = picture();
        QVERIFY(CountDifferences(layerSelected, allSelected, 0) > 0);

        // Pan: what was at from is drawn at to.
        ClickCategory(ribbon, QStringLiteral("View"));
        ClickElement(ribbon, RIBBON_COMMAND::kPan);
        QCOMPARE(view.GetCurrentTool(), RIBBON_COMMAND::kPan);
        const QPoint from(100, 120);
        const QPoint to(260, 60);
        program.Drag(from, to);
        const QImage panned = picture();
        const QRect kept =
            QRect(QPoint(0, 0), panned.size())
                .intersected(QRect(QPoint(0, 0), panned.size()).translated(from - to));
        QVERIFY(kept.width() > 100 && kept.height() > 100);
        const QImage before = layerSelected.copy(kept);
        const QImage after = panned.copy(kept.translated(to - from));
        QVERIFY(CountDifferences(after, before, 48) <= before.width() * before.height() / 500);
        QVERIFY(CountDifferences(panned, layerSelected, 0) > 0);
        QCOMPARE(SelectedNames(document), (CNames{"A2", "C2"}));

        // Zoom: a drag up steps in.
        ClickElement(ribbon, RIBBON_COMMAND::kZoom);
        QCOMPARE(view.GetCurrentTool(), RIBBON_COMMAND::kZoom);
        QTest::mousePress(program.Client(), Qt::LeftButton, Qt::NoModifier, {200, 150});
        for (const int y : {140, 100})
            QTest::mouseMove(program.Client(), {200, y});
        QTest::mouseRelease(program.Client(), Qt::LeftButton, Qt::NoModifier, {200, 100});
        QVERIFY(view.GetZoomFactor() > 1.0);
        QVERIFY(CountDifferences(picture(), panned, 0) > 0);
    }

    // A new rectangle is laid out by one drag from corner to corner (in part units), one undo
    // step; Done keeps it, and undoing the layout and the creation gives the file back byte for
    // byte. A click instead of a drag records nothing.
    void newShapeLaidOutByDrag()
    {
        CSelectionView fixture;
        CMirvexDoc& document = fixture.Document();
        CDesignView& view = *fixture.view;
        const std::string before = FileText(document);
        const int cuts = document.GetCutCount();

        view.OnShapes(0);
        auto* editor = qobject_cast<CPrimativeCutEditor*>(view.GetActiveEditor());
        QVERIFY(editor != nullptr);
        QVERIFY(editor->HasCreatedCut());
        QCOMPARE(document.GetCutCount(), cuts + 1);
        QTest::mouseClick(fixture.Client(), Qt::LeftButton, Qt::NoModifier,
                          fixture.At({-2.0, -3.0}));
        QVERIFY(!editor->GetEditedCut()->GetCut()->IsDefined());
        QCOMPARE(document.GetCommandManager().GetUndoCount(), 1);

        const QPoint from = fixture.At({-2.0, -3.0});
        const QPoint to = fixture.At({1.0, -1.0});
        QTest::mousePress(fixture.Client(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(fixture.Client(), (from + to) / 2);
        QVERIFY(!editor->CanZoom());
        QTest::mouseMove(fixture.Client(), to);
        QTest::mouseRelease(fixture.Client(), Qt::LeftButton, Qt::NoModifier, to);
        const CBaseCut* laidOut = editor->GetEditedCut()->GetCut();
        QVERIFY(laidOut->IsDefined());
        QCOMPARE(laidOut->GetClassName(), std::string(CRectangleCut::CLASS_NAME));
        const CDPoint2D corner1 = view.ScreenToModel(from, false);
        const CDPoint2D corner2 = view.ScreenToModel(to, false);
        CDPoint2D upperLeft;
        CDPoint2D lowerRight;
        laidOut->GetAxisAlignedRect().GetCorners(upperLeft, lowerRight);
        QVERIFY(std::abs(upperLeft.x - corner1.x) < 1e-9);
        QVERIFY(std::abs(lowerRight.x - corner2.x) < 1e-9);
        QVERIFY(std::abs(lowerRight.y - corner1.y) < 1e-9);
        QVERIFY(std::abs(upperLeft.y - corner2.y) < 1e-9);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), 2);

        // A defined shape is not laid out again.
        fixture.Drag(fixture.At({2.0, -3.0}), fixture.At({3.0, -2.5}));
        QCOMPARE(document.GetCommandManager().GetUndoCount(), 2);

        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kDone));
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QCOMPARE(view.GetCurrentTool(), RIBBON_COMMAND::kSelect);
        QVERIFY(document.GetEditedCuts().empty());
        QVERIFY(document.IsSelectMode());
        QCOMPARE(document.GetCutCount(), cuts + 1);

        document.GetCommandManager().Undo(false);
        document.GetCommandManager().Undo(false);
        QCOMPARE(FileText(document), before);
    }

    // Cancel undoes everything the editor did; undoing the creation under an open editor closes
    // it.
    void cancelAndUndoCloseTheEditor()
    {
        CSelectionView fixture;
        CMirvexDoc& document = fixture.Document();
        CDesignView& view = *fixture.view;
        const std::string before = FileText(document);
        view.OnShapes(2);
        QVERIFY(view.GetActiveEditor() != nullptr);
        fixture.Drag(fixture.At({-2.0, -3.0}), fixture.At({-1.0, -2.0}));
        QCOMPARE(document.GetCommandManager().GetUndoCount(), 2);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kCancel));
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QCOMPARE(FileText(document), before);
        QVERIFY(!document.CanUndo());

        view.OnShapes(2);
        QVERIFY(view.GetActiveEditor() != nullptr);
        document.GetCommandManager().Undo(false);
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QVERIFY(document.GetEditedCuts().empty());
        QCOMPARE(FileText(document), before);
    }

    // The editor on an existing shape: its cut is the edited one, left out of the cached
    // picture, and a new selection closes the editor.
    void editorOnExistingCut()
    {
        CSelectionView fixture;
        CMirvexDoc& document = fixture.Document();
        CDesignView& view = *fixture.view;
        fixture.Select({"B1"});
        CCommandUi edit{RIBBON_COMMAND::kEdit};
        QVERIFY(view.OnCmdUi(edit));
        QVERIFY(edit.enabled);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kEdit));
        CEditors* editor = view.GetActiveEditor();
        QVERIFY(editor != nullptr);
        QVERIFY(editor->GetEditedCut() == CutNamed(document, "B1"));
        QVERIFY(document.IsEditedCut(CutNamed(document, "B1")));
        QCOMPARE(view.GetCurrentTool(), RIBBON_COMMAND::kEdit);
        QCOMPARE(view.GetHelpTopic(), 362);

        // The editor takes the mouse: a click selects nothing while it is open.
        QTest::mouseClick(fixture.Client(), Qt::LeftButton, Qt::NoModifier,
                          fixture.At(PlaceOf("C2")));
        QCOMPARE(SelectedNames(document), CNames{"B1"});
        fixture.Select({"C2"});
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QVERIFY(document.GetEditedCuts().empty());
        QCOMPARE(view.GetHelpTopic(), CDesignView::kSelectHelp);
    }

    // The overlay of a layout drag in progress: the highlighted preview box over the cached
    // picture.
    void editorOverlayPicture()
    {
        CSelectionView fixture;
        fixture.view->OnShapes(0);
        QTest::mousePress(fixture.Client(), Qt::LeftButton, Qt::NoModifier,
                          fixture.At({-2.0, -3.0}));
        QTest::mouseMove(fixture.Client(), fixture.At({1.0, -1.0}));
        CompareWithReference(fixture.Client()->grab().toImage(),
                             QStringLiteral("editor-overlay.png"));
        QTest::mouseRelease(fixture.Client(), Qt::LeftButton, Qt::NoModifier,
                            fixture.At({1.0, -1.0}));
    }

    // The stack of ribbon category sets: each set gets its own key, a removal below the top
    // leaves the top, and the category the user looked at comes back.
    void contextTabStack()
    {
        CContextTabStack stack;
        const int main[] = {2, 3, 4};
        const int editor[] = {4, 8, 26, 40};
        const int child[] = {16};
        stack.Reset(main, 2);
        const int first = stack.Push(editor, 26, 3);
        QCOMPARE(first, 1);
        const int second = stack.Push(child, 16, 40);
        QCOMPARE(second, 2);
        QVERIFY(!stack.Remove(first));
        QCOMPARE(stack.Top().key, second);
        QVERIFY(stack.Remove(second));
        QCOMPARE(stack.GetSize(), 1);
        QCOMPARE(stack.Top().activeCategory, 3);
        stack.RememberActive(4);
        QCOMPARE(stack.Top().activeCategory, 4);

        // A category shown in a set is the set's: the ribbon follows only when the top set
        // changed; a set below shows it once it is on top again.
        using EActivate = CContextTabStack::EActivate;
        constexpr int kMain = CContextTabStack::kMainKey;
        QVERIFY(stack.ShowCategory(kMain, 40, EActivate::No));
        QVERIFY(!stack.ShowCategory(kMain, 40, EActivate::No));
        QCOMPARE(stack.Top().activeCategory, 4);
        const int editorKey = stack.Push(editor, 26, 4);
        QVERIFY(stack.ShowCategory(editorKey, 40, EActivate::Yes));
        QCOMPARE(stack.Top().activeCategory, 40);
        QVERIFY(!stack.ShowCategory(editorKey, 40, EActivate::Yes));
        QVERIFY(!stack.HideCategory(kMain, 40));
        QVERIFY(!stack.ShowCategory(kMain, 40, EActivate::Yes));
        QVERIFY(stack.Remove(editorKey));
        QCOMPARE(stack.Top().tabIds, (std::vector<int>{2, 3, 4, 40}));
        QCOMPARE(stack.Top().activeCategory, 40);
        // A category hidden while it is the active one is forgotten as such.
        QVERIFY(stack.HideCategory(kMain, 40));
        QCOMPARE(stack.Top().tabIds, (std::vector<int>{2, 3, 4}));
        QCOMPARE(stack.Top().activeCategory, 0);
        QVERIFY(!stack.HideCategory(kMain, 40));
    }

    // The ribbon shows what the view's stack of category sets says, whoever wants a category
    // shown: the selected cut's ToolPath category that the user looks at is there again, in
    // front, when an editor opened and closed over it; the one the Filled warning brings forward
    // in an editor stays in front through a child editor opening and closing, and through a
    // visit to the 3D view.
    void theRibbonShowsTheTopSet()
    {
        CShownProgram program;
        CRibbonBar& ribbon = program.Ribbon();
        CDesignView& view = program.View();
        const auto toolPathInFront = [&]() {
            const CRibbonCategory* active = ribbon.GetActiveCategory();
            return active != nullptr && active->GetDataId() == CCutToolPathRibbon::kCategory &&
                   view.GetContextTabStack().Matches(ribbon);
        };
        SelectFirstCircle(program.Document());
        program.frame.UpdateFromDocument();
        ClickCategory(ribbon, QStringLiteral("ToolPath"));
        program.Send(RIBBON_COMMAND::kEdit);
        QVERIFY(view.GetActiveEditor() != nullptr);
        program.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QVERIFY(toolPathInFront());

        program.Send(RIBBON_COMMAND::kEdit);
        CEditors* editor = view.GetActiveEditor();
        QVERIFY(editor != nullptr);
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), 26);
        CDialogScript script;
        script.Click(CToolpathOffsetWarningDlg::kShowOffsetOptions);
        ClickElement(ribbon, RIBBON_COMMAND::kFilled);
        QVERIFY(script.IsDone());
        QVERIFY(toolPathInFront());
        program.Send(RIBBON_COMMAND::kSize);
        QVERIFY(editor->GetChildEditor() != nullptr);
        program.Send(RIBBON_COMMAND::kDone);
        QCOMPARE(editor->GetChildEditor(), nullptr);
        QVERIFY(toolPathInFront());

        CTabbedView& tabs = *program.frame.GetTabbedView();
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                          tabs.tabBar()->tabRect(CTabbedView::k3DViewTab).center());
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                          tabs.tabBar()->tabRect(CTabbedView::kDesignTab).center());
        QCOMPARE(view.GetActiveEditor(), editor);
        QVERIFY(toolPathInFront());
        QVERIFY(script.Unexpected().isEmpty());
    }

    // In the main window: the Edit command opens the editor of the selected circle, the ribbon
    // shows its categories (with its "Configuration") with "Circle Cut" active, and Done brings the
    // main categories back with the one the user had.
    void ribbonFollowsTheEditor()
    {
        CShownProgram program;
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        CMirvexDoc& document = program.Document();
        CSharedPointerWContainer circle;
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            if (std::string_view(cut->GetCut()->GetClassName()) == "CCircleCut") circle = cut;
        QVERIFY(!circle.IsNull());
        document.SetSelectMode(true);
        document.SelectCut(circle, true, true);
        // The categories the window shows for the selected circle, to come back to.
        program.frame.UpdateFromDocument();
        const int mainActive = ribbon.GetActiveCategory()->GetDataId();
        const std::vector<CRibbonCategory*> mainShown = ribbon.GetVisibleCategories();
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kEdit));
        program.Command(RIBBON_COMMAND::kEdit)->trigger();
        QVERIFY(view.GetActiveEditor() != nullptr);
        std::vector<int> shown;
        for (const CRibbonCategory* category : ribbon.GetVisibleCategories())
            shown.push_back(category->GetDataId());
        QCOMPARE(shown, (std::vector<int>{RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, 26, 27, 40}));
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), 26);
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kDone));
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kLayout));

        program.Command(RIBBON_COMMAND::kDone)->trigger();
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kDone));
        QVERIFY(ribbon.GetVisibleCategories() == mainShown);
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), mainActive);
    }

    // An editor that only opens and closes changes nothing: no modified mark in the title and
    // no save question when the window closes, also while the editor is still open with its own
    // category active.
    void anEditorThatChangesNothingLeavesTheDocumentUnmodified()
    {
        CProgram program;
        ShowFixture(program);
        if (QTest::currentTestFailed()) return;
        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        SelectFirstCircle(document);

        program.Command(RIBBON_COMMAND::kEdit)->trigger();
        QVERIFY(view.GetActiveEditor() != nullptr);
        QVERIFY(!document.IsModified());
        QVERIFY(!program.frame.isWindowModified());
        program.Command(RIBBON_COMMAND::kDone)->trigger();
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QVERIFY(!document.IsModified());
        QVERIFY(!program.frame.isWindowModified());
        QCOMPARE(FileText(document), before);

        program.Command(RIBBON_COMMAND::kEdit)->trigger();
        QCOMPARE(program.frame.GetRibbon()->GetActiveCategory()->GetDataId(), 26);
        CDialogScript script;
        program.frame.close();
        QVERIFY(!program.frame.isVisible());
        // A question nobody scripted an answer for is dismissed and only seen here.
        QVERIFY2(script.Titles().isEmpty() && script.Unexpected().isEmpty(),
                 qPrintable((script.Titles() + script.Unexpected()).join(", ")));
        QCOMPARE(view.GetActiveEditor(), nullptr);
    }

    // Closing the window with unsaved changes while an editor is open: asking leaves the editor
    // and the document as they were, so Cancel in the save question keeps the user's work open;
    // the editor ends only when the close goes ahead.
    void aRefusedCloseKeepsTheEditor()
    {
        CProgram program;
        ShowFixture(program);
        if (QTest::currentTestFailed()) return;
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        CMirvexDoc& document = program.Document();
        const CSharedPointerWContainer circle = SelectFirstCircle(document);
        program.Command(RIBBON_COMMAND::kEdit)->trigger();
        CEditors* editor = view.GetActiveEditor();
        QVERIFY(editor != nullptr);
        // A change made in the editor: the cut's name typed into the ribbon.
        QWidget* nameElement = VisibleWidget(ribbon, kNameCommand);
        QVERIFY(nameElement != nullptr);
        auto* name = qobject_cast<QLineEdit*>(nameElement);
        if (name == nullptr) name = nameElement->findChild<QLineEdit*>();
        QVERIFY(name != nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Renamed"));
        QTest::keyClick(name, Qt::Key_Return);
        RunSentCommands();
        QCOMPARE(circle->GetCut()->GetName(false), std::string("Renamed"));
        QVERIFY(document.IsModified());
        const std::string edited = FileText(document);

        constexpr int kCancelButton = 103;
        constexpr int kDontSaveButton = 102;
        CDialogScript script;
        script.Click(kCancelButton).Click(kDontSaveButton);
        program.frame.close();
        QVERIFY(program.frame.isVisible());
        QCOMPARE(view.GetActiveEditor(), editor);
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), 26);
        QCOMPARE(FileText(document), edited);
        QVERIFY(program.frame.isWindowModified());

        program.frame.close();
        QVERIFY(!program.frame.isVisible());
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QVERIFY(script.IsDone());
        QCOMPARE(script.Titles(), QStringList({"File Changed", "File Changed"}));
    }

    // Undo inside a new shape's editor would take its cut away: the user is warned first. No
    // keeps everything; Yes closes the editor and the undo runs, giving the file back.
    void undoInsideTheEditorWarns()
    {
        CShownProgram program;
        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const int cuts = document.GetCutCount();
        view.OnShapes(0);
        QVERIFY(view.GetActiveEditor() != nullptr);
        QCOMPARE(document.GetCutCount(), cuts + 1);

        CDialogScript script;
        script.Click(TASK_DIALOG::IDNO).Click(TASK_DIALOG::IDYES);
        program.Command(RIBBON_COMMAND::kUndo)->trigger();
        QVERIFY(view.GetActiveEditor() != nullptr);
        QCOMPARE(document.GetCutCount(), cuts + 1);
        program.Command(RIBBON_COMMAND::kUndo)->trigger();
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QCOMPARE(document.GetCutCount(), cuts);
        QCOMPARE(FileText(document), before);
        QVERIFY(script.IsDone());
        QCOMPARE(script.Titles(),
                 QStringList({QStringLiteral("Undo Warning"), QStringLiteral("Undo Warning")}));
    }

    // Filling a cut whose tool runs on the line asks about the side while its editor is open:
    // switching to inside is one more undo step, and undoing both gives the file back; Escape
    // keeps the side; "Take me to the offset configuration options." shows the cut's ToolPath
    // category.
    void filledAsksAboutTheSide()
    {
        CShownProgram program;
        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        CMirvexDoc& document = program.Document();
        CSharedPointerWContainer cut;
        for (const CSharedPointerWContainer& each : document.GetCutList()) {
            const CBaseCut* candidate = each->GetCut();
            if (!candidate->IsFilled() &&
                candidate->GetToolPathConfig().GetLocationType() ==
                    CCutToolPathConfig::LOCATION_ON_LINE &&
                (candidate->GetAllowedLocationTypes() & CCutToolPathConfig::LOCATION_INSIDE) != 0 &&
                std::string_view(candidate->GetClassName()) == "CCircleCut") {
                cut = each;
                break;
            }
        }
        QVERIFY(!cut.IsNull());
        const std::string before = FileText(document);
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(cut, false, true);
        QVERIFY(view.OnCmdMsg(RIBBON_COMMAND::kEdit));
        QVERIFY(view.GetActiveEditor() != nullptr);

        CDialogScript script;
        script.Click(CToolpathOffsetWarningDlg::kSwitchToInside);
        program.Command(RIBBON_COMMAND::kFilled)->trigger();
        QVERIFY(script.IsDone());
        QVERIFY(cut->GetCut()->IsFilled());
        QCOMPARE(cut->GetCut()->GetToolPathConfig().GetLocationType(),
                 CCutToolPathConfig::LOCATION_INSIDE);
        program.Command(RIBBON_COMMAND::kUndo)->trigger();
        QVERIFY(cut->GetCut()->IsFilled());
        QCOMPARE(cut->GetCut()->GetToolPathConfig().GetLocationType(),
                 CCutToolPathConfig::LOCATION_ON_LINE);

        // Unfilled again on the line: that fits, nothing is asked.
        program.Command(RIBBON_COMMAND::kFilled)->trigger();
        QVERIFY(!cut->GetCut()->IsFilled());
        script.Escape();
        program.Command(RIBBON_COMMAND::kFilled)->trigger();
        QVERIFY(script.IsDone());
        QVERIFY(cut->GetCut()->IsFilled());
        QCOMPARE(cut->GetCut()->GetToolPathConfig().GetLocationType(),
                 CCutToolPathConfig::LOCATION_ON_LINE);
        program.Command(RIBBON_COMMAND::kFilled)->trigger();
        script.Click(CToolpathOffsetWarningDlg::kShowOffsetOptions);
        program.Command(RIBBON_COMMAND::kFilled)->trigger();
        QVERIFY(script.IsDone());
        const CRibbonCategory* active = program.frame.GetRibbon()->GetActiveCategory();
        QVERIFY(active != nullptr);
        QCOMPARE(active->GetDataId(), CCutToolPathRibbon::kCategory);
        QVERIFY(script.Unexpected().isEmpty());
        QCOMPARE(script.Titles(),
                 (QStringList{"Toolpath Offset Information", "Toolpath Offset Information",
                              "Toolpath Offset Information"}));
        while (document.GetCommandManager().CanUndo())
            program.Command(RIBBON_COMMAND::kUndo)->trigger();
        QCOMPARE(FileText(document), before);
    }

    // Ticking Filled on the "Rectangle Cut" tab asks about the side of an unfilled rectangle cut
    // on its line. A double-click on "See details >>" opens the details above the answers, which
    // move down under the pointer: the second click answers nothing, the question stays and the
    // cut keeps its side. A later click on an answer is the user's choice.
    void aDoubleClickOnTheDetailsKeepsTheQuestion()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const CSharedPointerWContainer rectangle = CutNamed(document, "CRectangleCut");
        QVERIFY(!rectangle.IsNull());
        const auto side = [&rectangle] {
            return rectangle->GetCut()->GetToolPathConfig().GetLocationType();
        };
        QVERIFY(!rectangle->GetCut()->IsFilled());
        QCOMPARE(side(), CCutToolPathConfig::LOCATION_ON_LINE);
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(rectangle, false, true);
        program.Send(RIBBON_COMMAND::kEdit);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        QCOMPARE(program.Ribbon().GetActiveCategory()->GetName(), QStringLiteral("Rectangle Cut"));

        bool stayedOpen = false;
        bool sideKept = false;
        CDialogScript script;
        script.Then([&](QWidget* shown) {
            auto* question = qobject_cast<CXTaskDialog*>(shown);
            QVERIFY(question != nullptr);
            QPushButton* details = question->GetExpandoButton();
            QVERIFY(details != nullptr);
            QWidget* under =
                DoubleClickAsItMoves(*question, details->mapTo(question, details->rect().center()));
            QVERIFY2(qobject_cast<QCommandLinkButton*>(under) != nullptr,
                     "the second click falls on an answer");
            stayedOpen = question->isVisible() && question->IsExpanded();
            sideKept = side() == CCutToolPathConfig::LOCATION_ON_LINE;
            QAbstractButton* inside =
                question->FindButton(CToolpathOffsetWarningDlg::kSwitchToInside);
            QTest::mouseClick(question->windowHandle(), Qt::LeftButton, {},
                              inside->mapTo(question, inside->rect().center()));
        });
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kFilled);
        QVERIFY(script.IsDone());
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Toolpath Offset Information")});
        QVERIFY(script.Unexpected().isEmpty());
        QVERIFY2(stayedOpen, "the double-click answered the question");
        QVERIFY(sideKept);
        QVERIFY(rectangle->GetCut()->IsFilled());
        QCOMPARE(side(), CCutToolPathConfig::LOCATION_INSIDE);
    }
};

QTEST_MAIN(TestDesignEditing)
#include "test_designediting.moc"
