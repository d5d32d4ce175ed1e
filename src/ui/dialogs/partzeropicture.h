// CPartZeroPicture: the small picture beside "Part Setup"'s Z zero choice — the stock drawn as a
// cube, with a dot on the front corner where Z is zero: at the top of the stock for "Top", at its
// bottom for "Bottom". It is 50 by 50 pixels and follows the palette; the dot takes the palette's
// highlight so it stands out from the outline.
#pragma once

#include <QWidget>

class CPartZeroPicture final : public QWidget
{
    Q_OBJECT

  public:
    // Where Z is zero, as the part's Z origin code stores it.
    enum class EZeroAt
    {
        Top = 0,
        Bottom = 1,
    };

    explicit CPartZeroPicture(QWidget* parent = nullptr);

    void SetZeroAt(EZeroAt zeroAt);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    EZeroAt m_zeroAt = EZeroAt::Top;
};
