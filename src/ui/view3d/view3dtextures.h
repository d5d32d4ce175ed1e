// The pictures of the 3D view's five texture pairs ("Plain", "Metal", "Dark Wood", "Light Wood",
// "Plastic"): for each, the picture of the untouched stock top and the picture of the surfaces the
// cuts leave. They are drawn by the program (a fixed seed, so every run draws the same pictures),
// square, of the sides 256, 512, 350, 350 and 500 pixels.
#pragma once

#include "ui/view3d/view3drenderer.h"

#include <QImage>
#include <QSize>

#include <array>

// The pictures in the renderer's order: surface then cut picture of pair 0, then pair 1, ...
[[nodiscard]] std::array<QImage, C3DViewRenderer::TEXTURE_COUNT> Make3DViewTextures();

// The size of pair index's pictures (100 × 100 for an index that is no pair).
[[nodiscard]] QSize Get3DViewTextureSize(int index);
