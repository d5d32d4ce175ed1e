// The ribbon's own option elements: CRibbonRadio, a radio mark followed by its text, and
// CRibbonCheckBox, a check box followed by its text, both on CRibbonRadioCheckboxBase.
//
// Whether an element is checked or enabled is decided by whoever handles its command (through
// the ribbon's command action); the element only draws that state and sizes itself. A click sends
// the element's command like a button; the radio mark does not clear its neighbours itself.
//
// Sizes are in pixels. The mark is 16 x 16 at an image scale of 1.0 and 20 x 20 at any other
// scale; the element's margins are (2, 3).
#pragma once

#include <QAbstractButton>
#include <QSize>

class CRibbonRadioCheckboxBase : public QAbstractButton
{
    Q_OBJECT

  public:
    enum EStyle : int
    {
        kRadio = 0,
        kCheckBox = 1,
    };
    // The horizontal and vertical margins.
    static constexpr int kMarginX = 2;
    static constexpr int kMarginY = 3;

    CRibbonRadioCheckboxBase(const QString& text, EStyle style, QWidget* parent = nullptr);

    [[nodiscard]] EStyle GetStyle() const { return m_style; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    // The size of an element whose text measures textSize, at the given image scale: the mark,
    // the text, the margins and a gap of 10 across; the mark (counted at most 18 high) or the
    // text, whichever is higher, and the margins, down.
    [[nodiscard]] static QSize ComputeSize(QSize textSize, double imageScale);
    // The side of the mark at the given image scale.
    [[nodiscard]] static int GetMarkSide(double imageScale);
    // The picture of the radio mark for a state: 0-3 unchecked, 4-7 checked, each as normal,
    // highlighted, pressed, disabled. Disabled wins over highlighted, which wins over pressed.
    [[nodiscard]] static int GetMarkImageIndex(bool checked, bool highlighted, bool pressed,
                                               bool disabled);
    // What activating the element does, for assistive tools: "Uncheck" or "Check".
    [[nodiscard]] QString GetDefaultAction() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void DrawRadioMark(QPainter& painter, const QRect& mark, int image) const;

    EStyle m_style;
    bool m_highlighted = false;
};

class CRibbonRadio final : public CRibbonRadioCheckboxBase
{
    Q_OBJECT

  public:
    explicit CRibbonRadio(const QString& text, QWidget* parent = nullptr)
        : CRibbonRadioCheckboxBase(text, kRadio, parent)
    {}
};

class CRibbonCheckBox final : public CRibbonRadioCheckboxBase
{
    Q_OBJECT

  public:
    explicit CRibbonCheckBox(const QString& text, QWidget* parent = nullptr)
        : CRibbonRadioCheckboxBase(text, kCheckBox, parent)
    {}
};
