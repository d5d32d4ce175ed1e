// Opening and saving a part document of many cuts: the document's writer (SaveToXml and the text
// of the file) and its reader (parsing the text and LoadFromXml into a fresh document). The goal
// is under 0.5 s for 10,000 cuts each in a release build, growing linearly: compare the 10,000
// and 100,000 cut runs.
#include "core/xmlmarkup.h"
#include "cuts/circlecut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/parts/simplepart.h"
#include "cuts/registercuts.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "geometry/registergeometry.h"
#include "support/testservices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A 100 x 100 inch part holding count circles in rows.
std::string MakePartFile(int count)
{
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    auto part = std::make_unique<CRectangularPart>();
    CRectangularPart::CConfig config;
    config.Width = 100.0;
    config.Height = 100.0;
    (void)part->ApplyConfig(config);
    document.SetPart(std::move(part));
    for (int i = 0; i < count; ++i) {
        auto circle = std::make_unique<CCircleCut>();
        circle->SetCenter(CDPoint2D(-49.0 + (i % 100) * 0.98, -49.0 + (i / 100 % 100) * 0.98));
        circle->SetRadius(0.3);
        circle->SetName("Hole " + std::to_string(i));
        circle->AssignNewGUID();
        document.AddCut(CSharedPointerWContainer(std::move(circle)), -1);
    }
    CXmlMarkup markup;
    (void)document.SaveToXml(markup);
    return markup.GetDocument();
}

void Open(benchmark::State& state)
{
    const std::string text = MakePartFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CXmlMarkup markup;
        (void)markup.SetDocument(text);
        CMirvexDoc document;
        benchmark::DoNotOptimize(document.LoadFromXml(markup));
    }
    state.SetComplexityN(state.range(0));
}

void Save(benchmark::State& state)
{
    const std::string text = MakePartFile(static_cast<int>(state.range(0)));
    CXmlMarkup source;
    (void)source.SetDocument(text);
    CMirvexDoc document;
    (void)document.LoadFromXml(source);
    for (auto _ : state) {
        CXmlMarkup markup;
        (void)document.SaveToXml(markup);
        benchmark::DoNotOptimize(markup.GetDocument());
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(Open)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv)
{
    SetApplicationServices(&TestServices());
    RegisterGeometryClasses();
    RegisterCutClasses();
    RegisterPartClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
