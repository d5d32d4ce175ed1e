// CRibbonLayerComboBox: a ribbon combo box whose items are layers. Each item has the layer name as
// its text and the packed layer word (cuts/layer.h) as its data (Qt::UserRole). Before the name
// each item shows a visibility icon and a lock icon, each crossed out in red when its switch is
// off, and a swatch of the layer colour; whether the icons appear in the closed box and in the
// drop-down list is chosen per box.
//
// The box knows nothing of documents: its users fill it and read its selection. Sizes are pixels.
// Unless its user fixes its width, the box is as wide as its longest layer name with the swatch
// (and the icons, where the closed box shows them), and the drop-down list is as wide as its
// widest item with its icons and swatch, so no name is cut off.
#pragma once

#include <QComboBox>
#include <QIcon>

#include <cstdint>

class CRibbonLayerComboBox final : public QComboBox
{
    Q_OBJECT

  public:
    // The room left beside the swatch and around the item text.
    static constexpr int kMarginX = 3;
    static constexpr int kMarginY = 2;
    static constexpr int kIconSide = 16;

    explicit CRibbonLayerComboBox(QWidget* parent = nullptr);

    // Adds an item for a layer.
    void AddLayer(const QString& name, std::uint32_t word);
    // The word of item index, or of the current item for -1; 0 when there is no such item.
    [[nodiscard]] std::uint32_t GetLayerWord(int index) const;

    // Chooses where the icons appear; a change for the closed box repaints it at once, a change
    // for the list shows at the next drop-down. Answers whether the closed box was repainted.
    bool SetIconDisplay(bool inBox, bool inList);
    [[nodiscard]] bool IsIconInBox() const { return m_iconsInBox; }
    [[nodiscard]] bool IsIconInList() const { return m_iconsInList; }

    // Draws the icons (when asked) and the swatch of a layer word at the left of rect, moves
    // rect's left edge to where the text begins and answers that coordinate.
    int DrawLayerItem(QPainter& painter, QRect& rect, std::uint32_t word, bool drawIcons) const;
    // The size of a drop-down item whose text measures textSize, given the list's default item
    // size.
    [[nodiscard]] QSize GetDropListItemSize(QSize textSize, QSize defaultSize) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    void showPopup() override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The room the closed box gives its swatch and icons before the text.
    [[nodiscard]] int GetItemDecorationWidth(int boxHeight) const;

    QIcon m_visibleIcon;
    QIcon m_lockIcon;
    bool m_iconsInBox = true;
    bool m_iconsInList = true;
};
