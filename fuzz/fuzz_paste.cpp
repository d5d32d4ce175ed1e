// libFuzzer entry for pasting cuts from the clipboard (the import command, undo, redo, save and
// reopen). Build with the "fuzz" preset (clang) and run, for example:
// build/fuzz/fuzz/fuzz_paste -max_len=65536 fuzz/corpus/paste
#include "fuzzentry.h"
#include "pastefuzzing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PasteForFuzzing(PrepareFuzzInput(data, size));
    return 0;
}
