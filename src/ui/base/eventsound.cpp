#include "ui/base/eventsound.h"

#include <QCoreApplication>
#include <QWidget>

const char* GetEventSoundName(EEventSound sound)
{
    switch (sound) {
    case EEventSound::DialogError:
        return "dialog-error";
    case EEventSound::DialogWarning:
        return "dialog-warning";
    case EEventSound::DialogInformation:
        return "dialog-information";
    }
    return "";
}

QEvent::Type CEventSoundRequest::Type()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void RequestEventSound(QWidget& window, EEventSound sound)
{
    CEventSoundRequest request(sound);
    QCoreApplication::sendEvent(&window, &request);
}
