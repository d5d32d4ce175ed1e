// C3DViewRibbon: ties the 3D view to the ribbon. While the "3D View" tab is active the ribbon
// shows the view's two categories ("3D Display" and "ToolPath"), the one last active there
// brought back; the "Design" tab shows the design view's top category set again (its stack of
// sets, contexttabstack.h). Each command of the two categories goes to the view, with the value
// its element holds (a slider's position, a colour button's colour, a gallery's item), and every
// element shows what the view says of its command (enabled, checked, visible) whenever the view's
// state changes. Showing the 3D tab empties the cursor position pane, which has nothing to say
// about the 3D view.
//
// User-interface thread only. The ribbon, the tabbed view and its 3D view must outlive this.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class C3DView;
class CRibbonBar;
class CTabbedView;

class C3DViewRibbon final : public QObject
{
    Q_OBJECT

  public:
    C3DViewRibbon(CRibbonBar& ribbon, CTabbedView& tabs,
                  std::function<void(const QString&)> setPositionText, QObject* parent = nullptr);

    // Brings every element of the view's commands up to date.
    void UpdateCommands();

  private:
    void OnTabChanged(int index);
    void OnCommand(int id);
    // A slider's position or a colour button's colour (0x00BBGGRR), from the command's element.
    [[nodiscard]] int ReadSlider(int id) const;
    [[nodiscard]] unsigned ReadColour(int id) const;

    CRibbonBar& m_ribbon;
    CTabbedView& m_tabs;
    C3DView& m_view;
    std::function<void(const QString&)> m_setPositionText;
    // The category last active while the 3D tab showed (a data id).
    int m_activeCategory;
};
