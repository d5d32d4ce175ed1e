#include "core/applicationservices.h"

#include "core/units.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace {

std::atomic<CApplicationServices*> installedServices{nullptr};
// The thread that installed the services: the only one that may reach them without services of
// its own.
std::atomic<std::thread::id> ownerThread{};
thread_local CApplicationServices* threadServices = nullptr;

constexpr double kCoarseToleranceInches = 0.05;
constexpr double kFineToleranceInches = 0.01;
// The machine configuration keeps its curve approximation at or above this minimum and starts
// from the default. A damaged setting must not reach flattening, where zero divides and tiny or
// non-finite values give unbounded point counts: a value below the minimum counts as the minimum,
// a non-finite one as the default.
constexpr double kMinimumCurveApproximation = 0.0001;
constexpr double kDefaultCurveApproximation = 0.01;

// A programming error that must stop the program in every build: going on would read another
// thread's state while it changes, or no state at all.
[[noreturn]] void FailHard(const char* reason)
{
    std::fputs("Mirvex: programming error: ", stderr);
    std::fputs(reason, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace

double CApplicationServices::GetTolerance(EToleranceKind kind, ELengthUnit units) const
{
    switch (kind) {
    case EToleranceKind::Fine:
        return CUnits::ConvertLength(kFineToleranceInches, ELengthUnit::Inches, units);
    case EToleranceKind::Machine: {
        double approximation = GetCurveApproximation();
        if (!std::isfinite(approximation))
            approximation = kDefaultCurveApproximation;
        else if (approximation < kMinimumCurveApproximation)
            approximation = kMinimumCurveApproximation;
        ELengthUnit machineUnits = GetCurveApproximationUnits();
        if (!IsKnownFileCode(machineUnits)) machineUnits = ELengthUnit::Inches;
        return CUnits::ConvertLength(approximation, machineUnits, units);
    }
    default:
        assert(kind == EToleranceKind::Coarse && "unknown tolerance kind");
        return CUnits::ConvertLength(kCoarseToleranceInches, ELengthUnit::Inches, units);
    }
}

CApplicationServices& GetApplicationServices()
{
    if (threadServices != nullptr) return *threadServices;
    CApplicationServices* const services = installedServices.load();
    if (services == nullptr) FailHard("the application services were used before being installed");
    if (ownerThread.load() != std::this_thread::get_id())
        FailHard("a thread without services of its own reached the application services of the "
                 "thread that installed them; it must install its snapshot services first "
                 "(CScopedThreadServices)");
    return *services;
}

void SetApplicationServices(CApplicationServices* services)
{
    ownerThread.store(std::this_thread::get_id());
    installedServices.store(services);
}

CScopedThreadServices::CScopedThreadServices(CApplicationServices& services)
    : m_previous(std::exchange(threadServices, &services))
{}

CScopedThreadServices::~CScopedThreadServices()
{
    threadServices = m_previous;
}
