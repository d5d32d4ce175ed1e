/*
 * Paints square pictures pixel by pixel from a base colour, a pattern's shading and seeded noise.
 * Make3DViewTextures walks the looks table, takes each pair's side from the table beside it and
 * has Draw paint the surface and the cut picture into neighbouring slots. No state is kept between
 * calls, and Get3DViewTextureSize answers from the side table without painting.
 */
#include "ui/view3d/view3dtextures.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Indexed by pair like kLooks, so the two tables must keep the same order.
constexpr std::array<int, C3DViewRenderer::TEXTURE_PAIRS> kSides = {256, 512, 350, 350, 500};
constexpr int kNoPairSide = 100;

// How a pair's pictures are drawn.
enum class EPattern
{
    Plain,
    Brushed,
    Wood,
    Flat,
};

struct CPairLook
{
    EPattern pattern;
    QColor surface;
    QColor cut;
};

const std::array<CPairLook, C3DViewRenderer::TEXTURE_PAIRS> kLooks = {{
    {EPattern::Plain, QColor(225, 225, 220), QColor(200, 200, 195)},
    {EPattern::Brushed, QColor(190, 195, 200), QColor(215, 218, 222)},
    // The dark wood's two pictures are the same.
    {EPattern::Wood, QColor(107, 62, 31), QColor(107, 62, 31)},
    {EPattern::Wood, QColor(222, 184, 135), QColor(235, 205, 160)},
    {EPattern::Flat, QColor(40, 90, 170), QColor(70, 120, 200)},
}};

int Clamp(double value)
{
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

QImage Draw(const CPairLook& look, const QColor& base, int side, unsigned seed)
{
    QImage picture(side, side, QImage::Format_RGB32);
    std::minstd_rand random(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    // A wood's rings and a metal's brush strokes run along x, shifted by a slow wave.
    std::vector<double> streak(static_cast<std::size_t>(side));
    // Filled for every pattern though only Brushed reads it; these draws move the generator on, so
    // skipping them would change the noise of the other pictures.
    for (double& value : streak)
        value = noise(random);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < side; ++x) {
            double shade = 0.0;
            switch (look.pattern) {
            case EPattern::Plain:
                shade = 6.0 * noise(random);
                break;
            case EPattern::Brushed:
                shade = 18.0 * streak[static_cast<std::size_t>(y)] + 5.0 * noise(random);
                break;
            case EPattern::Wood: {
                // The sine makes two full waves across the width, so the rings meet at the left
                // and right edges.
                const double wave = y + 6.0 * std::sin(x * 6.2831853 / side * 2.0);
                const double ring = std::sin(wave * 6.2831853 / 23.0);
                // Squaring halves the period from 23 rows to 11.5 and gives 0 to 1, so the ring's
                // part runs from -11 (at x 0, y 0) to 11.
                shade = 22.0 * ring * ring - 11.0 + 4.0 * noise(random);
                break;
            }
            case EPattern::Flat:
                shade = 2.0 * noise(random);
                break;
            }
            line[x] = qRgb(Clamp(base.red() + shade), Clamp(base.green() + shade),
                           Clamp(base.blue() + shade));
        }
    }
    return picture;
}

}  // namespace

std::array<QImage, C3DViewRenderer::TEXTURE_COUNT> Make3DViewTextures()
{
    std::array<QImage, C3DViewRenderer::TEXTURE_COUNT> pictures;
    for (std::size_t pair = 0; pair < kLooks.size(); ++pair) {
        const CPairLook& look = kLooks[pair];
        const int side = kSides[pair];
        const auto seed = static_cast<unsigned>(pair + 1);
        pictures[2 * pair] = Draw(look, look.surface, side, seed);
        // Equal colours reuse the surface picture, as in pair 2; otherwise the shifted seed (1 and
        // 101 for pair 0) gives the cut picture its own noise.
        pictures[2 * pair + 1] =
            look.surface == look.cut ? pictures[2 * pair] : Draw(look, look.cut, side, seed + 100);
    }
    return pictures;
}

QSize Get3DViewTextureSize(int index)
{
    if (index < 0 || index >= C3DViewRenderer::TEXTURE_PAIRS) return {kNoPairSide, kNoPairSide};
    const int side = kSides[static_cast<std::size_t>(index)];
    return {side, side};
}
