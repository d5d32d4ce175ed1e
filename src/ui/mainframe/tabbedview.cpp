#include "ui/mainframe/tabbedview.h"

#include "ui/base/uistrings.h"
#include "ui/base/windowtabbar.h"
#include "ui/view3d/view3d.h"
#include "ui/views/designview.h"

CTabbedView::CTabbedView(CMirvexDoc& document, QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("tabbedView"));
    // The views' tabs stay as they are while a question stands over the window.
    setTabBar(new CWindowTabBar(this));
    setTabPosition(QTabWidget::South);
    m_designView = new CDesignView(document);
    addTab(m_designView, UiString(UI_STRING::kDesignTab));
    m_3dView = new C3DView(document);
    addTab(m_3dView, UiString(UI_STRING::k3DViewTab));
    setCurrentIndex(kDesignTab);
    // The design view keeps the ribbon's categories in step with its editors: it remembers the
    // category the user looked at when it goes and puts its set back when it comes again.
    connect(this, &QTabWidget::currentChanged, m_designView,
            [this](int index) { m_designView->OnActivateView(index == kDesignTab); });
}
