// What the desktop says about event sounds: whether a sound server runs to play them, whether the
// user wants them and in which sound theme. Plain C++ (GLib's headers and Qt's do not mix).
//
// A sound server is taken to run when PULSE_SERVER names one, or when the user's runtime folder
// (XDG_RUNTIME_DIR) holds the socket of PulseAudio ("pulse/native") or of PipeWire
// ("pipewire-0"); a build server or a headless machine has none of them.
//
// The user's choices are read from the desktop settings that GNOME and the desktops sharing its
// settings keep (GSettings "org.gnome.desktop.sound": "event-sounds" and "theme-name"), where GTK
// programs read them too; where that schema is not installed, event sounds are on and the theme
// is left to the sound library's default (the freedesktop theme).
#pragma once

#include <filesystem>
#include <string>

// Where a sound server would be found.
struct CSoundServerPlaces
{
    // The server address the user set (PULSE_SERVER), empty when none.
    std::string pulseServer;
    // The user's runtime folder (XDG_RUNTIME_DIR), empty when none.
    std::filesystem::path runtimeFolder;

    // The places this process's environment names.
    [[nodiscard]] static CSoundServerPlaces FromEnvironment();
};

[[nodiscard]] bool IsSoundServerRunning(const CSoundServerPlaces& places);

struct CDesktopSoundSettings
{
    bool eventSounds = true;
    // Empty: the sound library's default theme.
    std::string themeName;
};

// The user's current choices (read anew at each call, so that a change applies at once).
[[nodiscard]] CDesktopSoundSettings ReadDesktopSoundSettings();
