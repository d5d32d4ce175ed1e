#include "ui/app/eventsoundplayer.h"

#include <QCoreApplication>

#include <cassert>
#include <utility>

CEventSoundPlayer::CEventSoundPlayer(CBackendFactory makeBackend)
    : m_makeBackend(std::move(makeBackend))
{
    qApp->installEventFilter(this);
}

CEventSoundPlayer::~CEventSoundPlayer()
{
    qApp->removeEventFilter(this);
}

void CEventSoundPlayer::Play(EEventSound sound)
{
    {
        const std::lock_guard lock(m_mutex);
        m_pending = sound;
    }
    if (!m_thread.joinable())
        m_thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    else
        m_wake.notify_one();
}

bool CEventSoundPlayer::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() != CEventSoundRequest::Type()) return false;
    Play(static_cast<const CEventSoundRequest*>(event)->GetSound());
    return true;
}

void CEventSoundPlayer::Run(const std::stop_token& stop)
{
    const std::unique_ptr<CEventSoundBackend> backend = m_makeBackend();
    assert(backend != nullptr && "a backend to play the sounds");
    while (true) {
        EEventSound sound{};
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, stop, [this] { return m_pending.has_value(); });
            if (stop.stop_requested()) return;
            sound = *std::exchange(m_pending, std::nullopt);
        }
        backend->Play(sound);
    }
}
