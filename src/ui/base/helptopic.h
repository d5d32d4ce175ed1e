// Asking for a help page: an editor or a view that starts (or returns to) a tool asks the main
// window to show that tool's page in the Instructor pane. The request is posted, so it is handled
// once the caller's event is over, and it reaches whatever top-level window holds the caller; the
// main window answers it, any other window ignores it.
#pragma once

#include <QEvent>

class QWidget;

class CShowHelpTopicEvent final : public QEvent
{
  public:
    explicit CShowHelpTopicEvent(unsigned pageId) : QEvent(Type()), m_pageId(pageId) {}

    // The event type, registered once.
    [[nodiscard]] static QEvent::Type Type();
    // The string number naming the page file (ui/panes/quickhelppane.h).
    [[nodiscard]] unsigned GetPageId() const { return m_pageId; }

  private:
    unsigned m_pageId;
};

// Posts a request for page pageId to the top-level window of from.
void PostHelpTopic(QWidget* from, unsigned pageId);
