// libFuzzer entry for pasting cuts from the clipboard (the import command, undo, redo, save and
// reopen). Build with the "fuzz" preset (clang) and run, for example:
// build/fuzz/fuzz/fuzz_paste -max_len=65536 fuzz/corpus/paste
#include "cuts/parts/registerparts.h"
#include "pastefuzzing.h"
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
    PasteForFuzzing(
        std::string_view(reinterpret_cast<const char*>(data), size));  // NOLINT: bytes as text
    return 0;
}
