#include "core/applicationservices.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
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
    assert(services != nullptr && "application services used before they were installed");
    if (services == nullptr) std::abort();
    assert(ownerThread.load() == std::this_thread::get_id() &&
           "a worker thread reached the live services: install its snapshot services first");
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
