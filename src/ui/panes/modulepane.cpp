/*
 * Sets up the cut list's dock widget and swaps the view it shows.
 */
#include "ui/panes/modulepane.h"

#include "ui/base/uistrings.h"
#include "ui/panes/moduleview.h"
#include "ui/panes/paneframe.h"

CModulePane::CModulePane(QWidget* parent) : QDockWidget(UiString(UI_STRING::kCutListPane), parent)
{
    setObjectName(QStringLiteral("cutListPane"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
}

void CModulePane::CreateModuleView(CMirvexDoc& document)
{
    QWidget* old = widget();
    m_view = new CModuleView(document);
    setWidget(new CPaneFrame(m_view));
    setFocusProxy(m_view);
    // Null on the first call, where delete does nothing; later the old frame goes once its
    // successor is in place.
    delete old;
}
