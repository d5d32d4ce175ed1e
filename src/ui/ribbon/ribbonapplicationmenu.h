// CRibbonApplicationMenu: the menu of the application button ("File"). Its entries behave as a
// plain menu's, except a split entry (Print), which behaves as the ribbon's split buttons do: its
// face (the entry but for its right end) sends the entry's command, and its arrow (the entry's
// right end, a square as high as the entry, set off by a line) opens its list.
//
// On a split entry, a click on the face and Enter while the entry is active close the menu and
// send the command; when the command is disabled they do what they do on any entry with a list
// (the list opens). A click on the arrow, the Right key and a pause of the pointer over the entry
// open the list, as on any entry with a list. The command is sent after the press that asked for
// it has returned, as every element of the ribbon sends its command (CRibbonBar::SendLater).
//
// The menu keeps which command each split entry's face sends; the commands are the ribbon's.
// User-interface thread only.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QRect>

#include <functional>
#include <map>

class QAction;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

class CRibbonApplicationMenu final : public QMenu
{
    Q_OBJECT

  public:
    explicit CRibbonApplicationMenu(QWidget* parent);

    // Makes entry, one of the menu's entries that opens a list, a split entry whose face sends
    // command.
    void SplitEntry(QAction& entry, QAction& command);
    // The command the face of entry sends; null for an entry that is not split.
    [[nodiscard]] QAction* GetFaceCommand(const QAction& entry) const;
    // The arrow of a split entry whose area is entry (both in the menu's coordinates).
    [[nodiscard]] static QRect GetArrowArea(const QRect& entry);
    // What a press of a split entry's face does: closes the menu and sends the entry's command,
    // when the command is enabled; otherwise nothing.
    void PressFace(QAction& entry);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The split entry whose face holds point, with its command enabled (null: none).
    [[nodiscard]] QAction* SendingFaceAt(const QPoint& point) const;
    // Whether entry is split and its face's command enabled.
    [[nodiscard]] bool FaceSends(const QAction& entry) const;

    // The command of each split entry's face.
    std::map<QAction*, QPointer<QAction>, std::less<>> m_faceCommands;
};
