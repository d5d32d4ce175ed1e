#include "core/applicationservices.h"

#include <atomic>
#include <cassert>
#include <cstdlib>

namespace {
std::atomic<CApplicationServices*> installedServices{nullptr};
}

CApplicationServices& GetApplicationServices()
{
    CApplicationServices* const services = installedServices.load();
    assert(services != nullptr && "application services used before they were installed");
    if (services == nullptr) std::abort();
    return *services;
}

void SetApplicationServices(CApplicationServices* services)
{
    installedServices.store(services);
}
