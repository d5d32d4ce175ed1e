// Opening and saving a part document of many cuts: the document's writer (SaveToXml, which writes
// the file's text a cut at a time) and its reader (Open: parsing the text and LoadFromXml into a
// fresh document; OpenFile: the file opened as the program opens a document, OnOpenDocument,
// which reads it a chunk and a cut at a time), at 1,000, 10,000 and 100,000 cuts (a file of about
// 1.5 KB a cut). The goals in a release build: under 0.5 s for 10,000 cuts each, opening and
// saving 100,000 cuts together under 3 s, and a growth exponent of at most 1.1 from one size to
// the next (log10 of the ratio of the times).
//
// The allocator is told to keep the memory it is given back, so that what is measured is the
// work and not the system's first touch of fresh pages, which on some machines costs more than
// the work: by its own policy glibc maps every block above 32 MB fresh from the system and
// returns it when it is freed, so each save of the 146 MB text of 100,000 cuts would start on
// fresh pages while the 15 MB of 10,000 cuts are recycled. For the same reason each benchmark runs
// its work once untimed before the timed runs: 100,000 cuts are timed only a few times, and the
// first run would pay for the pages alone. --allocator_gives_back runs with glibc's policy
// instead, which is what a program saving once sees.
#include "core/xmlmarkup.h"
#include "cuts/circlecut.h"
#include "cuts/parts/registerparts.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"
#include "support/patterncuts.h"
#include "support/testservices.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <string_view>

namespace {

// A 100 x 100 inch part holding count circles in rows.
std::string MakePartFile(int count)
{
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    SetSquarePart(document, 100.0);
    for (int i = 0; i < count; ++i) {
        auto circle = std::make_unique<CCircleCut>();
        circle->SetCenter(CDPoint2D(-49.0 + (i % 100) * 0.98, -49.0 + (i / 100 % 100) * 0.98));
        circle->SetRadius(0.3);
        circle->SetName("Hole " + std::to_string(i));
        circle->AssignNewGUID();
        document.AddCut(CSharedPointerWContainer(std::move(circle)), -1);
    }
    std::string text;
    (void)document.SaveToXml(text);
    return text;
}

// Runs work once untimed, so that even a size timed only once (100,000 cuts) is timed in memory
// the process already has, as the smaller sizes are after their first of many runs.
template <class Work>
void WarmUp(const Work& work)
{
    benchmark::DoNotOptimize(work());
}

void Open(benchmark::State& state)
{
    const std::string text = MakePartFile(static_cast<int>(state.range(0)));
    const auto open = [&text] {
        CXmlMarkup markup;
        (void)markup.SetDocument(text);
        CMirvexDoc document;
        return document.LoadFromXml(markup);
    };
    WarmUp(open);
    for (auto _ : state)
        benchmark::DoNotOptimize(open());
    state.SetComplexityN(state.range(0));
}

void OpenFile(benchmark::State& state)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("bench_partfile_" + std::to_string(state.range(0)) + PART_FILE::PART_EXTENSION);
    {
        const std::string text = MakePartFile(static_cast<int>(state.range(0)));
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
            state.SkipWithError("the part file could not be written");
            if (file != nullptr) std::fclose(file);
            return;
        }
        std::fclose(file);
    }
    const auto open = [&path] {
        CMirvexDoc document;
        return document.OnOpenDocument(path);
    };
    WarmUp(open);
    for (auto _ : state)
        benchmark::DoNotOptimize(open());
    std::filesystem::remove(path);
    state.SetComplexityN(state.range(0));
}

void Save(benchmark::State& state)
{
    const std::string text = MakePartFile(static_cast<int>(state.range(0)));
    CXmlMarkup source;
    (void)source.SetDocument(text);
    CMirvexDoc document;
    (void)document.LoadFromXml(source);
    const auto save = [&document] {
        std::string saved;
        (void)document.SaveToXml(saved);
        return saved;
    };
    WarmUp(save);
    for (auto _ : state)
        benchmark::DoNotOptimize(save());
    state.SetComplexityN(state.range(0));
}

BENCHMARK(Open)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(OpenFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Takes --allocator_gives_back out of the arguments; true when it was there.
bool TakeGivesBackFlag(int& argc, char** argv)
{
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--allocator_gives_back")
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!TakeGivesBackFlag(argc, argv)) {
        // Every block comes from the heap, and the heap keeps what is freed.
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, -1);
    }
    SetApplicationServices(&TestApplicationServices());
    RegisterPartFileClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
