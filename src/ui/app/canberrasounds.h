// CCanberraSounds: the desktop's event sounds through libcanberra, which looks the event's name up
// in the user's XDG sound theme and plays it through the sound server in the "event" role, where
// the server's own volume for event sounds applies.
//
// Before each sound it asks the desktop (ui/app/desktopsound.h): without a sound server it plays
// nothing and leaves the sound system alone, so that a build server or a headless machine stays
// silent, prints nothing and waits for nothing; with event sounds switched off it plays nothing;
// otherwise it plays in the theme the user chose.
//
// Made, used and destroyed on one thread, the sound player's (ui/app/eventsoundplayer.h); the
// libcanberra context is made for the first sound played and kept until the object goes.
#pragma once

#include "ui/app/desktopsound.h"
#include "ui/app/eventsoundplayer.h"

#include <functional>
#include <string>

struct ca_context;

// What became of a sound.
enum class ESoundOutcome
{
    Played,         // handed to libcanberra, which plays it without waiting
    NoSoundServer,  // nothing to play it on
    SwitchedOff,    // the user turned event sounds off
    Failed,         // libcanberra refused it (no such sound in the theme, a device error...)
};

class CCanberraSounds final : public CEventSoundBackend
{
  public:
    // applicationName: how the sound server lists the program; places: where a sound server would
    // be; readSettings: the user's choices (the desktop's, read before every sound).
    explicit CCanberraSounds(
        std::string applicationName,
        CSoundServerPlaces places = CSoundServerPlaces::FromEnvironment(),
        std::function<CDesktopSoundSettings()> readSettings = ReadDesktopSoundSettings);
    ~CCanberraSounds() override;
    CCanberraSounds(const CCanberraSounds&) = delete;
    CCanberraSounds& operator=(const CCanberraSounds&) = delete;

    void Play(EEventSound sound) override { PlaySound(sound); }
    ESoundOutcome PlaySound(EEventSound sound);

  private:
    // The context, made on first use; null when libcanberra could not make one.
    [[nodiscard]] ca_context* GetContext();

    std::string m_applicationName;
    CSoundServerPlaces m_places;
    std::function<CDesktopSoundSettings()> m_readSettings;
    ca_context* m_context = nullptr;
};
