// libFuzzer entry for the PostScript reader and the Illustrator interpretation. Build with the
// "fuzz" preset (clang) and run, for example:
// build/fuzz/fuzz/fuzz_postscript -max_len=16384 fuzz/corpus/postscript
#include "cuts/parts/registerparts.h"
#include "postscriptfuzzing.h"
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
    ImportPostScriptForFuzzing(
        std::string_view(reinterpret_cast<const char*>(data), size));  // NOLINT: bytes as text
    return 0;
}
