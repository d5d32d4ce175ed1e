// libFuzzer entry for the part-file reader. Build with the "fuzz" preset (clang) and run, for
// example: build/fuzz/fuzz/fuzz_partfile -max_len=65536 fuzz/corpus/partfile
#include "cuts/parts/registerparts.h"
#include "partfilefuzzing.h"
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
    ReadPartFileForFuzzing(
        std::string_view(reinterpret_cast<const char*>(data), size));  // NOLINT: bytes as text
    return 0;
}
