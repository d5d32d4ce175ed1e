// CPaneFrame: the inside of a docking pane. It draws a one-pixel sunken edge around its area (the
// palette's dark shade at the top and left, its light shade at the bottom and right) and keeps
// its one child exactly one pixel inside that edge on every side. Handing it the keyboard focus
// hands it to the child.
#pragma once

#include <QWidget>

class CPaneFrame final : public QWidget
{
    Q_OBJECT

  public:
    // Takes child over (it becomes the frame's child).
    explicit CPaneFrame(QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* GetChild() const { return m_child; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* m_child;
};
