/*
 * Fills a drop-down list on demand and reports how many steps the user chose. Opening the menu
 * resets the action number, then emits AboutToFill so that a receiver can refill the list, and
 * ends with the label at its zero state. Pointer moves and clicks on the list pass 1-based line
 * numbers to HoverLine and PickLine. Both the face and a picked line end in the same Clicked
 * signal, so receivers tell them apart by reading GetActionNumber while it runs.
 */
#include "ui/ribbon/ribbonundobutton.h"

#include "ui/base/uistrings.h"
#include "ui/ribbon/ribbonaccessible.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The list's size, in pixels.
constexpr int kListWidth = 220;
constexpr int kListHeight = 180;

}  // namespace

CRibbonUndoButton::CRibbonUndoButton(const QString& text, QWidget* parent)
    : QToolButton(parent),
      m_oneAction(UiString(UI_STRING::kUndoOneAction)),
      m_actionsFormat(UiString(UI_STRING::kUndoActions))
{
    setText(text);
    setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(this);
    // The drop-down's one entry is the list with its label; assistive technology reads it by the
    // button's name, not as a nameless entry to press.
    MarkPanelMenu(*menu);
    auto* content = new QWidget(menu);
    content->setAccessibleName(text);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    m_list = new QListWidget(content);
    m_list->setObjectName(QStringLiteral("actionList"));
    m_list->setAccessibleName(text);
    // QListWidget emits entered only with mouse tracking on; without it the label would not follow
    // a pointer that moves with no button held.
    m_list->setMouseTracking(true);
    m_list->setFixedSize(kListWidth, kListHeight);
    m_label = new QLabel(content);
    m_label->setObjectName(QStringLiteral("actionLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_list);
    layout->addWidget(m_label);
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(content);
    menu->addAction(holder);
    setMenu(menu);

    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_actionNumber = -1;
        emit AboutToFill(this);
        HoverLine(0);
    });
    connect(m_list, &QListWidget::entered, this,
            [this](const QModelIndex& index) { HoverLine(index.row() + 1); });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { PickLine(m_list->row(item) + 1); });
    connect(this, &QToolButton::clicked, this, [this] {
        m_actionNumber = -1;
        emit Clicked(this);
    });
}

void CRibbonUndoButton::SetLabels(const QString& oneAction, const QString& actionsFormat)
{
    m_oneAction = oneAction;
    m_actionsFormat = actionsFormat;
}

void CRibbonUndoButton::CleanUpUndoList()
{
    m_list->clear();
}

void CRibbonUndoButton::AddUndoAction(const QString& text)
{
    m_list->addItem(text);
}

QStringList CRibbonUndoButton::GetActions() const
{
    QStringList actions;
    for (int i = 0; i < m_list->count(); ++i)
        actions.append(m_list->item(i)->text());
    return actions;
}

QString CRibbonUndoButton::GetLabelFor(int n) const
{
    if (n <= 0) return UiString(UI_STRING::kUndoCancel);
    if (n == 1) return m_oneAction;
    // replace() edits its string in place, so it works on a copy and the format keeps its %d: n =
    // 3 turns "Undo %d Actions" into "Undo 3 Actions".
    return QString(m_actionsFormat).replace(QStringLiteral("%d"), QString::number(n));
}

QString CRibbonUndoButton::GetLabelText() const
{
    return m_label->text();
}

void CRibbonUndoButton::OpenList()
{
    m_actionNumber = -1;
    emit AboutToFill(this);
    HoverLine(0);
}

void CRibbonUndoButton::HoverLine(int n)
{
    // A number past the end counts as no line: with 4 lines, n = 5 becomes 0 and the label reads
    // "Cancel".
    if (n > m_list->count()) n = 0;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setSelected(i < n);
    m_label->setText(GetLabelFor(n));
}

void CRibbonUndoButton::PickLine(int n)
{
    if (n < 1 || n > m_list->count()) return;
    // Must be set before Clicked is emitted, since receivers read it during that call.
    m_actionNumber = n;
    menu()->close();
    emit Clicked(this);
    // The count served this click only: a later face click or shortcut means one step.
    m_actionNumber = -1;
}

CRibbonRedoButton::CRibbonRedoButton(const QString& text, QWidget* parent)
    : CRibbonUndoButton(text, parent)
{
    // The base constructor has already stored the undo texts; replacing them here is early enough,
    // as the label gets its first text from HoverLine.
    SetLabels(UiString(UI_STRING::kRedoOneAction), UiString(UI_STRING::kRedoActions));
}
