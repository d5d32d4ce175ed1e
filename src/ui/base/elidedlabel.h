// A label that states a message on one line and never asks its window for more width than the
// window gives it: a status bar's message pane. A message wider than the label is drawn as its
// start and an ellipsis ("…"), shortened anew whenever the label's width or font changes, and the
// whole message is then the label's tooltip, so that a long sentence is read whole by pointing at
// it; a message that fits is drawn whole, without a tooltip. text() (and what assistive technology
// reads) is the whole message; GetShownText is what the screen shows. Plain text only, set
// through SetMessage.
#pragma once

#include <QLabel>
#include <QString>

class CElidedLabel final : public QLabel
{
    Q_OBJECT

  public:
    explicit CElidedLabel(QWidget* parent = nullptr);

    // Shows message as the contract says (an empty one clears the label and its tooltip).
    void SetMessage(const QString& message);
    // The message as the label's width shows it.
    [[nodiscard]] QString GetShownText() const;

    // As wide as the whole message (what the label would like), but content with the ellipsis.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The tooltip: the whole message while it is shortened, else none.
    void UpdateToolTip();
    // The size of one line of text holding width pixels, with the label's margins.
    [[nodiscard]] QSize LineSize(int width) const;
    // Where the text is drawn.
    [[nodiscard]] QRect TextRect() const;
};
