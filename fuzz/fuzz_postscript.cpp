// libFuzzer entry for the PostScript reader and the Illustrator interpretation. Build with the
// "fuzz" preset (clang) and run, for example:
// build/fuzz/fuzz/fuzz_postscript -max_len=16384 fuzz/corpus/postscript
#include "fuzzentry.h"
#include "postscriptfuzzing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ImportPostScriptForFuzzing(PrepareFuzzInput(data, size));
    return 0;
}
