// libFuzzer entry for the part-file reader. Build with the "fuzz" preset (clang) and run, for
// example: build/fuzz/fuzz/fuzz_partfile -max_len=65536 fuzz/corpus/partfile
#include "fuzzentry.h"
#include "partfilefuzzing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadPartFileForFuzzing(PrepareFuzzInput(data, size));
    return 0;
}
