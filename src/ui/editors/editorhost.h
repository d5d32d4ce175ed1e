// CEditorHost: what the editors (editors.h) need of the view they lie over — its widgets, its
// document, its coordinate conversions and grid, its zoom and pan, its rulers and position pane,
// its cursor, help page, ribbon categories and the ribbon's fields (ribbonvalues.h), and what it
// keeps for its editors between openings. The design view implements it and hands itself to the
// editors it opens, so the editors know the view by this interface only and the view is free to
// include them.
//
// Contract:
// - Client coordinates are the pixels of the host's client area (GetViewport), x right, y down;
//   model coordinates are the part's length unit, y up; origin coordinates are model coordinates
//   relative to the origin the user chose for the part.
// - The host outlives every editor over it: a top-level editor is a child object of GetWidget.
// - User-interface thread only.
#pragma once

#include "geometry/point2d.h"
#include "ui/base/displayrotation.h"
#include "ui/editors/originanchor.h"

#include <QPoint>

#include <span>

class CDocumentObserver;
class CEditorRegistry;
class CEditors;
class CGridOptions;
class CMirvexDoc;
class CRibbonValues;
class QSettings;
class QString;
class QWidget;
struct CTextDialogValues;

class CEditorHost
{
  public:
    virtual ~CEditorHost() = default;

    // --- widgets and document ------------------------------------------------------------------
    // The host's widget: the parent of the top-level editors and of the dialogs and messages the
    // editors show.
    [[nodiscard]] virtual QWidget& GetWidget() = 0;
    // The client area: its pixels are the editors' client pixels, and it takes the keyboard focus
    // while an editor works.
    [[nodiscard]] virtual QWidget& GetViewport() = 0;
    [[nodiscard]] virtual CMirvexDoc& GetDoc() const = 0;
    // The host as an observer of the document: the sender of the hints an editor raises, which
    // the host does not hear (it repaints through the editor instead).
    [[nodiscard]] virtual const CDocumentObserver* GetDocumentObserver() const = 0;

    // --- coordinates, grid, zoom and pan ---------------------------------------------------------
    // Client to model; toOrigin gives origin coordinates instead.
    [[nodiscard]] virtual CDPoint2D ScreenToModel(QPoint client, bool toOrigin) const = 0;
    // Model (or, with fromOrigin, origin) to client, rounded half away from zero.
    [[nodiscard]] virtual QPoint ModelToScreen(const CDPoint2D& point, bool fromOrigin) const = 0;
    // The grid the editors snap to.
    [[nodiscard]] virtual const CGridOptions& GetGridOptions() const = 0;
    [[nodiscard]] virtual EDisplayRotation GetDisplayRotation() const = 0;
    // One zoom step about the centre of the client area.
    virtual void Zoom(bool zoomIn) = 0;
    // Moves the picture by the given pixels.
    virtual void Pan(int dx, int dy) = 0;

    // --- what the user sees around the editor --------------------------------------------------
    // Moves the rulers' trackers to the client point.
    virtual void UpdateRulerTrackers(QPoint client) = 0;
    // Shows the client point in origin coordinates in the position pane.
    virtual void ShowCursorPosition(QPoint client) = 0;
    // Shows text (an editor's own reading, such as an angle) in the position pane.
    virtual void ShowPositionText(const QString& text) = 0;
    // Shows an editor's cursor (a cursor resource number) over the client area.
    virtual void ShowEditorCursor(int cursorId) = 0;
    // Asks the main window for a quick-help page (a string number).
    virtual void RequestHelpTopic(int stringId) = 0;
    // The ribbon's fields, which the editors read and write by command id (null: no ribbon).
    [[nodiscard]] virtual CRibbonValues* GetRibbonValues() = 0;
    // The data id of the category the ribbon shows in front (0: none).
    [[nodiscard]] virtual int GetShownCategory() const = 0;
    // Puts a set of ribbon categories on top of the host's stack and shows it; answers the key
    // that removes it again.
    virtual int PushContextTabs(std::span<const int> tabIds, int activeCategory) = 0;
    virtual void RemoveContextTabs(int key) = 0;
    // Shows a category in the set with that key (beside its own, when it is not among them) and
    // makes it the set's active one; the ribbon follows when the set is on top.
    virtual void ShowContextCategory(int key, int category) = 0;
    // The settings the program keeps the user's choices in (null: none, as in a host a test
    // holds on its own).
    [[nodiscard]] virtual const QSettings* GetSettings() const = 0;

    // --- the editors' life -----------------------------------------------------------------------
    // Called by a top-level editor's constructor: it is now the open editor.
    virtual void AttachEditor(CEditors* editor) = 0;
    // A top-level editor's last step.
    virtual void OnEditorClosed() = 0;
    // How the host finds the editor for a cut or a tool; the editors open their child editors
    // through it.
    [[nodiscard]] virtual CEditorRegistry& GetEditorRegistry() = 0;

    // --- what the editors' dialogs keep while the program runs --------------------------------
    // The anchor the numeric-entry dialogs show a position by: one choice for every dialog.
    [[nodiscard]] virtual EOriginAnchor GetOriginAnchor() const = 0;
    virtual void SetOriginAnchor(EOriginAnchor anchor) = 0;
    // What the text options dialog keeps between its openings.
    [[nodiscard]] virtual CTextDialogValues& GetTextDialogValues() = 0;

  protected:
    CEditorHost() = default;
    CEditorHost(const CEditorHost&) = default;
    CEditorHost& operator=(const CEditorHost&) = default;
};
