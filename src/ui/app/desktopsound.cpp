#include "ui/app/desktopsound.h"

#include <cstdlib>
#include <gio/gio.h>
#include <memory>
#include <system_error>

namespace {

constexpr const char* kSoundSchema = "org.gnome.desktop.sound";
constexpr const char* kEventSoundsKey = "event-sounds";
constexpr const char* kThemeNameKey = "theme-name";

struct CSchemaRelease
{
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct CObjectRelease
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct CTextRelease
{
    void operator()(gchar* text) const { g_free(text); }
};

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

CSoundServerPlaces CSoundServerPlaces::FromEnvironment()
{
    return {Environment("PULSE_SERVER"), Environment("XDG_RUNTIME_DIR")};
}

bool IsSoundServerRunning(const CSoundServerPlaces& places)
{
    if (!places.pulseServer.empty()) return true;
    if (places.runtimeFolder.empty()) return false;
    return Exists(places.runtimeFolder / "pulse" / "native") ||
           Exists(places.runtimeFolder / "pipewire-0");
}

CDesktopSoundSettings ReadDesktopSoundSettings()
{
    CDesktopSoundSettings settings;
    // The default source lists the installed schemas; it belongs to GLib.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return settings;
    const std::unique_ptr<GSettingsSchema, CSchemaRelease> schema(
        g_settings_schema_source_lookup(source, kSoundSchema, TRUE));
    if (schema == nullptr || !g_settings_schema_has_key(schema.get(), kEventSoundsKey) ||
        !g_settings_schema_has_key(schema.get(), kThemeNameKey))
        return settings;
    const std::unique_ptr<GSettings, CObjectRelease> values(
        g_settings_new_full(schema.get(), nullptr, nullptr));
    settings.eventSounds = g_settings_get_boolean(values.get(), kEventSoundsKey) != FALSE;
    const std::unique_ptr<gchar, CTextRelease> theme(
        g_settings_get_string(values.get(), kThemeNameKey));
    if (theme != nullptr) settings.themeName = theme.get();
    return settings;
}
