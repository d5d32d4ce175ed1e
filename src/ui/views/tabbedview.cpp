/*
 * Builds a bottom-tabbed widget whose design page and 3D page show the same document; addTab makes
 * the widget own both pages.
 */
#include "ui/views/tabbedview.h"

#include "ui/app/uistrings.h"
#include "ui/view3d/view3d.h"
#include "ui/views/designview.h"

CTabbedView::CTabbedView(CMirvexDoc& document, QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("tabbedView"));
    setTabPosition(QTabWidget::South);
    addTab(new CDesignView(document), UiString(UI_STRING::kDesignTab));

    addTab(new C3DView(document), UiString(UI_STRING::k3DViewTab));
    setCurrentIndex(kDesignTab);
}
