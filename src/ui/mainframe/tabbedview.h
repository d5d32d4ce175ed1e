// CTabbedView: the main window's working area, a tab per view of the document: "Design" (the
// part and its cuts) and "3D View" (the machined stock). The "Design" tab is active at start; the
// design view hears when its tab is shown or left (CDesignView::OnActivateView). While a question
// stands over the window the tabs stay as they are, whoever presses them (CWindowTabBar).
#pragma once

#include <QTabWidget>

class C3DView;
class CDesignView;
class CMirvexDoc;

class CTabbedView final : public QTabWidget
{
    Q_OBJECT

  public:
    enum ETab : int
    {
        kDesignTab = 0,
        k3DViewTab = 1,
    };

    // document must outlive the view.
    explicit CTabbedView(CMirvexDoc& document, QWidget* parent = nullptr);

    [[nodiscard]] CDesignView* GetDesignView() const { return m_designView; }
    [[nodiscard]] C3DView* Get3DView() const { return m_3dView; }

  private:
    CDesignView* m_designView = nullptr;
    C3DView* m_3dView = nullptr;
};
