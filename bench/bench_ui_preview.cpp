// The photo-realistic picture of a 10 × 10 × 1 in pocketed part (the 3D view's fixture at High
// quality, its fine mesh) at 640 × 480: writing the RIB and POV-Ray scenes, running POV-Ray and
// reading its picture back in blocks. Goal: under 20 s. Needs povray on the path.
#include "support/view3dfixture.h"
#include "ui/preview/photorenderjob.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <future>

namespace {

// Starts one render job per iteration and waits for its end callback, so the measured time runs
// from the job's construction to its destruction.
void Render640x480(benchmark::State& state)
{
    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("povray"));
    if (renderer.isEmpty()) {
        // Returning before the loop is allowed only because the state has been marked as skipped
        // first.
        state.SkipWithError("povray is not installed");
        return;
    }
    CScopedTestServices services;
    AddView3DFixtureTool(*services);
    C3DViewComputation computation(MakeView3DFixtureInput(10, 10, 2));
    computation.CutStock();
    // Cut and meshed once, ahead of the loop, so that this work stays out of the measured time;
    // the jobs share the mesh read-only.
    const auto mesh = std::make_shared<const CStockMesh>(computation.BuildMesh(2, false).mesh);
    const QTemporaryDir folder;
    for (auto _ : state) {
        CPhotoRenderJob::CSetup setup;
        setup.scene.width = 640;
        setup.scene.height = 480;
        setup.scene.camera.yaw = 20.0f;
        setup.scene.camera.pitch = -30.0f;
        setup.mesh = mesh;
        setup.ribFile =
            std::filesystem::path(folder.filePath(QStringLiteral("test.rib")).toStdString());
        setup.renderer = renderer;
        // A promise can be fulfilled only once, so each iteration needs its own. It and the block
        // count are declared before the job because the callbacks hold references to them and
        // locals are destroyed in reverse order.
        std::promise<QString> ended;
        std::size_t blocks = 0;
        const CPhotoRenderJob job(
            std::move(setup), [&blocks](CRenderData) { ++blocks; },
            [&ended](CPhotoRenderJob::COutcome outcome) {
                ended.set_value(std::move(outcome.message));
            });
        // This thread blocks here without running an event loop until the end callback delivers
        // its message; an empty message means success.
        if (const QString message = ended.get_future().get(); !message.isEmpty()) {
            state.SkipWithError(message.toStdString().c_str());
            break;
        }
        state.counters["Blocks"] = static_cast<double>(blocks);
    }
    state.counters["Triangles"] = static_cast<double>(mesh->GetTriangleCount());
}

}  // namespace

// Wall-clock time counts because this thread mostly waits, which its CPU time would not show.
BENCHMARK(Render640x480)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    SetApplicationServices(&TestApplicationServices());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetApplicationServices(nullptr);
    return 0;
}
