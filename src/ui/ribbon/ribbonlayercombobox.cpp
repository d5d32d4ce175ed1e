/*
 * Shows layers in a combo box, with the layer's state and colour drawn before its name.
 * DrawLayerItem paints that decoration both for the closed box, from paintEvent, and for the list,
 * from the delegate; it moves the left edge of the rectangle it is given, and the caller writes
 * the name in what remains. The widths are reckoned apart from the drawing, in
 * GetItemDecorationWidth and GetDropListItemSize, so a changed gap or icon size must be followed
 * there or names lose their room.
 */
#include "ui/ribbon/ribbonlayercombobox.h"

#include "cuts/layer.h"
#include "ui/base/drawingicon.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// The gaps between the icons, and between the swatch and the text.
constexpr int kIconGap = 3;
constexpr int kTextGap = 8;
// The swatch is this percentage of its height wide.
constexpr int kSwatchPercent = 60;
// The shortest name the closed box has room for, in characters.
constexpr int kMinimumNameLength = 10;

// Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the third byte
// are dropped.
QColor ToQColor(int colorReference)
{
    return {colorReference & 0xFF, (colorReference >> 8) & 0xFF, (colorReference >> 16) & 0xFF};
}

// Draws each drop-down item as a layer item followed by its name.
class CLayerItemDelegate final : public QStyledItemDelegate
{
  public:
    explicit CLayerItemDelegate(CRibbonLayerComboBox& box) : QStyledItemDelegate(&box), m_box(box)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // The style draws only the background and the selection; with the text left in, the name
        // would also appear beneath the icons.
        background.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter,
                                            option.widget);
        QRect rect = option.rect;
        const auto word = index.data(Qt::UserRole).toUInt();
        // Moves the left edge of rect past the swatch, so it must run before the name is drawn.
        m_box.DrawLayerItem(*painter, rect, word, m_box.IsIconInList());
        rect.adjust(0, 0, -6, 0);
        painter->setPen(option.palette.color((option.state & QStyle::State_Selected) != 0
                                                 ? QPalette::HighlightedText
                                                 : QPalette::Text));
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        const QString text = index.data(Qt::DisplayRole).toString();
        return m_box.GetDropListItemSize({metrics.horizontalAdvance(text), metrics.height()},
                                         QStyledItemDelegate::sizeHint(option, index));
    }

  private:
    CRibbonLayerComboBox& m_box;
};

}  // namespace

CRibbonLayerComboBox::CRibbonLayerComboBox(QWidget* parent)
    : QComboBox(parent),
      m_visibleIcon(DrawingIcon(QStringLiteral(":/icons/layervisible.svg"))),
      m_lockIcon(DrawingIcon(QStringLiteral(":/icons/layerlocked.svg")))
{
    setEditable(false);
    // The view does not own its delegate; the box does, as its parent.
    setItemDelegate(new CLayerItemDelegate(*this));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Room for a name of this many characters even while the box is empty.
    setMinimumContentsLength(kMinimumNameLength);
}

int CRibbonLayerComboBox::GetItemDecorationWidth(int boxHeight) const
{
    // The swatch is at most as tall as the box.
    const int swatchHeight = boxHeight;
    // For a box 24 high the swatch is 14 wide, giving 3 + 3 + 14 + 1 + 8 + 3 = 32; the icons add
    // 40, which makes 72.
    int width = kMarginX + kIconGap + swatchHeight * kSwatchPercent / 100 + 1 + kTextGap + kMarginX;
    if (m_iconsInBox) width += 1 + kIconGap + 2 * kIconSide + kIconGap + 1;
    return width;
}

QSize CRibbonLayerComboBox::sizeHint() const
{
    // The base class measures the names alone, so the room for the decoration is added to its
    // width.
    const QSize base = QComboBox::sizeHint();
    return {base.width() + GetItemDecorationWidth(base.height()), base.height()};
}

void CRibbonLayerComboBox::showPopup()
{
    // The list draws icons and a swatch before each name, which the box's own measure of its
    // items leaves out: the list is made wide enough for its widest drawn item.
    QAbstractItemView* list = view();
    // Set before the base class opens the list, which takes its width from the view. The scroll
    // bar is counted even when none is needed, so that it covers no name when it appears.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->verticalScrollBar()->sizeHint().width());
    QComboBox::showPopup();
}

QSize CRibbonLayerComboBox::minimumSizeHint() const
{
    const QSize base = QComboBox::minimumSizeHint();
    return {base.width() + GetItemDecorationWidth(base.height()), base.height()};
}

void CRibbonLayerComboBox::AddLayer(const QString& name, std::uint32_t word)
{
    addItem(name, QVariant::fromValue(word));
}

std::uint32_t CRibbonLayerComboBox::GetLayerWord(int index) const
{
    // In an empty box the current index is -1 as well, which the next check turns into 0.
    if (index == -1) index = currentIndex();
    if (index < 0 || index >= count()) return 0;
    return itemData(index).toUInt();
}

bool CRibbonLayerComboBox::SetIconDisplay(bool inBox, bool inList)
{
    const bool boxChanged = inBox != m_iconsInBox;
    m_iconsInBox = inBox;
    m_iconsInList = inList;
    // Icons in the closed box change its size hint, so the layout is told. The list reads its flag
    // whenever it paints or measures an item.
    if (boxChanged) {
        updateGeometry();
        repaint();
    }
    return boxChanged;
}

// In a cell at 0 that is 20 high, the icons stand at 4 and 23 and rect then begins at 39. The
// swatch starts at 45, is 16 * 60 / 100 = 9 wide, and the text begins at 62. Without icons the
// swatch starts at 6.
int CRibbonLayerComboBox::DrawLayerItem(QPainter& painter, QRect& rect, std::uint32_t word,
                                        bool drawIcons) const
{
    CLayerWordFields fields;
    UnpackLayerWord(word, fields);
    // The red pen and the antialiasing set below must not reach the caller, who goes on to draw
    // the name.
    painter.save();
    if (drawIcons) {
        const QRect shrunk = rect.adjusted(1 + kIconGap, 1, -1, -1);
        // In a cell too low for 16 pixels the icon is given less height and starts at the top
        // instead of above it.
        const int height = std::min(kIconSide, shrunk.height());
        const int top = shrunk.top() + std::max(0, (shrunk.height() - kIconSide) / 2);
        const QRect visible(shrunk.left(), top, kIconSide, height);
        const QRect lock(visible.right() + 1 + kIconGap, top, kIconSide, height);
        m_visibleIcon.paint(&painter, visible);
        m_lockIcon.paint(&painter, lock);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::red, 2));
        const auto cross = [&painter](const QRect& box, int rightInset) {
            const int right = box.left() + box.width() - rightInset;
            painter.drawLine(box.left() + 1, box.top() + 1, right, box.top() + box.height() - 1);
            painter.drawLine(right, box.top() + 1, box.left() + 1, box.top() + box.height() - 1);
        };
        if (fields.Visible == 0) cross(visible, 2);
        // A crossed lock means an unlocked layer: the cross marks the switch as off.
        if (fields.Locked == 0) cross(lock, 3);
        rect.setLeft(lock.right() + 1);
    }
    QRect swatch = rect.adjusted(kMarginX + kIconGap, kMarginY, -kMarginX, -kMarginY);
    swatch.setWidth(swatch.height() * kSwatchPercent / 100);
    // The black area shows as a frame one pixel wide around the colour, so a light colour stands
    // out too.
    painter.fillRect(swatch, Qt::black);
    painter.fillRect(swatch.adjusted(1, 1, -1, -1), ToQColor(fields.Color));
    painter.restore();
    rect.setLeft(swatch.right() + 1 + kTextGap);
    return rect.left();
}

// A text 50 wide in an item of default height 18 needs 50 + 39 for the icons + 10 + 12 for the
// swatch + 20 = 131. The result is at no time smaller than the default size.
QSize CRibbonLayerComboBox::GetDropListItemSize(QSize textSize, QSize defaultSize) const
{
    const int height = std::max(defaultSize.height(), kIconSide + 2);
    int width = textSize.width();
    if (m_iconsInList) width += 2 * kIconSide + 7;
    width += height * kSwatchPercent / 100 + 12;
    width += kTextGap + 12;
    return {std::max(width, defaultSize.width()), height};
}

void CRibbonLayerComboBox::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are taken out so that the style draws just the frame and the arrow; the name
    // follows after the decoration.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    QRect text =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Runs for an empty box too, with the word 0.
    DrawLayerItem(painter, text, GetLayerWord(-1), m_iconsInBox);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(text.adjusted(0, kMarginY, -kMarginX, -kMarginY),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
}
