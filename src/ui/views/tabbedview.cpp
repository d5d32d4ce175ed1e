#include "ui/views/tabbedview.h"

#include "ui/app/uistrings.h"
#include "ui/views/designview.h"

#include <QLabel>

CTabbedView::CTabbedView(CMirvexDoc& document, QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("tabbedView"));
    setTabPosition(QTabWidget::South);
    addTab(new CDesignView(document), UiString(UI_STRING::kDesignTab));

    auto* noView = new QLabel(QStringLiteral("The 3D view is not part of this version."));
    noView->setObjectName(QStringLiteral("threeDView"));
    noView->setAlignment(Qt::AlignCenter);
    addTab(noView, UiString(UI_STRING::k3DViewTab));
    setCurrentIndex(kDesignTab);
}
