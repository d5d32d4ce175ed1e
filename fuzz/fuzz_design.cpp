// libFuzzer entry for the design-file reader (import and paste). Build with the "fuzz" preset
// (clang) and run, for example: build/fuzz/fuzz/fuzz_design -max_len=65536 fuzz/corpus/design
#include "cuts/parts/registerparts.h"
#include "designfuzzing.h"
#include "support/testservices.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        SetApplicationServices(&TestApplicationServices());
        RegisterPartFileClasses();
        return true;
    }();
    (void)initialised;
    ResetTestServices();
    ReadDesignForFuzzing(
        std::string_view(reinterpret_cast<const char*>(data), size));  // NOLINT: bytes as text
    return 0;
}
