// CModulePane: the "Cut List" docking pane. It hosts the cut list's view (moduleview.h) one pixel
// inside its frame; handing the pane the keyboard focus hands it to the tree. The main window
// attaches the document once (CreateModuleView), after creating its panes.
#pragma once

#include <QDockWidget>

class CMirvexDoc;
class CModuleView;
class CPaneFrame;

class CModulePane final : public QDockWidget
{
    Q_OBJECT

  public:
    explicit CModulePane(QWidget* parent = nullptr);

    // Makes the view of document (replacing a view made before); document must outlive the pane.
    void CreateModuleView(CMirvexDoc& document);
    // Null until CreateModuleView.
    [[nodiscard]] CModuleView* GetView() const { return m_view; }

  private:
    CModuleView* m_view = nullptr;
};
