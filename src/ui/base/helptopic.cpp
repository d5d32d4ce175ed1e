#include "ui/base/helptopic.h"

#include <QCoreApplication>
#include <QWidget>

QEvent::Type CShowHelpTopicEvent::Type()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostHelpTopic(QWidget* from, unsigned pageId)
{
    QCoreApplication::postEvent(from->window(), new CShowHelpTopicEvent(pageId));
}
