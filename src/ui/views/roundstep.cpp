#include "ui/views/roundstep.h"

long long RoundStepAtLeast(double minimum)
{
    // The mantissas of the round steps within one power of ten.
    constexpr long long kMantissas[] = {1, 2, 5};
    // Written so that NaN, like anything up to 1, gives 1.
    if (!(minimum > 1.0)) return 1;
    for (long long decade = 1; decade < kMaxRoundStep; decade *= 10)
        for (const long long mantissa : kMantissas)
            if (static_cast<double>(mantissa * decade) >= minimum) return mantissa * decade;
    return kMaxRoundStep;
}
