// COriginAnchorButtons: the 3 x 3 group of radio buttons that chooses one of the nine anchor
// points of a box (originanchor.h). The buttons sit on the corners, edge middles and centre of a
// drawn box, in anchor order, so the choice reads as the point of the shape it names. It holds
// exactly one checked anchor; a click on a button announces it.
#pragma once

#include "ui/editors/originanchor.h"

#include <QWidget>

#include <array>

class QRadioButton;

class COriginAnchorButtons final : public QWidget
{
    Q_OBJECT

  public:
    explicit COriginAnchorButtons(QWidget* parent = nullptr);

    [[nodiscard]] EOriginAnchor GetAnchor() const;
    // Checks that anchor's button without announcing it.
    void SetAnchor(EOriginAnchor anchor);
    [[nodiscard]] QRadioButton* GetButton(EOriginAnchor anchor) const;

  signals:
    // The user chose anchor.
    void AnchorChosen(EOriginAnchor anchor);

  protected:
    // The box through the buttons' centres.
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<QRadioButton*, kOriginAnchorCount> m_buttons{};
};
