#include "ui/base/gridoptions.h"

#include "geometry/matrix3dslow.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// The grid point wins over a reference when it is closer than 0.8 times the reference's
// distance; compared squared.
constexpr double kReferenceMargin = 0.8 * 0.8;

// The nearest multiple of step of value; an exact half goes toward zero.
double SnapCoordinate(double value, double divisions)
{
    const double scaled = std::fabs(value) * divisions;
    double whole = std::floor(scaled);
    if (scaled - whole > 0.5) whole += 1.0;
    const double snapped = whole / divisions;
    return value < 0.0 ? -snapped : snapped;
}

// Half away from zero, in 64 bits and then held to the int range, so that a point far outside the
// view never wraps around.
int RoundToPixel(double value)
{
    const double rounded = value < 0.0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
    if (std::isnan(rounded)) return 0;
    return static_cast<int>(std::clamp(rounded, double(INT32_MIN), double(INT32_MAX)));
}

}  // namespace

void CGridOptions::SetTransforms(std::shared_ptr<CMatrix3DSlow> modelToOrigin,
                                 std::shared_ptr<CMatrix3DSlow> originToModel,
                                 std::shared_ptr<CMatrix3DSlow> clientToModel,
                                 std::shared_ptr<CMatrix3DSlow> modelToClient)
{
    assert(!m_modelToOrigin);
    m_modelToOrigin = std::move(modelToOrigin);
    m_originToModel = std::move(originToModel);
    m_clientToModel = std::move(clientToModel);
    m_modelToClient = std::move(modelToClient);
}

CDPoint2D CGridOptions::SnapModelPoint(const CDPoint2D& point) const
{
    if (!IsSnapping()) return point;
    assert(m_modelToOrigin && m_originToModel);
    const double divisions = m_tickCount + 1.0;
    CDPoint2D snapped = point;
    m_modelToOrigin->TransformPoint(snapped);
    snapped = CDPoint2D(SnapCoordinate(snapped.x, divisions), SnapCoordinate(snapped.y, divisions));
    m_originToModel->TransformPoint(snapped);
    return snapped;
}

QPoint CGridOptions::Snap(QPoint point, const QPoint* reference) const
{
    if (!IsSnapping()) return point;
    assert(m_clientToModel && m_modelToClient);
    CDPoint2D model(point.x(), point.y());
    m_clientToModel->TransformPoint(model);
    CDPoint2D client = SnapModelPoint(model);
    m_modelToClient->TransformPoint(client);
    const QPoint grid(RoundToPixel(client.x), RoundToPixel(client.y));
    if (reference == nullptr) return grid;

    const auto squared = [](QPoint a, QPoint b) {
        const double dx = double(a.x()) - b.x();
        const double dy = double(a.y()) - b.y();
        return dx * dx + dy * dy;
    };
    return squared(point, *reference) * kReferenceMargin > squared(point, grid) ? grid : *reference;
}

int CGridOptions::GetSnapRange() const
{
    if (!IsSnapping()) return 0;
    assert(m_modelToClient);
    CDPoint2D origin(0.0, 0.0);
    CDPoint2D step(1.0 / (m_tickCount + 1.0), 0.0);
    m_modelToClient->TransformPoint(origin);
    m_modelToClient->TransformPoint(step);
    return static_cast<int>(std::fabs(step.x - origin.x) + 1.0);
}

void CGridOptions::ValidateTickCount()
{
    m_tickCount = std::clamp(m_tickCount, kMinTickCount, kMaxTickCount);
}
