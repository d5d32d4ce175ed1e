// libFuzzer entry for the design-file reader (import and paste). Build with the "fuzz" preset
// (clang) and run, for example: build/fuzz/fuzz/fuzz_design -max_len=65536 fuzz/corpus/design
#include "designfuzzing.h"
#include "fuzzentry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadDesignForFuzzing(PrepareFuzzInput(data, size));
    return 0;
}
