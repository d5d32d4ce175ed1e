/*
 * Turns line strips into one triangle strip of small pyramids set at a given spacing along the
 * lines. Build3DViewDirectionSymbols first gathers a position and rotation for each symbol from
 * the strips, then makes the vertices by scaling, turning and moving one shared template.
 * PlaceDirectionSymbols walks a strip segment by segment and takes one rotation per segment from
 * GetRotationBetween. Nothing is kept between calls: the placement list carries the running total
 * from strip to strip, so kMaxDirectionSymbols bounds the whole set.
 */
#include "document/view3dsymbols.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this squared length a vector has no direction, and below this length a segment is
// skipped.
constexpr float kTinySquared = 0.000001f;
constexpr float kTinySegment = 0.000001f;
// Cosines below this count as opposite directions.
constexpr float kOpposite = -0.999999f;
constexpr int kMaxSymbolsPerSegment = 1000;
// The template's size is divided by this, so that the default size 3 draws it at 3/5.
constexpr float kSizeDivisor = 5.0f;
constexpr std::uint32_t kSymbolColour = 0xFF00FF00;

using CVector = std::array<float, 3>;

float Dot(const CVector& a, const CVector& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

CVector Cross(const CVector& a, const CVector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

CVector Normalised(const CVector& v)
{
    const float length = std::sqrt(Dot(v, v));
    return length > 0.0f ? CVector{v[0] / length, v[1] / length, v[2] / length} : v;
}

// The scalar part is the cosine of half the angle, 0 for 180 degrees. The axis may have any
// length, as Rotate normalises; a zero axis leaves vectors unchanged.
CQuaternionF HalfTurnAbout(const CVector& axis)
{
    return {axis[0], axis[1], axis[2], 0.0f};
}

}  // namespace

std::array<float, 3> CQuaternionF::Rotate(const std::array<float, 3>& v) const
{
    // v' = v + 2 w (u × v) + 2 u × (u × v) for the unit quaternion (u, w).
    const float norm = std::sqrt(x * x + y * y + z * z + w * w);
    if (norm == 0.0f) return v;
    const CVector u{x / norm, y / norm, z / norm};
    const float s = w / norm;
    const CVector t = Cross(u, v);
    const CVector tt = Cross(u, t);
    return {v[0] + 2.0f * (s * t[0] + tt[0]), v[1] + 2.0f * (s * t[1] + tt[1]),
            v[2] + 2.0f * (s * t[2] + tt[2])};
}

bool GetRotationBetween(CQuaternionF& q, const std::array<float, 3>& from,
                        const std::array<float, 3>& to)
{
    // The limit is on the squared length, so it means a length below 0.001. A segment between
    // kTinySegment and that length still gets symbols, but with this half turn.
    if (Dot(from, from) < kTinySquared) {
        q = HalfTurnAbout(to);
        return false;
    }
    if (Dot(to, to) < kTinySquared) {
        q = HalfTurnAbout(from);
        return false;
    }
    const CVector a = Normalised(from);
    const CVector b = Normalised(to);
    const float c = Dot(a, b);
    if (c >= 1.0f) {
        q = HalfTurnAbout(a);
        return false;
    }
    // Tested before the general formula, whose cross product and divisor w both shrink to zero as
    // the directions become opposite.
    if (c < kOpposite) {
        q = HalfTurnAbout({-a[0], -a[1], -a[2]});
        return true;
    }
    // This is twice the cosine of half the angle. Dividing the cross product by it leaves the sine
    // of the half angle: at a right angle c is 0, w is 1.414, and both the axis length and the
    // scalar part become 0.707.
    const float w = std::sqrt((1.0f + c) * 2.0f);
    const CVector axis = Cross(a, b);
    q = {axis[0] / w, axis[1] / w, axis[2] / w, w / 2.0f};
    const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    q = {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
    return true;
}

// The vertex order matters: the strip yields tip-a-b, a-b-c, b-c-tip, c-tip-d, tip-d-a and d-a-c,
// which are four sides and two halves of the base split along a-c.
std::array<C3DViewSymbolVertex, 8> MakeDirectionSymbolTemplate()
{
    const auto corner = [](float x, float y, float z) {
        const CVector n = Normalised({x, y, z});
        return C3DViewSymbolVertex{x, y, z, n[0], n[1], n[2], kSymbolColour};
    };
    const C3DViewSymbolVertex tip{0.0f, 0.0f, -0.04f, 0.0f, 0.0f, -1.0f, kSymbolColour};
    const C3DViewSymbolVertex a = corner(0.008f, -0.008f, 0.04f);
    const C3DViewSymbolVertex b = corner(-0.008f, -0.008f, 0.04f);
    const C3DViewSymbolVertex c = corner(-0.008f, 0.008f, 0.04f);
    const C3DViewSymbolVertex d = corner(0.008f, 0.008f, 0.04f);
    // As one triangle strip: the four sides, then the base.
    return {tip, a, b, c, tip, d, a, c};
}

void PlaceDirectionSymbols(std::vector<CDirectionSymbolPlacement>& out, int frequency,
                           std::span<const C3DViewLineVertex> strip, CCancelToken cancel)
{
    if (strip.size() < 2) return;
    const float spacing = 1.0f / static_cast<float>(std::max(frequency, 1));
    float travelled = 0.0f;
    float last = 0.0f;
    for (std::size_t i = 0;
         i + 1 < strip.size() && out.size() < kMaxDirectionSymbols && !cancel.IsCancelled(); ++i) {
        const C3DViewLineVertex& p = strip[i];
        const CVector d{strip[i + 1].x - p.x, strip[i + 1].y - p.y, strip[i + 1].z - p.z};
        const float length = std::sqrt(Dot(d, d));
        if (length < kTinySegment) continue;
        CQuaternionF rotation;
        static_cast<void>(GetRotationBetween(rotation, d, {0.0f, 0.0f, 1.0f}));
        // Distance already covered since the last symbol, taken before the inner loop moves last.
        // With spacing 0.2 and segments of 0.3 and 0.25, the first symbol sits at 0.2; the second
        // segment starts 0.1 behind, so t is (0.2 - 0.1) / 0.25 = 0.4, which is 0.4 along the
        // strip.
        const float behind = travelled - last;
        for (int j = 1; j <= kMaxSymbolsPerSegment && last + spacing < travelled + length &&
                        out.size() < kMaxDirectionSymbols && !cancel.IsCancelled();
             ++j) {
            const float t =
                std::clamp((static_cast<float>(j) * spacing - behind) / length, 0.0f, 1.0f);
            out.push_back({{p.x + t * d[0], p.y + t * d[1], p.z + t * d[2]}, rotation});
            last += spacing;
        }
        travelled += length;
    }
}

std::vector<C3DViewSymbolVertex> Build3DViewDirectionSymbols(const C3DViewLineStrips& lines,
                                                             int frequency, int size,
                                                             CCancelToken cancel)
{
    std::vector<CDirectionSymbolPlacement> placements;
    for (const std::vector<C3DViewLineVertex>& strip : lines.strips)
        PlaceDirectionSymbols(placements, frequency, strip, cancel);
    // Size 3 gives 0.6, so the pyramid's length of 0.08 becomes 0.048.
    const float scale = static_cast<float>(std::max(size, 1)) / kSizeDivisor;
    const std::array<C3DViewSymbolVertex, 8> shape = MakeDirectionSymbolTemplate();
    std::vector<C3DViewSymbolVertex> out;
    out.reserve(placements.size() * 11);
    std::array<C3DViewSymbolVertex, 8> work{};
    for (const CDirectionSymbolPlacement& placement : placements) {
        for (std::size_t k = 0; k < shape.size(); ++k) {
            const C3DViewSymbolVertex& v = shape[k];
            const CVector p = placement.rotation.Rotate({v.x * scale, v.y * scale, v.z * scale});
            // Normals are turned only; scaling or moving them would spoil their unit length.
            const CVector n = placement.rotation.Rotate({v.nx, v.ny, v.nz});
            work[k] = {p[0] + placement.position[0],
                       p[1] + placement.position[1],
                       p[2] + placement.position[2],
                       n[0],
                       n[1],
                       n[2],
                       v.colour};
        }
        // Together with the two extra copies of the previous symbol's last vertex, this makes
        // every joining triangle repeat a vertex, so nothing is drawn between symbols.
        if (!out.empty()) out.push_back(work[0]);
        out.insert(out.end(), work.begin(), work.end());
        out.push_back(work[7]);
        out.push_back(work[7]);
    }
    return out;
}
