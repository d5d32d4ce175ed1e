/*
 * Turns a left click on a split entry's face, or Enter while the entry is active, into a queued
 * sending of the command mapped to it. Each input handler first asks whether the face can send; if
 * so it ends in PressFace, and otherwise the plain menu behaviour stands. Hit testing and painting
 * share one arrow rectangle, so the drawn line is where the face ends.
 */
#include "ui/ribbon/ribbonapplicationmenu.h"

#include "ui/ribbon/ribbonbar.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cassert>

namespace {

// The room the line between a split entry's face and arrow leaves above and below it, in pixels.
constexpr int kSplitLineInset = 3;

}  // namespace

CRibbonApplicationMenu::CRibbonApplicationMenu(QWidget* parent) : QMenu(parent) {}

void CRibbonApplicationMenu::SplitEntry(QAction& entry, QAction& command)
{
    assert(actions().contains(&entry) && entry.menu() != nullptr && "an entry with a list");
    // A second call for the same entry replaces its command.
    m_faceCommands[&entry] = &command;
}

QAction* CRibbonApplicationMenu::GetFaceCommand(const QAction& entry) const
{
    const auto found = m_faceCommands.find(&entry);
    return found == m_faceCommands.end() ? nullptr : found->second.data();
}

QRect CRibbonApplicationMenu::GetArrowArea(const QRect& entry)
{
    // An entry 200 wide and 30 high starting at x 0 has right() 199, so its arrow starts at 170
    // and covers 170 to 199.
    const int side = std::min(entry.height(), entry.width());
    return {entry.right() + 1 - side, entry.top(), side, entry.height()};
}

void CRibbonApplicationMenu::PressFace(QAction& entry)
{
    if (!FaceSends(entry)) return;
    // The list may stand open beside the menu, so it is closed first.
    if (QMenu* list = entry.menu()) list->close();
    close();
    CRibbonBar::SendLater(GetFaceCommand(entry));
}

bool CRibbonApplicationMenu::FaceSends(const QAction& entry) const
{
    const QAction* command = GetFaceCommand(entry);
    return command != nullptr && command->isEnabled() && entry.isEnabled();
}

QAction* CRibbonApplicationMenu::SendingFaceAt(const QPoint& point) const
{
    QAction* entry = actionAt(point);
    if (entry == nullptr || !FaceSends(*entry)) return nullptr;
    return GetArrowArea(actionGeometry(entry)).contains(point) ? nullptr : entry;
}

void CRibbonApplicationMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // Found before the menu handles the release, which may close it.
    QAction* face =
        event->button() == Qt::LeftButton ? SendingFaceAt(event->position().toPoint()) : nullptr;
    QMenu::mouseReleaseEvent(event);
    if (face != nullptr) PressFace(*face);
}

void CRibbonApplicationMenu::keyPressEvent(QKeyEvent* event)
{
    QAction* active = activeAction();
    const bool confirms = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (confirms && active != nullptr && FaceSends(*active)) {
        PressFace(*active);
        return;
    }
    // A split entry whose command is disabled also lands here, so Enter opens its list.
    QMenu::keyPressEvent(event);
}

void CRibbonApplicationMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // Drawn after the base class has painted, or the entries would cover the lines.
    for (const auto& [entry, command] : m_faceCommands) {
        if (!entry->isVisible()) continue;
        const QRect arrow = GetArrowArea(actionGeometry(entry));
        painter.drawLine(arrow.left(), arrow.top() + kSplitLineInset, arrow.left(),
                         arrow.bottom() - kSplitLineInset);
    }
}
