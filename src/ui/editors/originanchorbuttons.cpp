/*
 * Builds a grid of radio buttons in which the anchor's index serves as button id, grid position
 * and array slot, so no lookup table is needed. The checked button is the only record of the
 * choice: SetAnchor writes it and GetAnchor searches for it.
 */
#include "ui/editors/originanchorbuttons.h"

#include "ui/base/uistrings.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPainter>
#include <QRadioButton>

namespace {

// The space between two button columns or rows, so the box between them reads as a box.
constexpr int kCellSpacing = 18;

}  // namespace

COriginAnchorButtons::COriginAnchorButtons(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(kCellSpacing);
    layout->setVerticalSpacing(kCellSpacing);
    auto* group = new QButtonGroup(this);
    for (const EOriginAnchor anchor : kAllOriginAnchors) {
        const int index = static_cast<int>(anchor);
        auto* button = new QRadioButton(this);
        // The name strings must have consecutive ids in anchor order, starting at kAnchorTopLeft.
        button->setAccessibleName(
            UiString(UI_STRING::kAnchorTopLeft + static_cast<unsigned>(index)));
        button->setToolTip(button->accessibleName());
        group->addButton(button, index);
        // Index 5, for example, goes to row 1, column 2.
        layout->addWidget(button, index / 3, index % 3, Qt::AlignCenter);
        m_buttons[static_cast<size_t>(index)] = button;
    }
    // The group emits idClicked for user clicks only, so neither this call nor a later SetAnchor
    // announces a choice.
    SetAnchor(EOriginAnchor::Centre);
    connect(group, &QButtonGroup::idClicked, this,
            [this](int id) { emit AnchorChosen(static_cast<EOriginAnchor>(id)); });
}

EOriginAnchor COriginAnchorButtons::GetAnchor() const
{
    for (const EOriginAnchor anchor : kAllOriginAnchors) {
        if (GetButton(anchor)->isChecked()) return anchor;
    }
    return EOriginAnchor::Centre;
}

void COriginAnchorButtons::SetAnchor(EOriginAnchor anchor)
{
    // The button group is exclusive by default, so this also unchecks the previous anchor.
    GetButton(anchor)->setChecked(true);
}

QRadioButton* COriginAnchorButtons::GetButton(EOriginAnchor anchor) const
{
    return m_buttons[static_cast<size_t>(anchor)];
}

void COriginAnchorButtons::paintEvent(QPaintEvent* /*event*/)
{
    // The two opposite corner buttons fix the whole box, which follows the layout when the widget
    // is resized.
    const QRect first = GetButton(EOriginAnchor::TopLeft)->geometry();
    const QRect last = GetButton(EOriginAnchor::BottomRight)->geometry();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(QRect(first.center(), last.center()));
}
