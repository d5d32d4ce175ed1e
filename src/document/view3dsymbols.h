// The direction symbols of the 3D view: small green square pyramids set along the tool-path and
// rapid-move lines, each pointing the way the tool travels there.
//
// Contract:
// - Drawing units as in view3dcomputation.h. Symbols are placed every 1 / frequency drawing
//   units along a strip, measured from its first vertex and across segment ends; a strip
//   shorter than that spacing, or of one vertex, has none; segments shorter than 0.000001 add
//   neither length nor symbols; at most 1000 symbols go on one segment, and at most
//   kMaxDirectionSymbols on the lines of a whole part (past that they are too dense to be read,
//   and would take more memory than the lines).
// - The template pyramid's tip points along -z; a symbol is the template scaled by size / 5,
//   turned so that its tip follows the segment, and moved to its place. Frequency and size
//   below 1 count as 1.
// - All symbols of a set form one triangle strip: each symbol's eight template vertices, joined
//   to the next by repeated vertices (degenerate triangles), so the first symbol takes 10
//   vertices and every further one 11.
// - Plain functions on values; safe on any thread. The cancel token stops the placing at the
//   next segment or symbol, leaving what was placed so far.
#pragma once

#include "core/canceltoken.h"
#include "document/view3dcomputation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A rotation as a unit quaternion (x, y, z the axis part, w the scalar part).
struct CQuaternionF
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // v turned by the rotation.
    [[nodiscard]] std::array<float, 3> Rotate(const std::array<float, 3>& v) const;
};

// The rotation that turns from into to. Degenerate cases give a half turn, which the square
// symbol survives: about the other vector when one is (nearly) zero, and about from when the
// two point the same way (the answer is then false) or opposite ways.
[[nodiscard]] bool GetRotationBetween(CQuaternionF& q, const std::array<float, 3>& from,
                                      const std::array<float, 3>& to);

// Where one symbol sits and how it is turned.
struct CDirectionSymbolPlacement
{
    std::array<float, 3> position{};
    CQuaternionF rotation;
};

// The eight vertices of the symbol pyramid, tip at (0, 0, -0.04), base ±0.008 at z 0.04, all
// opaque green.
[[nodiscard]] std::array<C3DViewSymbolVertex, 8> MakeDirectionSymbolTemplate();

// The most symbols one set holds.
inline constexpr std::size_t kMaxDirectionSymbols = 200'000;

// Appends the placements of the symbols along one strip, while out holds fewer than
// kMaxDirectionSymbols.
void PlaceDirectionSymbols(std::vector<CDirectionSymbolPlacement>& out, int frequency,
                           std::span<const C3DViewLineVertex> strip, CCancelToken cancel = {});

// The symbols of every strip as one triangle strip.
[[nodiscard]] std::vector<C3DViewSymbolVertex>
Build3DViewDirectionSymbols(const C3DViewLineStrips& lines, int frequency, int size,
                            CCancelToken cancel = {});
