#include "ui/panes/multitreewidget.h"

#include "cuts/layer.h"
#include "ui/base/commandgate.h"
#include "ui/base/drawingicon.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

namespace {

using CItem = CMultiTreeCtrl::CItem;

// Room left and right of an item's text, in pixels.
constexpr int kLabelMargin = 2;
// The layer row: its pictures' size, the gaps after the eye and the padlock, the swatch's width
// and the gap before the name, in pixels.
constexpr int kLayerIconSize = 16;
constexpr int kLayerIconGap = 2;
constexpr int kSwatchWidth = 7;
constexpr int kSwatchGap = 4;
// Text on a hidden or locked layer.
const QColor kDisabledText(128, 128, 128);
const QColor kCross(255, 0, 0);
// How strongly the highlight colour shows behind selected text, with and without the keyboard
// focus (0..255): light enough for the text to stay black.
constexpr int kFocusedHighlightAlpha = 110;
constexpr int kUnfocusedHighlightAlpha = 60;

QColor LayerColour(std::uint32_t colorRef)
{
    // Layer colours are stored red in the low byte.
    return {static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
            static_cast<int>((colorRef >> 16) & 0xFF)};
}

// The width a layer row's pictures and swatch take before its name.
constexpr int LayerDecorationWidth()
{
    return 2 + kLayerIconSize + kLayerIconGap + kLayerIconSize + kLayerIconGap + kSwatchWidth +
           kSwatchGap;
}

}  // namespace

// The control's items as a Qt model: one column, the item's text, the item as internal pointer.
class CMultiTreeModel final : public QAbstractItemModel
{
  public:
    CMultiTreeModel(CMultiTreeCtrl& control, QObject* parent)
        : QAbstractItemModel(parent),
          m_control(control)
    {}

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (column != 0 || row < 0) return {};
        const auto& siblings = parent.isValid() ? CMultiTreeWidget::ItemOf(parent)->GetChildren()
                                                : m_control.GetRootItems();
        if (row >= static_cast<int>(siblings.size())) return {};
        return createIndex(row, 0, siblings[static_cast<std::size_t>(row)].get());
    }
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override
    {
        const CItem* item = CMultiTreeWidget::ItemOf(child);
        if (item == nullptr || item->GetParent() == nullptr) return {};
        return IndexOf(item->GetParent());
    }
    [[nodiscard]] int rowCount(const QModelIndex& parent) const override
    {
        if (parent.column() > 0) return 0;
        if (!parent.isValid()) return static_cast<int>(m_control.GetRootItems().size());
        return static_cast<int>(CMultiTreeWidget::ItemOf(parent)->GetChildren().size());
    }
    [[nodiscard]] int columnCount(const QModelIndex& /*parent*/) const override { return 1; }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        const CItem* item = CMultiTreeWidget::ItemOf(index);
        if (item == nullptr || role != Qt::DisplayRole) return {};
        return QString::fromStdString(item->GetText());
    }
    // An item the control may select is selectable for Qt's selection model too, which shows
    // the control's selection to assistive technology.
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const CItem* item = CMultiTreeWidget::ItemOf(index);
        if (item == nullptr) return Qt::NoItemFlags;
        const unsigned kinds = CMultiTreeCtrl::SELECT_SINGLE | CMultiTreeCtrl::SELECT_MULTI;
        const bool selectable = item->GetData() != nullptr && (item->GetData()->Flags & kinds) != 0;
        return selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
    }

    [[nodiscard]] QModelIndex IndexOf(const CItem* item) const
    {
        if (item == nullptr) return {};
        return createIndex(item->GetRow(), 0, const_cast<CItem*>(item));
    }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void TextChanged(const CItem* item)
    {
        const QModelIndex changed = IndexOf(item);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }

  private:
    CMultiTreeCtrl& m_control;
};

// Qt's selection model of the view: it holds what the view shows it of the control (Show); any
// other selection asked of it is handed to the view (asked) instead of being stored. Its own
// clearing when the rows are laid out anew is no request.
class CMultiTreeSelection final : public QItemSelectionModel
{
  public:
    using CAsked = std::function<void(const QItemSelection&, SelectionFlags)>;

    CMultiTreeSelection(QAbstractItemModel* model, QObject* parent, CAsked asked)
        : QItemSelectionModel(model, parent),
          m_asked(std::move(asked))
    {}

    void Show(const QItemSelection& selection, const QModelIndex& current)
    {
        const QScopedValueRollback showing(m_showing, true);
        QItemSelectionModel::select(selection, ClearAndSelect);
        QItemSelectionModel::setCurrentIndex(current, NoUpdate);
    }

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, SelectionFlags command) override
    {
        if (m_showing)
            QItemSelectionModel::select(selection, command);
        else
            m_asked(selection, command);
    }
    void reset() override
    {
        const QScopedValueRollback showing(m_showing, true);
        QItemSelectionModel::reset();
    }
    void clear() override
    {
        const QScopedValueRollback showing(m_showing, true);
        QItemSelectionModel::clear();
    }

  private:
    CAsked m_asked;
    bool m_showing = false;
};

namespace {

// Draws the rows as the cut list shows them.
class CMultiTreeDelegate final : public QStyledItemDelegate
{
  public:
    CMultiTreeDelegate(CMultiTreeCtrl& control, CMultiTreeWidget* view)
        : QStyledItemDelegate(view),
          m_control(control),
          m_view(view),
          m_eye(DrawingIcon(QStringLiteral(":/icons/layervisible.svg"))),
          m_padlock(DrawingIcon(QStringLiteral(":/icons/layerlocked.svg")))
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const CItem* item = CMultiTreeWidget::ItemOf(index);
        if (item == nullptr) return;
        painter->save();
        const CMultiTreeCtrl::CCtrlData* data = item->GetData();
        const CLayer* layer = m_control.GetItemLayer(data);
        const QRect label = LabelRect(option, *item);
        if (item->IsSelected()) {
            // The window's highlight: the view's own is clear (see the constructor).
            QColor highlight = QApplication::palette(m_view).color(
                option.palette.currentColorGroup(), QPalette::Highlight);
            highlight.setAlpha(m_view->hasFocus() ? kFocusedHighlightAlpha
                                                  : kUnfocusedHighlightAlpha);
            painter->fillRect(label, highlight);
        }
        const bool grey = layer != nullptr && (!layer->Visible || layer->Locked);
        painter->setPen(grey ? kDisabledText : QColor(Qt::black));
        QRect text =
            QRect(label.left(), label.top(), option.rect.right() - label.left(), label.height())
                .adjusted(1, 1, -1, -1);
        if (data != nullptr && (data->Flags & CMultiTreeCtrl::ITEM_LAYER) != 0 && layer != nullptr)
            text = DrawLayerDecoration(painter, text, *layer);
        const QString shown =
            data != nullptr && (data->Flags & CMultiTreeCtrl::ITEM_LAYER) != 0 && layer != nullptr
                ? QString::fromStdString(layer->Name)
                : QString::fromStdString(item->GetText());
        painter->drawText(text.adjusted(kLabelMargin - 1, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        if (item == m_control.GetFocusItem() && m_view->hasFocus()) {
            QPen pen(option.palette.color(QPalette::Text), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(label.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override
    {
        const CItem* item = CMultiTreeWidget::ItemOf(index);
        const int height = std::max(option.fontMetrics.height() + 4, kLayerIconSize + 2);
        return {item != nullptr ? LabelRect(option, *item).width() : 0, height};
    }

    // The label of an item within the item's cell.
    [[nodiscard]] static QRect LabelRect(const QStyleOptionViewItem& option, const CItem& item)
    {
        int width = option.fontMetrics.horizontalAdvance(QString::fromStdString(item.GetText())) +
                    2 * kLabelMargin;
        if (item.GetData() != nullptr && (item.GetData()->Flags & CMultiTreeCtrl::ITEM_LAYER) != 0)
            width += LayerDecorationWidth();
        return {option.rect.left(), option.rect.top(), width, option.rect.height()};
    }

  private:
    // The eye (crossed when hidden), the padlock (crossed when unlocked) and the swatch; answers
    // the box left for the name.
    QRect DrawLayerDecoration(QPainter* painter, const QRect& row, const CLayer& layer) const
    {
        const QRect area = row.adjusted(2, 0, -2, 0);
        const int top = row.top() + std::max(0, (row.height() - kLayerIconSize) / 2);
        const int height = std::min(kLayerIconSize, row.height());
        const QRect eye(area.left(), top, kLayerIconSize, height);
        const QRect lock(eye.right() + 1 + kLayerIconGap, top, kLayerIconSize, height);
        const QRect swatch(lock.right() + 1 + kLayerIconGap, top, kSwatchWidth, height);
        m_eye.paint(painter, eye);
        m_padlock.paint(painter, lock);
        painter->save();
        painter->setPen(QPen(kCross, 2));
        if (!layer.Visible) DrawCross(painter, eye, 2);
        if (!layer.Locked) DrawCross(painter, lock, 3);
        painter->restore();
        painter->fillRect(swatch, Qt::black);
        painter->fillRect(swatch.adjusted(1, 1, -1, -1), LayerColour(layer.Color));
        QRect name = area;
        name.setLeft(swatch.right() + 1 + kSwatchGap);
        return name;
    }

    static void DrawCross(QPainter* painter, const QRect& box, int rightInset)
    {
        const int left = box.left() + 1;
        const int right = box.left() + box.width() - rightInset;
        const int top = box.top() + 1;
        const int bottom = box.top() + box.height() - 1;
        painter->drawLine(left, top, right, bottom);
        painter->drawLine(right, top, left, bottom);
    }

    CMultiTreeCtrl& m_control;
    CMultiTreeWidget* m_view;
    QIcon m_eye;
    QIcon m_padlock;
};

}  // namespace

CMultiTreeWidget::CMultiTreeWidget(CMultiTreeCtrl& control, QWidget* parent)
    : QTreeView(parent),
      m_control(control),
      m_model(new CMultiTreeModel(control, this))
{
    setObjectName(QStringLiteral("cutListTree"));
    setModel(m_model);
    QItemSelectionModel* platformSelection = selectionModel();
    m_selection = new CMultiTreeSelection(
        m_model, this,
        [this](const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) {
            OnSelectionAsked(selection, command);
        });
    setSelectionModel(m_selection);
    delete platformSelection;
    setItemDelegate(new CMultiTreeDelegate(control, this));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    // Several items may be selected; assistive technology selects single rows.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Qt's view would paint its model's selection behind the rows and their branches: its
    // highlight is clear, and the delegate paints the selection on the items' texts alone.
    QPalette clearHighlight;
    clearHighlight.setBrush(QPalette::Highlight, Qt::transparent);
    setPalette(clearHighlight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setFocusPolicy(Qt::StrongFocus);
    // The cut list shows no menu of its own, and the docking window's menu must not appear over
    // it either.
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!m_syncingExpansion) m_control.SetExpanded(ItemOf(index), true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!m_syncingExpansion) m_control.SetExpanded(ItemOf(index), false);
    });
    m_control.SetDisplay(this);
}

CMultiTreeWidget::~CMultiTreeWidget()
{
    m_control.SetDisplay(nullptr);
}

QModelIndex CMultiTreeWidget::IndexOf(const CMultiTreeCtrl::CItem* item) const
{
    return m_model->IndexOf(item);
}

CMultiTreeCtrl::CItem* CMultiTreeWidget::ItemOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<CItem*>(index.internalPointer()) : nullptr;
}

QRect CMultiTreeWidget::LabelRect(const CMultiTreeCtrl::CItem* item) const
{
    const QModelIndex index = IndexOf(item);
    const QRect cell = visualRect(index);
    if (!cell.isValid()) return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    return CMultiTreeDelegate::LabelRect(option, *item);
}

CMultiTreeCtrl::EHit CMultiTreeWidget::HitTest(QPoint point, CMultiTreeCtrl::CItem** item) const
{
    *item = nullptr;
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return CMultiTreeCtrl::EHit::Nowhere;
    *item = ItemOf(index);
    const QRect cell = visualRect(index);
    if (point.x() < cell.left()) {
        const bool onButton =
            !(*item)->GetChildren().empty() && point.x() >= cell.left() - indentation();
        return onButton ? CMultiTreeCtrl::EHit::Button : CMultiTreeCtrl::EHit::Indent;
    }
    return LabelRect(*item).contains(point) ? CMultiTreeCtrl::EHit::Label
                                            : CMultiTreeCtrl::EHit::Right;
}

// --- display ----------------------------------------------------------------------------------

void CMultiTreeWidget::OnStructureChanging()
{
    m_structureChanging = true;
    m_savedVertical = verticalScrollBar()->value();
    m_savedHorizontal = horizontalScrollBar()->value();
    m_model->BeginReset();
}

void CMultiTreeWidget::OnStructureChanged()
{
    m_model->EndReset();
    m_structureChanging = false;
    ++m_resetCount;
    ApplyExpansion();
    ShowSelection();
    verticalScrollBar()->setValue(m_savedVertical);
    horizontalScrollBar()->setValue(m_savedHorizontal);
    viewport()->update();
}

void CMultiTreeWidget::ApplyExpansion()
{
    m_syncingExpansion = true;
    for (const CItem* item = m_control.GetRootItem(); item != nullptr;
         item = m_control.GetNextItem(item))
        if (item->IsExpanded() && !item->GetChildren().empty()) setExpanded(IndexOf(item), true);
    m_syncingExpansion = false;
}

void CMultiTreeWidget::OnItemTextChanged(const CMultiTreeCtrl::CItem* item)
{
    m_model->TextChanged(item);
}

void CMultiTreeWidget::OnExpandedChanged(const CMultiTreeCtrl::CItem* item)
{
    m_syncingExpansion = true;
    setExpanded(IndexOf(item), item->IsExpanded());
    m_syncingExpansion = false;
}

void CMultiTreeWidget::OnRepaint()
{
    ShowSelection();
    viewport()->update();
}

void CMultiTreeWidget::OnFocusMoved(const CMultiTreeCtrl::CItem* item)
{
    ShowSelection();
    if (item != nullptr) scrollTo(IndexOf(item));
}

void CMultiTreeWidget::SetTakesSelections(bool takes)
{
    // Qt's view selects nothing itself (the control does); its mode is what assistive technology
    // is told.
    setSelectionMode(takes ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
}

void CMultiTreeWidget::ShowSelection()
{
    if (m_structureChanging) return;
    QItemSelection selected;
    for (const CItem* item = m_control.GetRootItem(); item != nullptr;
         item = m_control.GetNextItem(item))
        if (item->IsSelected()) selected.select(IndexOf(item), IndexOf(item));
    m_selection->Show(selected, IndexOf(m_control.GetFocusItem()));
}

void CMultiTreeWidget::OnSelectionAsked(const QItemSelection& selection,
                                        QItemSelectionModel::SelectionFlags command)
{
    using ERequest = CMultiTreeCtrl::ERequest;
    if (m_structureChanging) return;
    // A selection by assistive technology is a press of the user's: a value typed into a box
    // goes to what it was typed for before the selection changes. Should the value have had the
    // rows laid out anew, the rows asked are gone with them.
    const int resets = m_resetCount;
    CCommandGate(*this).ApplyTypedTextBeforePress();
    const QModelIndexList asked = resets == m_resetCount ? selection.indexes() : QModelIndexList();
    if (command.testFlag(QItemSelectionModel::Clear) && asked.isEmpty())
        m_control.OnSelectionRequest(nullptr, ERequest::Only);
    bool first = true;
    for (const QModelIndex& index : asked) {
        CItem* item = ItemOf(index);
        if (item == nullptr) continue;
        if (command.testFlag(QItemSelectionModel::Toggle))
            m_control.OnSelectionRequest(item,
                                         item->IsSelected() ? ERequest::Remove : ERequest::Add);
        else if (command.testFlag(QItemSelectionModel::Deselect))
            m_control.OnSelectionRequest(item, ERequest::Remove);
        else if (command.testFlag(QItemSelectionModel::Select))
            m_control.OnSelectionRequest(item, command.testFlag(QItemSelectionModel::Clear) && first
                                                   ? ERequest::Only
                                                   : ERequest::Add);
        first = false;
    }
    // A refused request leaves the model showing what the control holds.
    ShowSelection();
}

// --- input ------------------------------------------------------------------------------------

void CMultiTreeWidget::mousePressEvent(QMouseEvent* event)
{
    // Before the press selects: a value typed into a box goes to what it was typed for.
    CCommandGate(*this).ApplyTypedTextBeforePress();
    setFocus(Qt::MouseFocusReason);
    CItem* item = nullptr;
    const QPoint point = event->position().toPoint();
    const CMultiTreeCtrl::EHit hit = HitTest(point, &item);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->button() == Qt::LeftButton) {
        if (m_control.OnLButtonDown(item, hit, modifiers.testFlag(Qt::ShiftModifier),
                                    modifiers.testFlag(Qt::ControlModifier), point.x(), point.y()))
            setExpanded(IndexOf(item), !isExpanded(IndexOf(item)));
    } else if (event->button() == Qt::RightButton) {
        m_control.OnRButtonDown(item, hit);
    }
    event->accept();
}

void CMultiTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_control.OnLButtonUp(event->modifiers().testFlag(Qt::ShiftModifier),
                              event->modifiers().testFlag(Qt::ControlModifier));
    event->accept();
}

void CMultiTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons().testFlag(Qt::LeftButton)) {
        const QPoint point = event->position().toPoint();
        m_control.OnMouseMove(point.x(), point.y(), QApplication::startDragDistance());
    }
    event->accept();
}

void CMultiTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    CItem* item = nullptr;
    const CMultiTreeCtrl::EHit hit = HitTest(event->position().toPoint(), &item);
    if (event->button() == Qt::LeftButton && item != nullptr &&
        (hit == CMultiTreeCtrl::EHit::Label || hit == CMultiTreeCtrl::EHit::Button) &&
        !item->GetChildren().empty())
        setExpanded(IndexOf(item), !isExpanded(IndexOf(item)));
    event->accept();
}

void CMultiTreeWidget::keyPressEvent(QKeyEvent* event)
{
    using EKey = CMultiTreeCtrl::EKey;
    CCommandGate(*this).ApplyTypedTextBeforePress();
    EKey which = EKey::Other;
    switch (event->key()) {
    case Qt::Key_Up:
        which = EKey::Up;
        break;
    case Qt::Key_Down:
        which = EKey::Down;
        break;
    case Qt::Key_PageUp:
        which = EKey::PageUp;
        break;
    case Qt::Key_PageDown:
        which = EKey::PageDown;
        break;
    case Qt::Key_Left:
        which = EKey::Left;
        break;
    case Qt::Key_Right:
        which = EKey::Right;
        break;
    case Qt::Key_Home:
        which = EKey::Home;
        break;
    case Qt::Key_End:
        which = EKey::End;
        break;
    default:
        // Other keys belong to the window around the tree (its shortcuts, Tab, Escape).
        event->ignore();
        return;
    }
    m_control.OnKeyDown(which, event->key(), event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

void CMultiTreeWidget::focusInEvent(QFocusEvent* event)
{
    // Qt's view would make a current item of its own here; the control keeps the focus item.
    QWidget::focusInEvent(event);
    m_control.OnSetFocus();
    viewport()->update();
}

void CMultiTreeWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A press ends when the focus goes elsewhere under it (a message, another window): its
    // release, wherever it lands, no longer selects.
    m_control.OnCaptureLost();
    viewport()->update();
}
