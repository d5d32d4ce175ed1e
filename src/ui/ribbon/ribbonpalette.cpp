/*
 * Places a grid of pictures with captions at the head of a drop-down menu and lets the keyboard
 * walk through it and on into the menu's other entries. The highlighted picture is the one with
 * the focus; no index of it is stored. An arrow key that a picture ignores reaches the palette,
 * whose Move asks the grid for the target index and focuses that picture. Where the grid has no
 * target, the key goes on to the menu, and m_enterAtEnd remembers from which side the palette will
 * be entered next. AddPicture fills the grid and the picture list together, so one index serves
 * both.
 */
#include "ui/ribbon/ribbonpalette.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QWidgetAction>

#include <algorithm>
#include <cassert>

namespace {

// A picture of a palette. The highlight is the keyboard focus, drawn as the look draws the
// picture under the pointer; the pointer coming onto a picture moves the highlight there. Enter
// clicks as Space does; the arrow keys are left to the palette.
class CPalettePicture final : public QToolButton
{
  public:
    using QToolButton::QToolButton;

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            click();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // An ignored key goes up to the parent, the palette. The button's own handling would
            // move the focus among the buttons by itself.
            event->ignore();
            return;
        default:
            QToolButton::keyPressEvent(event);
        }
    }
    void enterEvent(QEnterEvent* event) override
    {
        QToolButton::enterEvent(event);
        setFocus(Qt::MouseFocusReason);
    }
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // An auto-raise button looks flat until the pointer is on it; these states give the
        // focused picture that raised look.
        if (hasFocus()) option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

std::optional<EPaletteMove> MoveOfKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
        return EPaletteMove::Left;
    case Qt::Key_Right:
        return EPaletteMove::Right;
    case Qt::Key_Up:
        return EPaletteMove::Up;
    case Qt::Key_Down:
        return EPaletteMove::Down;
    default:
        return std::nullopt;
    }
}

// Whether a move that leaves the grid leaves it backwards, so that the drop-down, should it come
// round to the palette again, comes from its end.
bool IsBackwards(EPaletteMove move)
{
    // Left is missing because it stops at the first picture and so does not leave the grid.
    return move == EPaletteMove::Up || move == EPaletteMove::Previous;
}

}  // namespace

// InRow and the row searches in Move rely on this order, which only the assertion checks. Rows may
// be skipped, as captions do.
void CPaletteGrid::Add(int row, int column)
{
    assert((m_places.empty() || row > m_places.back().row ||
            (row == m_places.back().row && column > m_places.back().column)) &&
           "pictures are added in reading order");
    m_places.push_back({row, column});
}

// Takes the first picture at or right of the column, else the last of the row: column 4 in a row
// filled up to column 2 gives the picture in column 2. Empty only for a row without pictures.
std::optional<int> CPaletteGrid::InRow(int row, int column) const
{
    std::optional<int> found;
    for (int picture = 0; picture < GetCount(); ++picture) {
        const CPlace& place = m_places[static_cast<std::size_t>(picture)];
        if (place.row != row) continue;
        found = picture;
        if (place.column >= column) break;
    }
    return found;
}

// With five pictures in three columns, Down from 2 gives 4, the last of the shorter row, and Up
// from 4 gives 1. Right from 4 stays there, while Next from 4 answers nothing and so leaves the
// grid.
std::optional<int> CPaletteGrid::Move(int from, EPaletteMove move) const
{
    assert(from >= 0 && from < GetCount());
    const int last = GetCount() - 1;
    const int row = m_places[static_cast<std::size_t>(from)].row;
    const int column = m_places[static_cast<std::size_t>(from)].column;
    switch (move) {
    case EPaletteMove::Left:
        // Counts in reading order, so Left from the start of a row goes to the end of the row
        // before.
        return std::max(from - 1, 0);
    case EPaletteMove::Right:
        return std::min(from + 1, last);
    case EPaletteMove::Previous:
        if (from == 0) return std::nullopt;
        return from - 1;
    case EPaletteMove::Next:
        if (from == last) return std::nullopt;
        return from + 1;
    case EPaletteMove::Up:
        // Searches for the nearest earlier picture in a higher row instead of taking row - 1,
        // which may hold a caption.
        for (int before = from - 1; before >= 0; --before)
            if (const int above = m_places[static_cast<std::size_t>(before)].row; above < row)
                return InRow(above, column);
        return std::nullopt;
    case EPaletteMove::Down:
        for (int after = from + 1; after <= last; ++after)
            if (const int below = m_places[static_cast<std::size_t>(after)].row; below > row)
                return InRow(below, column);
        return std::nullopt;
    }
    return std::nullopt;
}

CRibbonPalette::CRibbonPalette(QMenu& menu, int columns, const QString& name)
    : QWidget(&menu),
      m_menu(menu),
      m_layout(new QGridLayout(this)),
      m_columns(columns)
{
    setAccessibleName(name);
    // The drop-down hands the keys back to the palette by focusing it (focusInEvent).
    setFocusPolicy(Qt::StrongFocus);
    m_holder = new QWidgetAction(&menu);
    m_holder->setDefaultWidget(this);
    const QList<QAction*> entries = menu.actions();
    // A null position appends, which is what an empty menu needs.
    menu.insertAction(entries.isEmpty() ? nullptr : entries.front(), m_holder);
    // The filter sees a key before the menu acts on it, so the direction is known by the time the
    // focus arrives.
    menu.installEventFilter(this);
    // Each opening starts at the first picture, whatever side the palette was left from last time.
    connect(&menu, &QMenu::aboutToShow, this, [this] {
        m_enterAtEnd = false;
        if (!m_pictures.empty()) Highlight(0, Qt::PopupFocusReason);
    });
}

void CRibbonPalette::AddCaption(const QString& text)
{
    // A row begun with pictures is closed first; after a full row the column is 0 already and no
    // empty row arises.
    if (m_column != 0) {
        ++m_row;
        m_column = 0;
    }
    // Bold by its font, not by markup, which assistive technology would read out.
    auto* caption = new QLabel(text, this);
    caption->setTextFormat(Qt::PlainText);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    m_layout->addWidget(caption, m_row++, 0, 1, m_columns);
}

QToolButton* CRibbonPalette::AddPicture(const QIcon& icon, int side, const QString& name,
                                        const CCommandText& tip)
{
    auto* picture = new CPalettePicture(this);
    picture->setIcon(icon);
    picture->setIconSize(QSize(side, side));
    picture->setAutoRaise(true);
    picture->setToolTip(ToolTipHtml(tip));
    picture->setAccessibleDescription(ToolTipPlain(tip));
    picture->setAccessibleName(name);
    m_layout->addWidget(picture, m_row, m_column);
    // The grid gets the same cell as the layout, at the index the picture takes in m_pictures.
    m_grid.Add(m_row, m_column);
    m_pictures.push_back(picture);
    if (++m_column == m_columns) {
        m_column = 0;
        ++m_row;
    }
    return picture;
}

// Answers -1 while no picture has the focus.
int CRibbonPalette::GetHighlighted() const
{
    const auto found = std::find_if(m_pictures.begin(), m_pictures.end(),
                                    [](const QToolButton* picture) { return picture->hasFocus(); });
    return found == m_pictures.end() ? -1 : static_cast<int>(found - m_pictures.begin());
}

void CRibbonPalette::keyPressEvent(QKeyEvent* event)
{
    const std::optional<EPaletteMove> move = MoveOfKey(*event);
    // Ignoring the event passes it on to the menu, which then moves to its next entry.
    if (!move.has_value() || !Move(*move)) event->ignore();
}

// Qt hands the Tab key of a focused picture up to its parent, so the palette decides on it here.
bool CRibbonPalette::focusNextPrevChild(bool next)
{
    if (Move(next ? EPaletteMove::Next : EPaletteMove::Previous)) return true;
    // The drop-down moves on to its next entry, or round to the palette.
    return QWidget::focusNextPrevChild(next);
}

void CRibbonPalette::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Without a visible picture there is nothing to pass the focus to.
    if (!isVisible() || m_pictures.empty()) return;
    Highlight(m_enterAtEnd ? static_cast<int>(m_pictures.size()) - 1 : 0, event->reason());
}

bool CRibbonPalette::eventFilter(QObject* watched, QEvent* event)
{
    // Only notes the direction and lets the key through: Up or Shift+Tab enters the palette at its
    // last picture, Down or Tab at its first.
    if (watched == &m_menu && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Backtab)
            m_enterAtEnd = true;
        else if (key.key() == Qt::Key_Down || key.key() == Qt::Key_Tab)
            m_enterAtEnd = false;
    }
    return false;
}

bool CRibbonPalette::Move(EPaletteMove move)
{
    const int from = GetHighlighted();
    // With nothing highlighted, a move in whatever direction lands on the first picture.
    if (from < 0) {
        if (m_pictures.empty()) return false;
        Highlight(0, Qt::OtherFocusReason);
        return true;
    }
    const std::optional<int> to = m_grid.Move(from, move);
    if (!to.has_value()) {
        // Leaving upwards, the menu comes round from its bottom entry, so the palette is next
        // entered at its last picture.
        m_enterAtEnd = IsBackwards(move);
        return false;
    }
    Highlight(*to, move == EPaletteMove::Previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

// The index must be valid: the callers test for an empty palette or take it from the grid.
void CRibbonPalette::Highlight(int picture, Qt::FocusReason reason)
{
    m_pictures[static_cast<std::size_t>(picture)]->setFocus(reason);
    // The drop-down's own moves (past the grid) start from the palette's entry.
    if (m_menu.activeAction() != m_holder) m_menu.setActiveAction(m_holder);
}
