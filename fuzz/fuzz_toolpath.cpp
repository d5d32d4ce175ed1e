// libFuzzer entry for tool-path generation: each input is a part file whose cuts the tool-path
// job machines, cancelled after a second. Build with the "fuzz" preset (clang) and run, for
// example: build/fuzz/fuzz/fuzz_toolpath -max_len=65536 -timeout=20 fuzz/corpus/toolpath
#include "fuzzentry.h"
#include "toolpathfuzzing.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = PrepareFuzzInput(data, size);
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = std::filesystem::temp_directory_path() /
                                     ("mirvex-fuzz-toolpath-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    (void)RunToolPathJobForFuzzing(text, folder, std::chrono::seconds(1));
    return 0;
}
