// The "Cut List" pane with the real program and the part fixture that holds every cut kind: what
// the tree shows, the selection both ways (clicks and keys in the tree, the document's selection
// in the tree), the rules of a selection of several items (siblings of one kind only, members of
// combinations alone, locked layers refused), the selection by assistive technology and reported
// to it, and the tree following the document's changes (added, deleted, renamed and reordered
// cuts, with undo) without rebuilding where it need not.
#include "commands/attributecommands.h"
#include "commands/cutcommands.h"
#include "commands/reordercutcommand.h"
#include "cuts/basecut.h"
#include "cuts/layer.h"
#include "cuts/parts/registerparts.h"
#include "document/documentobserver.h"
#include "document/mirvexdoc.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/panes/modulepane.h"
#include "ui/panes/moduleview.h"
#include "ui/panes/multitreewidget.h"
#include "ui/panes/paneframe.h"
#include "ui/ribbon/ribbonbar.h"
#include "widgetclicks.h"

#include <QAccessible>
#include <QApplication>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

using CItem = CMultiTreeCtrl::CItem;

// Records the hints the document sends to the other views.
struct CHintSpy final : CDocumentObserver
{
    explicit CHintSpy(CMirvexDoc& observed) : document(observed) { document.AddObserver(this); }
    CHintSpy(const CHintSpy&) = delete;
    CHintSpy& operator=(const CHintSpy&) = delete;
    ~CHintSpy() override { document.RemoveObserver(this); }
    void OnDocumentUpdate(EViewHint hint, const CCutArray* /*cuts*/) override
    {
        hints.push_back(hint);
    }
    CMirvexDoc& document;
    std::vector<EViewHint> hints;
};

const CBaseCut* CutOf(const CItem* item)
{
    return item != nullptr && item->GetData() != nullptr && !item->GetData()->Cut.IsNull()
               ? item->GetData()->Cut->PeekCut()
               : nullptr;
}

// The program with the fixture open, the select tool on and the cut list on the screen.
struct CListFixture
{
    CListFixture()
    {
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        Document().SetSelectMode(true);
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        View().GetTreeWidget()->setFocus();
    }
    CMirvexDoc& Document() { return program.Document(); }
    CModuleView& View() { return *program.frame.GetCutListPane()->GetView(); }
    CMultiTreeCtrl& Tree() { return View().GetTree(); }
    CMultiTreeWidget& Widget() { return *View().GetTreeWidget(); }

    // The top-level cuts of one class, in document order.
    std::vector<CSharedPointerWContainer> CutsOf(std::string_view className)
    {
        std::vector<CSharedPointerWContainer> found;
        for (const CSharedPointerWContainer& cut : Document().GetCutList())
            if (std::string_view(cut->GetCut()->GetClassName()) == className) found.push_back(cut);
        return found;
    }
    // The cut item of a cut (the first in tree order).
    CItem* ItemOf(const CSharedPointerWContainer& cut)
    {
        for (CItem* item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextItem(item))
            if (CutOf(item) == cut->PeekCut() &&
                (item->GetData()->Flags & CMultiTreeCtrl::ITEM_CUT) != 0)
                return item;
        return nullptr;
    }
    CItem* Root(int row) { return Tree().GetRootItems()[static_cast<std::size_t>(row)].get(); }
    // The member items (cut rows) below a cut item.
    std::vector<CItem*> Members(CItem* item)
    {
        std::vector<CItem*> members;
        for (const auto& child : item->GetChildren())
            if ((child->GetData()->Flags & CMultiTreeCtrl::ITEM_CUT) != 0)
                members.push_back(child.get());
        return members;
    }
    void Expand(CItem* item) { Widget().expand(Widget().IndexOf(item)); }

    void Click(CItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect label = Widget().LabelRect(item);
        QVERIFY(label.isValid());
        QTest::mouseClick(Widget().viewport(), button, modifiers, label.center());
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&Widget(), static_cast<Qt::Key>(key), modifiers);
    }

    // The tree as assistive technology reads it, and the cell of an item's row in it.
    QAccessibleInterface* Accessible() { return QAccessible::queryAccessibleInterface(&Widget()); }
    QAccessibleTableInterface* Table() { return Accessible()->tableInterface(); }
    // Its rows are the items shown, in the order they are shown.
    int RowOf(const CItem* item)
    {
        int row = 0;
        for (QModelIndex at = Widget().model()->index(0, 0, {}); at.isValid();
             at = Widget().indexBelow(at), ++row)
            if (at == Widget().IndexOf(item)) return row;
        return -1;
    }
    QAccessibleInterface* CellOf(const CItem* item) { return Table()->cellAt(RowOf(item), 0); }
    // The rows assistive technology reads as selected, in order.
    std::vector<int> ReportedRows()
    {
        std::vector<int> rows;
        for (int row = 0; row < Table()->rowCount(); ++row)
            if (Table()->isRowSelected(row)) rows.push_back(row);
        return rows;
    }

    // The cuts the document has selected, and the cuts of the selected tree items, in order.
    std::vector<const CBaseCut*> DocumentSelection()
    {
        std::vector<const CBaseCut*> cuts;
        for (const CSharedPointerWContainer& cut : Document().GetSelectedCuts())
            cuts.push_back(cut->PeekCut());
        return cuts;
    }
    std::vector<const CBaseCut*> TreeSelection()
    {
        std::vector<const CBaseCut*> cuts;
        for (const CItem* item : Tree().GetSelectedList())
            cuts.push_back(CutOf(item));
        return cuts;
    }

    // The tree's top-level items name the document's cuts in order.
    bool ShowsDocument()
    {
        const CCutList& cuts = Document().GetCutList();
        if (Tree().GetRootItems().size() != cuts.size()) return false;
        auto cut = cuts.begin();
        for (const auto& item : Tree().GetRootItems()) {
            if (CutOf(item.get()) != (*cut)->PeekCut() ||
                item->GetText() != (*cut)->GetCut()->GetName(true))
                return false;
            ++cut;
        }
        return true;
    }

    CProgram program;
};

std::vector<const CBaseCut*> Cuts(std::initializer_list<CSharedPointerWContainer> cuts)
{
    std::vector<const CBaseCut*> found;
    for (const CSharedPointerWContainer& cut : cuts)
        found.push_back(cut->PeekCut());
    return found;
}

}  // namespace

class CutListTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // Without a part the tree holds "Empty"; with a part, one item per top-level cut with its
    // kind and its layer below it, the members of groups and combinations below those; the pane
    // keeps its view one pixel inside its frame.
    void showsTheCutsOfTheDocument()
    {
        CProgram program;
        CModuleView& view = *program.frame.GetCutListPane()->GetView();
        QCOMPARE(view.GetTree().GetRootItems().size(), std::size_t{1});
        QCOMPARE(view.GetTree().GetRootItem()->GetText(), std::string("Empty"));
        QVERIFY(view.GetTree().GetRootItem()->GetData() == nullptr);

        CListFixture list;
        QVERIFY(list.ShowsDocument());
        const CSharedPointerWContainer circle = list.CutsOf("CCircleCut").front();
        const CItem* item = list.ItemOf(circle);
        QCOMPARE(item->GetChildren().size(), std::size_t{2});
        QCOMPARE(item->GetChildren()[0]->GetText(), "Type: " + circle->GetCut()->GetDefaultName());
        const CLayer& layer =
            list.Document().GetLayers()[static_cast<std::size_t>(circle->GetCut()->GetLayer())];
        QCOMPARE(item->GetChildren()[1]->GetText(), layer.Name);
        QCOMPARE(item->GetChildren()[1]->GetData()->Flags, CMultiTreeCtrl::ITEM_LAYER);

        CItem* group = list.ItemOf(list.CutsOf("CGroupCut").front());
        QVERIFY(!list.Members(group).empty());
        for (const CItem* member : list.Members(group))
            QVERIFY((member->GetData()->Flags & CMultiTreeCtrl::SELECT_MULTI) != 0);
        CItem* combination = list.ItemOf(list.CutsOf("CCombinedCut").front());
        QVERIFY(!list.Members(combination).empty());
        for (const CItem* member : list.Members(combination))
            QVERIFY((member->GetData()->Flags & CMultiTreeCtrl::SELECT_SINGLE) != 0);

        const auto* frame =
            qobject_cast<CPaneFrame*>(list.program.frame.GetCutListPane()->widget());
        QVERIFY(frame != nullptr);
        QCOMPARE(frame->GetChild()->geometry(), frame->rect().adjusted(1, 1, -1, -1));
    }

    // Clicks in the tree select in the document, in tree order, and the other views hear of it;
    // the document's selection shows in the tree.
    void selectionBothWays()
    {
        CListFixture list;
        CHintSpy spy(list.Document());
        const CSharedPointerWContainer first = list.CutsOf("CCircleCut")[0];
        const CSharedPointerWContainer second = list.CutsOf("CRectangleCut")[0];
        list.Click(list.ItemOf(second));
        QCOMPARE(list.DocumentSelection(), Cuts({second}));
        QVERIFY(std::count(spy.hints.begin(), spy.hints.end(), EViewHint::Selection) == 1);

        list.Click(list.ItemOf(first), Qt::ControlModifier);
        const bool circleFirst =
            list.Document().GetCutIndex(first) < list.Document().GetCutIndex(second);
        QCOMPARE(list.DocumentSelection(),
                 circleFirst ? Cuts({first, second}) : Cuts({second, first}));
        QCOMPARE(list.TreeSelection(), list.DocumentSelection());

        // Ctrl-click on a selected item takes it out and leaves the focus on it.
        list.Click(list.ItemOf(second), Qt::ControlModifier);
        QCOMPARE(list.DocumentSelection(), Cuts({first}));
        QCOMPARE(list.Tree().GetFocusItem(), list.ItemOf(second));

        // The other way: the document selects, the tree follows.
        const CSharedPointerWContainer ellipse = list.CutsOf("CEllipseCut")[0];
        list.Document().SelectCut(ellipse, true, true);
        QCOMPARE(list.TreeSelection(), Cuts({ellipse}));
        QCOMPARE(list.Tree().GetFocusItem(), list.ItemOf(ellipse));

        // A plain click on empty space clears both.
        QTest::mouseClick(
            list.Widget().viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(list.Widget().viewport()->width() - 2, list.Widget().viewport()->height() - 2));
        QVERIFY(list.DocumentSelection().empty());
        QVERIFY(list.TreeSelection().empty());
    }

    // The whole row is the target: a click right of a name, far from its words, selects the cut
    // as a click on the name does, with Ctrl too; below the last row a click still clears.
    void aClickAnywhereInTheRowSelects()
    {
        CListFixture list;
        QWidget* viewport = list.Widget().viewport();
        const auto rightOf = [&](CItem* item) {
            const QRect label = list.Widget().LabelRect(item);
            const QPoint at(viewport->width() - 4, label.center().y());
            if (label.contains(at)) qFatal("the name reaches the row's end");
            return at;
        };
        const CSharedPointerWContainer circle = list.CutsOf("CCircleCut")[0];
        const CSharedPointerWContainer rectangle = list.CutsOf("CRectangleCut")[0];
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rightOf(list.ItemOf(circle)));
        QCOMPARE(list.DocumentSelection(), Cuts({circle}));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier,
                          rightOf(list.ItemOf(rectangle)));
        QCOMPARE(list.TreeSelection(), list.DocumentSelection());
        QCOMPARE(list.DocumentSelection().size(), std::size_t{2});

        const QRect last = list.Widget().visualRect(
            list.Widget().IndexOf(list.Tree().GetRootItems().back().get()));
        QVERIFY(last.bottom() + 4 < viewport->height());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                          QPoint(viewport->width() / 2, last.bottom() + 4));
        QVERIFY(list.DocumentSelection().empty());
    }

    // Shift-click selects exactly the siblings between the anchor and the item; Shift and Ctrl
    // onto another parent are ignored; a member of a combination is selected only alone.
    void multiSelectRules()
    {
        CListFixture list;
        list.Click(list.Root(0));
        list.Click(list.Root(3), Qt::ShiftModifier);
        QCOMPARE(list.TreeSelection(),
                 (std::vector<const CBaseCut*>{CutOf(list.Root(0)), CutOf(list.Root(1)),
                                               CutOf(list.Root(2)), CutOf(list.Root(3))}));
        QCOMPARE(list.DocumentSelection(), list.TreeSelection());

        // Onto a member of a group: another parent, ignored.
        CItem* group = list.ItemOf(list.CutsOf("CGroupCut").front());
        list.Expand(group);
        const std::vector<CItem*> members = list.Members(group);
        QVERIFY(members.size() >= 2);
        const std::vector<const CBaseCut*> before = list.TreeSelection();
        list.Click(members[0], Qt::ControlModifier);
        QCOMPARE(list.TreeSelection(), before);
        list.Click(members[0], Qt::ShiftModifier);
        QCOMPARE(list.TreeSelection(), before);

        // Members of one group go together.
        list.Click(members[0]);
        list.Click(members[1], Qt::ControlModifier);
        QCOMPARE(list.TreeSelection(),
                 (std::vector<const CBaseCut*>{CutOf(members[0]), CutOf(members[1])}));
        QCOMPARE(list.DocumentSelection(), list.TreeSelection());

        // A member of a combination: Ctrl-click clears every other selection, Shift is refused.
        CItem* combination = list.ItemOf(list.CutsOf("CCombinedCut").front());
        list.Expand(combination);
        CItem* single = list.Members(combination).front();
        list.Click(list.Root(0));
        list.Click(single, Qt::ShiftModifier);
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(list.Root(0))});
        list.Click(single);
        list.Click(list.Root(0), Qt::ControlModifier);  // another kind: ignored
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(single)});
        const std::vector<CItem*> singles = list.Members(combination);
        QVERIFY(singles.size() >= 2);
        list.Click(singles[1], Qt::ControlModifier);
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(singles[1])});
        QCOMPARE(list.DocumentSelection(), list.TreeSelection());
    }

    // A press on a selected item acts on release, also when the mouse went as far as the drag
    // distance across and down, and not at all when it moved beyond the distance on an axis
    // first; a right click only takes the focus.
    void pressesAndDrags()
    {
        CListFixture list;
        const QPoint at = list.Widget().LabelRect(list.Root(0)).center();
        QWidget* viewport = list.Widget().viewport();
        const int distance = QApplication::startDragDistance();
        // A move with the button held, as the platform sends it during a press.
        const auto moveHeld = [viewport](QPoint to) {
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        };
        list.Click(list.Root(0));
        list.Click(list.Root(1), Qt::ControlModifier);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        moveHeld(at + QPoint(distance, -distance));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier,
                            at + QPoint(distance, -distance));
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(list.Root(0))});
        list.Click(list.Root(1), Qt::ControlModifier);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(list.TreeSelection().size(), std::size_t{2});
        moveHeld(at + QPoint(0, distance + 1));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(list.TreeSelection().size(), std::size_t{2});
        // A press that loses the focus to another window is over: its release keeps both.
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        list.program.frame.setFocus();
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(list.TreeSelection().size(), std::size_t{2});
        list.Widget().setFocus();
        list.Click(list.Root(0));
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(list.Root(0))});

        list.Document().ClearSelection(true);
        list.program.frame.setFocus();
        list.Click(list.Root(2), Qt::NoModifier, Qt::RightButton);
        QVERIFY(list.Widget().hasFocus());
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    // A member of a group or combination chosen in the tree cannot be deleted on its own: the Edit
    // tab's Delete is greyed and its tooltip and its description for assistive technology say
    // why and what takes a member out (Uncombine, Explode); the Delete key deletes nothing. Its
    // top-level cut chosen, Delete says what it does again and the key deletes it.
    void aMembersGreyedDeleteSaysWhy_data()
    {
        QTest::addColumn<QString>("parentClass");
        QTest::newRow("a member of a group") << QStringLiteral("CGroupCut");
        QTest::newRow("a member of a combination") << QStringLiteral("CCombinedCut");
    }
    void aMembersGreyedDeleteSaysWhy()
    {
        QFETCH(QString, parentClass);
        CListFixture list;
        CRibbonBar& ribbon = *list.program.frame.GetRibbon();
        ClickCategory(ribbon, QStringLiteral("Edit"));
        QToolButton* deleteButton = VisibleElement(ribbon, RIBBON_COMMAND::kDelete);
        QVERIFY(deleteButton != nullptr);
        const auto described = [deleteButton] {
            return QAccessible::queryAccessibleInterface(deleteButton)
                ->text(QAccessible::Description);
        };
        const CSharedPointerWContainer parent = list.CutsOf(parentClass.toStdString()).front();
        CItem* parentItem = list.ItemOf(parent);
        list.Expand(parentItem);
        const std::string before = FileText(list.Document());

        list.Click(list.Members(parentItem).front());
        QCOMPARE(list.DocumentSelection().size(), std::size_t{1});
        const QString why = UiString(UI_STRING::kMemberNotDeletedTip);
        QVERIFY(why.contains(QStringLiteral("Uncombine")) &&
                why.contains(QStringLiteral("Explode")));
        QVERIFY(!deleteButton->isEnabled());
        QVERIFY(deleteButton->toolTip().contains(why.toHtmlEscaped()));
        QCOMPARE(described(), QStringLiteral("Delete\n") + why);
        list.Widget().setFocus();
        QTest::keyClick(&list.Widget(), Qt::Key_Delete);
        QCOMPARE(FileText(list.Document()), before);

        list.Click(parentItem);
        QVERIFY(deleteButton->isEnabled());
        QCOMPARE(described(), QStringLiteral("Delete\nDeletes the selected cuts."));
        QTest::keyClick(&list.Widget(), Qt::Key_Delete);
        QVERIFY(!list.Document().IsCutInDocument(parent));
    }

    // Up and Down move the selection over the selectable items, Shift+Down extends it over
    // siblings; PageUp and PageDown never move it.
    void keys()
    {
        CListFixture list;
        list.Click(list.Root(1));
        list.Key(Qt::Key_Down);
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(list.Root(2))});
        QCOMPARE(list.DocumentSelection(), list.TreeSelection());
        list.Key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(list.TreeSelection(),
                 (std::vector<const CBaseCut*>{CutOf(list.Root(2)), CutOf(list.Root(3))}));
        list.Key(Qt::Key_Up);
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(list.Root(2))});
        list.Key(Qt::Key_PageDown);
        list.Key(Qt::Key_PageUp);
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(list.Root(2))});

        // Down on an expanded cut skips its kind and layer rows.
        list.Expand(list.Root(2));
        list.Key(Qt::Key_Down);
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(list.Root(3))});

        // Down on the last item keeps it.
        const int last = static_cast<int>(list.Tree().GetRootItems().size()) - 1;
        list.Click(list.Root(last));
        list.Key(Qt::Key_Down);
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(list.Root(last))});
    }

    // While an editor is open (no select mode) the tree refuses presses and navigation keys;
    // items on a locked layer cannot be chosen, and the document never gets them.
    void refusedSelections()
    {
        CListFixture list;
        list.Click(list.Root(0));
        list.Document().SetSelectMode(false);
        list.Click(list.Root(1));
        list.Key(Qt::Key_Down);
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(list.Root(0))});
        QCOMPARE(list.DocumentSelection(), list.TreeSelection());
        list.Document().SetSelectMode(true);

        const int layer = list.Root(1)->GetData()->Cut->GetCut()->GetLayer();
        list.Document().GetLayers()[static_cast<std::size_t>(layer)].Locked = true;
        list.Document().UpdateAllViews(EViewHint::Layers, nullptr);
        list.Click(list.Root(1));
        QVERIFY(list.TreeSelection().empty());
        QVERIFY(list.DocumentSelection().empty());
    }

    // A screen reader selects a row through the tree's table interface (its "add row selection")
    // or the row's one action, "Toggle", as a click and a Ctrl+click select it: the document
    // selects the cut and the ribbon offers Edit; the tree reports the selection back, whichever
    // road made it (the selected rows and cells, each row's selected state, the focused row), and
    // a request the rules refuse (another kind, an open editor) leaves both as they were.
    void assistiveTechnologySelects()
    {
        CListFixture list;
        QAccessibleTableInterface* table = list.Table();
        QVERIFY(table != nullptr);
        const CSharedPointerWContainer rectangle = list.CutsOf("CRectangleCut")[0];
        const CSharedPointerWContainer circle = list.CutsOf("CCircleCut")[0];
        QVERIFY(!list.program.IsEnabled(RIBBON_COMMAND::kEdit));

        const int rectangleRow = list.RowOf(list.ItemOf(rectangle));
        QVERIFY(rectangleRow >= 0);
        QVERIFY(table->selectRow(rectangleRow));
        QCOMPARE(list.DocumentSelection(), Cuts({rectangle}));
        QVERIFY(list.program.IsEnabled(RIBBON_COMMAND::kEdit));
        QVERIFY(VisibleWidget(*list.program.frame.GetRibbon(), RIBBON_COMMAND::kEdit)->isEnabled());
        QCOMPARE(list.ReportedRows(), std::vector<int>{rectangleRow});
        QVERIFY(table->isRowSelected(rectangleRow));
        QCOMPARE(table->selectedCellCount(), 1);
        QVERIFY(list.CellOf(list.ItemOf(rectangle))->state().selected);
        // The selection shows on the name alone, as a click's does: the row's branch stays clear.
        const QImage shown = list.Widget().viewport()->grab().toImage();
        const QRect label = list.Widget().LabelRect(list.ItemOf(rectangle));
        QCOMPARE(shown.pixelColor(1, label.center().y()),
                 list.Widget().palette().color(QPalette::Base));

        // The row's action adds a cut of the same kind, and takes a selected one out again.
        QAccessibleInterface* circleRow = list.CellOf(list.ItemOf(circle));
        QAccessibleActionInterface* action = circleRow->actionInterface();
        QVERIFY(action != nullptr);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
        action->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(list.TreeSelection(), list.DocumentSelection());
        QCOMPARE(list.DocumentSelection().size(), std::size_t{2});
        QVERIFY(circleRow->state().selected);
        list.CellOf(list.ItemOf(rectangle))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(list.DocumentSelection(), Cuts({circle}));
        QVERIFY(!list.CellOf(list.ItemOf(rectangle))->state().selected);

        // A member of a combination goes alone, as a Ctrl+click would not take it: refused.
        CItem* combination = list.ItemOf(list.CutsOf("CCombinedCut").front());
        list.Expand(combination);
        CItem* member = list.Members(combination).front();
        QVERIFY(table->selectRow(list.RowOf(member)));
        QCOMPARE(list.DocumentSelection(), Cuts({circle}));
        QVERIFY(!list.CellOf(member)->state().selected);
        QVERIFY(table->unselectRow(list.RowOf(list.ItemOf(circle))));
        QVERIFY(list.DocumentSelection().empty());
        QVERIFY(list.ReportedRows().empty());
        QVERIFY(table->selectRow(list.RowOf(member)));
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(member)});
        QCOMPARE(list.DocumentSelection(), list.TreeSelection());

        // Clicks and keys are reported too, with the row the keys stand on.
        list.Click(list.Root(1));
        QCOMPARE(list.ReportedRows(), std::vector<int>{list.RowOf(list.Root(1))});
        list.Key(Qt::Key_Down);
        QCOMPARE(list.ReportedRows(), std::vector<int>{list.RowOf(list.Root(2))});
        QAccessibleInterface* focused = list.Accessible()->focusChild();
        QVERIFY(focused != nullptr);
        QCOMPARE(focused->text(QAccessible::Name).toStdString(), list.Root(2)->GetText());

        // While an editor is open the tree takes no selection, from any road, and says so: a row's
        // selection answers false. Once the editor is done a row is selected again.
        list.program.frame.UpdateFromDocument();
        list.program.Command(RIBBON_COMMAND::kEdit)->trigger();
        QVERIFY(list.program.frame.GetTabbedView()->GetDesignView()->GetActiveEditor() != nullptr);
        QVERIFY(!table->selectRow(list.RowOf(list.Root(0))));
        list.CellOf(list.Root(2))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(list.TreeSelection(), std::vector<const CBaseCut*>{CutOf(list.Root(2))});
        QCOMPARE(list.ReportedRows(), std::vector<int>{list.RowOf(list.Root(2))});
        QCOMPARE(list.DocumentSelection(), list.TreeSelection());
        list.program.Command(RIBBON_COMMAND::kDone)->trigger();
        QVERIFY(table->selectRow(list.RowOf(list.Root(0))));
        const std::vector<const CBaseCut*> selected = list.DocumentSelection();
        QVERIFY(std::find(selected.begin(), selected.end(), CutOf(list.Root(0))) != selected.end());
    }

    // The tree follows the document: an added cut is appended, a deleted one goes, a renamed one
    // changes its text, a new order is shown, and undo brings each back; renaming and adding
    // change the tree in place.
    void followsTheDocument()
    {
        CListFixture list;
        CMirvexDoc& document = list.Document();
        const auto run = [&](std::unique_ptr<UNDO::CCommand> command) {
            QVERIFY(document.GetCommandManager().DoCommand(std::move(command), false));
        };
        const int rebuilds = list.Widget().GetResetCount();
        const CSharedPointerWContainer circle = list.CutsOf("CCircleCut").front();
        const CSharedPointerWContainer rectangle = list.CutsOf("CRectangleCut").front();
        list.Expand(list.ItemOf(rectangle));
        run(std::make_unique<UNDO::CRenameCutCommand>(document, circle, "Renamed circle"));
        QCOMPARE(list.ItemOf(circle)->GetText(), std::string("Renamed circle"));
        QCOMPARE(list.Widget().GetResetCount(), rebuilds);

        const CSharedPointerWContainer added = circle->GetCut()->CloneShared();
        run(std::make_unique<UNDO::CCreateCutCommand>(document, added));
        QVERIFY(list.ShowsDocument());
        QCOMPARE(CutOf(list.Tree().GetRootItems().back().get()), added->PeekCut());

        run(std::make_unique<UNDO::CDeleteCutCommand>(document, CCutArray{circle}));
        QVERIFY(list.ShowsDocument());
        QVERIFY(list.ItemOf(circle) == nullptr);

        CCutList reversed(document.GetCutList().rbegin(), document.GetCutList().rend());
        run(std::make_unique<UNDO::CReorderCutCommand>(document, reversed));
        QVERIFY(list.ShowsDocument());
        QCOMPARE(CutOf(list.Root(0)), added->PeekCut());

        for (int step = 0; step < 4; ++step) {
            document.UndoRedo(true, 1);
            QVERIFY(list.ShowsDocument());
        }
        QCOMPARE(list.ItemOf(circle)->GetText(), circle->GetCut()->GetName(true));
        // The rectangle's item was expanded before the changes and stays so across the rebuilds.
        QVERIFY(list.ItemOf(rectangle)->IsExpanded());
        QVERIFY(list.Widget().isExpanded(list.Widget().IndexOf(list.ItemOf(rectangle))));
    }
};

QTEST_MAIN(CutListTest)
#include "test_cutlist.moc"
