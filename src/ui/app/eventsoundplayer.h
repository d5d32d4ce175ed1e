// CEventSoundPlayer: plays the event sounds the program's windows ask for (ui/base/eventsound.h)
// on a thread of its own, so that a window never waits for the sound system: a request returns at
// once, and a slow or missing sound server delays nothing but the sound.
//
// While it exists it watches the whole application (an event filter) and answers every
// CEventSoundRequest. The sounds go to a backend (CEventSoundBackend), made on the player's thread
// when the first sound is asked for and used there alone, so that it may block as long as the
// sound system makes it. A sound asked for while the backend is still busy waits for it; a later
// one takes its place, since a message's sound is worth playing only as the message appears.
//
// The program's start makes one with the desktop's backend (ui/app/canberrasounds.h); tests make
// one with a backend of their own. Made, used and destroyed on the user-interface thread;
// destruction asks the thread to stop, drops a sound still waiting and joins the thread once the
// backend has returned.
#pragma once

#include "ui/base/eventsound.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Where the player's sounds go: called on the player's thread only, one sound at a time.
class CEventSoundBackend
{
  public:
    virtual ~CEventSoundBackend() = default;
    virtual void Play(EEventSound sound) = 0;
};

class CEventSoundPlayer final : public QObject
{
    Q_OBJECT

  public:
    // Makes the backend, on the player's thread, when the first sound is asked for.
    using CBackendFactory = std::function<std::unique_ptr<CEventSoundBackend>()>;

    explicit CEventSoundPlayer(CBackendFactory makeBackend);
    ~CEventSoundPlayer() override;
    CEventSoundPlayer(const CEventSoundPlayer&) = delete;
    CEventSoundPlayer& operator=(const CEventSoundPlayer&) = delete;

    // Hands sound to the player's thread and returns.
    void Play(EEventSound sound);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Run(const std::stop_token& stop);

    CBackendFactory m_makeBackend;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    // The sound waiting for the thread.
    std::optional<EEventSound> m_pending;
    // Started with the first sound; last, so that it stops before the members it uses go.
    std::jthread m_thread;
};
