// The design view with a tracing picture: a photo of about 1 MB (a 2048 x 1536 JPEG) shown at
// 400 % under the 10,000 circles of the design view benchmark, at 1920 x 1080. A full render
// after a document change only lays down the picture as placed the last time; the goal is under
// 30 ms in a release build. A render after a zoom step places (scales) the picture anew, once.
// Runs on Qt's offscreen platform unless another is chosen.
#include "designviewbench.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace {

constexpr int kSelectEvery = 10;
constexpr double kMagnification = 400.0;

// A picture with the fine detail of a photo (gradients under noise), so that it compresses to
// about a megabyte.
QString WritePhoto(const QTemporaryDir& folder)
{
    QImage photo(2048, 1536, QImage::Format_RGB32);
    std::mt19937 noise(42);
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = static_cast<int>(noise() % 32);
            row[x] =
                qRgb((x / 8 + grain) % 256, (y / 6 + grain) % 256, ((x + y) / 14 + grain) % 256);
        }
    }
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    photo.save(path, "JPG", 80);
    return path;
}

struct CTracingFixture
{
    CTracingFixture() : view(kSelectEvery)
    {
        const QString path = WritePhoto(folder);
        std::printf("photo: %lld bytes\n",
                    static_cast<long long>(std::filesystem::file_size(path.toStdString())));
        view.view.GetTraceImage().Load(path);
        view.view.GetTraceImage().SetMagnification(kMagnification);
        view.view.Render();
    }
    QTemporaryDir folder;
    CViewFixture view;
};

void FullRenderWithTracing(benchmark::State& state)
{
    CTracingFixture fixture;
    for (auto _ : state) {
        fixture.view.view.Render();
        benchmark::DoNotOptimize(fixture.view.view.GetCachedPicture().constBits());
    }
}

void RenderAfterZoomStep(benchmark::State& state)
{
    CTracingFixture fixture;
    bool zoomIn = true;
    for (auto _ : state) {
        // Zoom renders once, the picture placed anew at the new magnification.
        fixture.view.view.Zoom(zoomIn);
        zoomIn = !zoomIn;
        benchmark::DoNotOptimize(fixture.view.view.GetCachedPicture().constBits());
    }
}

BENCHMARK(FullRenderWithTracing)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderAfterZoomStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
