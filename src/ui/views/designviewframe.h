// CDesignViewFrame: what the design view needs of the window that holds it, for itself and for
// the editors it hosts — the ribbon whose categories and boxes they drive, the status bar's
// position pane and the program's settings. The main
// window implements it and hands it to its design view (CDesignView::SetFrame), so nothing under
// the main window needs to know the main window's class. A design view without a frame (one a
// test holds on its own) has no ribbon and shows no position.
#pragma once

class CRibbonBar;
class QSettings;
class QString;

class CDesignViewFrame
{
  public:
    virtual ~CDesignViewFrame() = default;

    // The ribbon; null while the window has none yet.
    [[nodiscard]] virtual CRibbonBar* GetRibbon() const = 0;
    // Shows text in the status bar's position pane.
    virtual void SetPositionText(const QString& text) = 0;
    // The settings the program keeps the user's choices in (an editor's sheet shows the visual
    // style stored there).
    [[nodiscard]] virtual const QSettings& GetSettings() const = 0;
};
