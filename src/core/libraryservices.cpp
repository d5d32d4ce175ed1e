#include "core/libraryservices.h"

#include <cassert>
#include <cmath>

namespace {

constexpr double kCoarseToleranceInches = 0.05;
constexpr double kFineToleranceInches = 0.01;
// The machine configuration keeps its curve approximation at or above this minimum and starts
// from the default. A damaged setting must not reach flattening, where zero divides and tiny or
// non-finite values give unbounded point counts: a value below the minimum counts as the minimum,
// a non-finite one as the default.
constexpr double kMinimumCurveApproximation = 0.0001;
constexpr double kDefaultCurveApproximation = 0.01;

}  // namespace

double CLibraryServices::GetTolerance(EToleranceKind kind, ELengthUnit units) const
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
