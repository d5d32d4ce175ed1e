// CPartOriginPicture: the XY origin choice of "Part Setup" as a picture of the stock seen from
// above — its outline (a rectangle, or for a round part the oval within that box, dashed box
// around it) — with one radio button at each of its four corners and one at its centre, where the
// origin would lie. Each button is named for assistive technology ("Top left" ... "Centre") and
// is put in the group given with the part's XY origin code as its id (0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right, 4 centre). The picture follows the palette; it keeps no state but
// the outline's kind.
#pragma once

#include <QWidget>

class QButtonGroup;
class QRadioButton;

class CPartOriginPicture final : public QWidget
{
    Q_OBJECT

  public:
    // The XY origin codes the buttons stand for.
    static constexpr int kTopLeft = 0;
    static constexpr int kTopRight = 1;
    static constexpr int kBottomLeft = 2;
    static constexpr int kBottomRight = 3;
    static constexpr int kCentre = 4;

    // group owns nothing; the picture owns its buttons.
    explicit CPartOriginPicture(QButtonGroup& group, QWidget* parent = nullptr);

    // A round part's outline (an oval) or a rectangle's.
    void SetRound(bool round);
    [[nodiscard]] bool IsRound() const { return m_round; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The stock's box: the widget less room for half a button on every side.
    [[nodiscard]] QRect StockBox() const;
    void PlaceButtons();

    QRadioButton* m_buttons[5] = {};
    bool m_round = false;
};
