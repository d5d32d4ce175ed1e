#include "ui/app/canberrasounds.h"

#include <canberra.h>
#include <memory>
#include <utility>

namespace {

struct CPropertiesRelease
{
    void operator()(ca_proplist* properties) const { ca_proplist_destroy(properties); }
};

}  // namespace

CCanberraSounds::CCanberraSounds(std::string applicationName, CSoundServerPlaces places,
                                 std::function<CDesktopSoundSettings()> readSettings)
    : m_applicationName(std::move(applicationName)),
      m_places(std::move(places)),
      m_readSettings(std::move(readSettings))
{}

CCanberraSounds::~CCanberraSounds()
{
    if (m_context != nullptr) ca_context_destroy(m_context);
}

ca_context* CCanberraSounds::GetContext()
{
    if (m_context != nullptr) return m_context;
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS) return nullptr;
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, m_applicationName.c_str(), nullptr);
    m_context = context;
    return m_context;
}

ESoundOutcome CCanberraSounds::PlaySound(EEventSound sound)
{
    if (!IsSoundServerRunning(m_places)) return ESoundOutcome::NoSoundServer;
    const CDesktopSoundSettings settings = m_readSettings();
    if (!settings.eventSounds) return ESoundOutcome::SwitchedOff;
    ca_context* context = GetContext();
    if (context == nullptr) return ESoundOutcome::Failed;

    ca_proplist* made = nullptr;
    if (ca_proplist_create(&made) != CA_SUCCESS) return ESoundOutcome::Failed;
    const std::unique_ptr<ca_proplist, CPropertiesRelease> properties(made);
    ca_proplist_sets(made, CA_PROP_EVENT_ID, GetEventSoundName(sound));
    if (!settings.themeName.empty())
        ca_proplist_sets(made, CA_PROP_CANBERRA_XDG_THEME_NAME, settings.themeName.c_str());
    // Without a callback the sound plays on by itself; the call does not wait for its end.
    return ca_context_play_full(context, 0, made, nullptr, nullptr) == CA_SUCCESS
               ? ESoundOutcome::Played
               : ESoundOutcome::Failed;
}
