// The desktop's event sounds a window asks for: a message with an error, warning or information
// icon sounds as the user's desktop sounds that kind of message.
//
// A window asks by sending a CEventSoundRequest to itself (RequestEventSound); the program's sound
// player (ui/app/eventsoundplayer.h) watches the application and plays it without making the
// window wait. Where nothing plays sounds (a window shown on its own, a test), the request goes
// unanswered and nothing sounds.
//
// User-interface thread only.
#pragma once

#include <QEvent>

class QWidget;

enum class EEventSound
{
    DialogError,
    DialogWarning,
    DialogInformation,
};

// The event's name in the freedesktop sound theme and naming specifications ("dialog-error",
// "dialog-warning", "dialog-information"), by which the user's sound theme finds its sound.
[[nodiscard]] const char* GetEventSoundName(EEventSound sound);

class CEventSoundRequest final : public QEvent
{
  public:
    explicit CEventSoundRequest(EEventSound sound) : QEvent(Type()), m_sound(sound) {}

    // The event type, registered once.
    [[nodiscard]] static QEvent::Type Type();
    [[nodiscard]] EEventSound GetSound() const { return m_sound; }

  private:
    EEventSound m_sound;
};

// Asks for sound on behalf of window (sent to it, so the request returns at once).
void RequestEventSound(QWidget& window, EEventSound sound);
