// CRibbonPalette: the panel of pictures that a gallery of the ribbon drops down (the Shapes and
// Texture galleries' pictures, in groups under their captions, and a colour button's swatches),
// laid out in rows of a fixed number of columns. It is the first entry of its drop-down, which may
// hold other entries after it ("No Color", "More Colors...").
//
// Each picture is a button that assistive technology names and presses as any button; a click,
// Space, Enter and the accessible press all click it, and the gallery hears the click. The keyboard
// focus is the highlight: opening the drop-down puts it on the first picture, the picture that
// has it is drawn as one under the pointer is, and the pointer moving onto a picture moves it
// there. The arrow keys move it over the grid (CPaletteGrid), Tab and Shift+Tab in reading order.
// A move out of the grid is left to the drop-down, which goes on to its other entries (or round to
// the palette again); coming back by Up or Shift+Tab the highlight lands on the last picture,
// otherwise on the first. Escape closes the drop-down, as in any menu.
#pragma once

#include "ui/ribbon/ribboncommandtexts.h"

#include <QToolButton>
#include <QWidget>

#include <optional>
#include <vector>

class QGridLayout;
class QMenu;
class QWidgetAction;

// The moves of the highlight over a palette's grid.
enum class EPaletteMove
{
    Left,
    Right,
    Up,
    Down,
    Previous,  // Shift+Tab
    Next,      // Tab
};

// Where a move takes the highlight. The pictures are numbered in reading order, each standing in
// a row and a column (a group starts a new row, so rows may be short). Left and Right go to the
// picture before or after and stay at the first and last; Previous and Next do the same but leave
// the grid there; Up and Down go to the picture of the row above or below in the same column, or
// to the last of that row when it is shorter, and leave the grid from the first and last row.
class CPaletteGrid
{
  public:
    // The next picture, at row and column (rows and columns never go back in reading order).
    void Add(int row, int column);
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_places.size()); }
    // The picture a move from picture `from` lands on; none when it leaves the grid.
    [[nodiscard]] std::optional<int> Move(int from, EPaletteMove move) const;

  private:
    struct CPlace
    {
        int row;
        int column;
    };
    // The picture of row in column, or the last of row when it is shorter; none: no such row.
    [[nodiscard]] std::optional<int> InRow(int row, int column) const;

    std::vector<CPlace> m_places;
};

class CRibbonPalette final : public QWidget
{
    Q_OBJECT

  public:
    // A palette of columns pictures a row, added to menu as its first entry; name is what
    // assistive technology calls it (the gallery's).
    CRibbonPalette(QMenu& menu, int columns, const QString& name);

    // A caption above the pictures that follow, on a row of its own.
    void AddCaption(const QString& text);
    // The next picture: a button showing icon at side pixels, named name for assistive
    // technology, with tip as its tooltip and, in plain words, its description.
    QToolButton* AddPicture(const QIcon& icon, int side, const QString& name,
                            const CCommandText& tip);
    [[nodiscard]] const std::vector<QToolButton*>& GetPictures() const { return m_pictures; }
    // The highlighted picture (the one with the keyboard focus); -1: none.
    [[nodiscard]] int GetHighlighted() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    // Watches the keys the drop-down moves by, to know from which side the highlight comes back.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Moves the highlight; false when the move leaves the grid (nothing changed).
    bool Move(EPaletteMove move);
    void Highlight(int picture, Qt::FocusReason reason);

    QMenu& m_menu;
    QWidgetAction* m_holder = nullptr;
    QGridLayout* m_layout = nullptr;
    int m_columns;
    // Where the next caption or picture goes.
    int m_row = 0;
    int m_column = 0;
    std::vector<QToolButton*> m_pictures;
    CPaletteGrid m_grid;
    // The drop-down last moved backwards (Up, Shift+Tab) onto the palette.
    bool m_enterAtEnd = false;
};
