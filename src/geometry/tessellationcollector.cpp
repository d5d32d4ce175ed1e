#include "geometry/tessellationcollector.h"

#include <GL/glu.h>
#include <array>
#include <cassert>
#include <deque>

// What one tessellation collects: the primitive being drawn, the points the tessellator made where
// edges cross (a deque, so that their addresses stay put while more are made), the vertices of the
// triangle being built and whether an error was reported.
struct CTessellationCollector::CState
{
    explicit CState(std::vector<CDPoint2DArray>& out) : output(out) {}

    std::vector<CDPoint2DArray>& output;
    GLUtesselator* tessellator = nullptr;
    GLenum kind = 0;
    std::deque<CDPoint2D> collected;
    CDPoint2DArray triangle;
    bool failed = false;
};

namespace {

// GLU declares its callbacks as taking no arguments; each is given by its real type and cast at
// registration, as the library's interface requires.
using CCallback = void (*)();

template <class TFunction>
CCallback AsCallback(TFunction function)
{
    return reinterpret_cast<CCallback>(function);  // NOLINT: GLU's callback interface
}

}  // namespace

CTessellationCollector::CTessellationCollector(std::vector<CDPoint2DArray>& output)
    : m_state(std::make_unique<CState>(output))
{
    output.clear();
    output.reserve(100);
    m_state->tessellator = gluNewTess();
    if (m_state->tessellator == nullptr) return;
    GLUtesselator* const tess = m_state->tessellator;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, AsCallback(&Begin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, AsCallback(&Vertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, AsCallback(&Combine));
    // With an edge-flag callback the tessellator gives separate triangles only (no fans or
    // strips), which is what the output holds.
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, AsCallback(&EdgeFlag));
    gluTessCallback(tess, GLU_TESS_END_DATA, AsCallback(&End));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, AsCallback(&Error));
    // Every contour lies in the plane z = 0, seen from above: triangles come counter-clockwise.
    gluTessNormal(tess, 0.0, 0.0, 1.0);
}

CTessellationCollector::~CTessellationCollector()
{
    if (m_state->tessellator != nullptr) gluDeleteTess(m_state->tessellator);
}

bool CTessellationCollector::Tessellate(const std::vector<CDPoint2DArray>& contours,
                                        EWindingRule rule)
{
    CState& state = *m_state;
    if (state.tessellator == nullptr) return false;
    for (const CDPoint2DArray& contour : contours)
        for (const CDPoint2D& point : contour)
            if (!point.IsFinite()) return false;

    const std::size_t before = state.output.size();
    state.failed = false;
    gluTessProperty(state.tessellator, GLU_TESS_WINDING_RULE,
                    rule == EWindingRule::Odd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    // GLU reads the coordinates through the pointers handed to it until the polygon ends, and
    // hands the same pointers back as vertex data; the copies live in this block until then.
    std::vector<std::array<GLdouble, 3>> coordinates;
    std::size_t total = 0;
    for (const CDPoint2DArray& contour : contours)
        total += contour.size();
    coordinates.reserve(total);
    std::vector<CDPoint2D> points;
    points.reserve(total);

    gluTessBeginPolygon(state.tessellator, &state);
    for (const CDPoint2DArray& contour : contours) {
        std::size_t count = contour.size();
        // A repeated first point would make a zero-length edge.
        if (count > 1 && contour[count - 1] == contour[0]) --count;
        if (count < 3) continue;
        gluTessBeginContour(state.tessellator);
        for (std::size_t i = 0; i < count; ++i) {
            points.push_back(contour[i]);
            coordinates.push_back({contour[i].GetX(), contour[i].GetY(), 0.0});
            gluTessVertex(state.tessellator, coordinates.back().data(), &points.back());
        }
        gluTessEndContour(state.tessellator);
    }
    gluTessEndPolygon(state.tessellator);

    if (state.failed) {
        state.output.resize(before);
        return false;
    }
    return true;
}

bool CTessellationCollector::Tessellate(const CDPolygonWithHoles& polygon)
{
    std::vector<CDPoint2DArray> contours;
    contours.reserve(polygon.GetSequences().size());
    for (const CDPointSequence& sequence : polygon.GetSequences())
        contours.push_back(sequence.GetPoints());
    return Tessellate(contours, EWindingRule::Odd);
}

void CTessellationCollector::Begin(unsigned kind, void* data)
{
    auto& state = *static_cast<CState*>(data);
    state.kind = kind;
    state.triangle.clear();
    // The edge-flag callback leaves separate triangles as the only primitive.
    assert(kind == GL_TRIANGLES && "the tessellator gives separate triangles");
}

void CTessellationCollector::Vertex(void* vertex, void* data)
{
    auto& state = *static_cast<CState*>(data);
    state.triangle.push_back(*static_cast<const CDPoint2D*>(vertex));
    if (state.triangle.size() < 3) return;
    state.output.push_back(state.triangle);
    state.triangle.clear();
}

void CTessellationCollector::Combine(const double coordinates[3], void* /*vertices*/[4],
                                     const float /*weights*/[4], void** out, void* data)
{
    auto& state = *static_cast<CState*>(data);
    state.collected.emplace_back(coordinates[0], coordinates[1]);
    *out = &state.collected.back();
}

void CTessellationCollector::EdgeFlag(unsigned char /*flag*/, void* /*data*/) {}

void CTessellationCollector::End(void* data)
{
    auto& state = *static_cast<CState*>(data);
    assert(state.triangle.empty() && "a triangle left open");
    state.triangle.clear();
}

void CTessellationCollector::Error(unsigned /*code*/, void* data)
{
    static_cast<CState*>(data)->failed = true;
}
