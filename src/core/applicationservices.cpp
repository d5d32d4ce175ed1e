#include "core/applicationservices.h"

#include "core/programmingerror.h"

#include <atomic>
#include <thread>
#include <utility>

namespace {

std::atomic<CApplicationServices*> installedServices{nullptr};
// The thread that installed the services: the only one that may reach them without services of
// its own.
std::atomic<std::thread::id> ownerThread{};
thread_local CApplicationServices* threadServices = nullptr;

}  // namespace

CApplicationServices& GetApplicationServices()
{
    if (threadServices != nullptr) return *threadServices;
    CApplicationServices* const services = installedServices.load();
    // Going on would read another thread's state while it changes, or no state at all.
    Require(services != nullptr, "the application services were used before being installed");
    Require(ownerThread.load() == std::this_thread::get_id(),
            "a thread without services of its own reached the application services of the "
            "thread that installed them; it must install its snapshot services first "
            "(CScopedThreadServices)");
    return *services;
}

void SetApplicationServices(CApplicationServices* services)
{
    ownerThread.store(std::this_thread::get_id());
    installedServices.store(services);
}

CScopedThreadServices::CScopedThreadServices(const CApplicationServices& services)
    : m_services(services),
      m_previous(std::exchange(threadServices, &m_services))
{}

CScopedThreadServices::~CScopedThreadServices()
{
    threadServices = m_previous;
}

CActiveDocumentServices& GetActiveDocumentServices()
{
    return GetApplicationServices().document;
}

CUserQuestionServices& GetUserQuestionServices()
{
    return GetApplicationServices().questions;
}

CSettingsServices& GetSettingsServices()
{
    return GetApplicationServices().settings;
}

CLibraryServices& GetLibraryServices()
{
    return GetApplicationServices().libraries;
}
