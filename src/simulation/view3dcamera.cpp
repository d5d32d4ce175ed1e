#include "simulation/view3dcamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The depth range of the orthographic projection around the eye: far beyond any part.
constexpr float kNearDepth = -10000.0f;
constexpr float kFarDepth = 10000.0f;
// The eye's distance in front of the stock top.
constexpr float kEyeDistance = 5.0f;
// The smallest world scale drawn, so a part never collapses to a point.
constexpr float kMinWorldScale = 0.01f;
// The share of the viewport's half side the fitted part fills.
constexpr float kFitMargin = 0.98f;

float Radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

float ClampAngle(float degrees)
{
    return std::clamp(degrees, -C3DViewTransform::MAX_ANGLE, C3DViewTransform::MAX_ANGLE);
}

}  // namespace

void C3DViewTransform::Rotate(int dx, int dy)
{
    yaw = ClampAngle(yaw - static_cast<float>(dx / 2));
    pitch = ClampAngle(pitch - static_cast<float>(dy / 2));
}

void C3DViewTransform::Pan(int dx, int dy, int clientSize)
{
    const float size = static_cast<float>(std::max(clientSize, 1));
    panX += static_cast<float>(dx) * 2.0f / size / zoom;
    panY -= static_cast<float>(dy) * 2.0f / size / zoom;
}

void C3DViewTransform::ZoomByDrag(int dy)
{
    if (dy == 0) return;
    zoom = std::max(zoom * (dy > 0 ? 0.97f : 1.03f), MIN_ZOOM);
}

void C3DViewTransform::ZoomByWheel(int delta)
{
    if (delta == 0) return;
    zoom = std::max(zoom * (delta < 0 ? 0.97f : 1.03f), MIN_ZOOM);
}

CMatrix4F CMatrix4F::operator*(const CMatrix4F& right) const
{
    CMatrix4F product;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += At(row, k) * right.At(k, column);
            product.At(row, column) = sum;
        }
    return product;
}

std::array<float, 3> CMatrix4F::TransformPoint(const std::array<float, 3>& p) const
{
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row)
        out[row] = At(row, 0) * p[0] + At(row, 1) * p[1] + At(row, 2) * p[2] + At(row, 3);
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

CMatrix4F Get3DViewWorldMatrix(const C3DViewTransform& transform)
{
    // Left-handed rotations: a positive yaw turns +x toward -z (the eye), a positive pitch turns
    // +y toward +z.
    const float yaw = Radians(transform.yaw);
    const float pitch = Radians(transform.pitch);
    CMatrix4F yawMatrix;
    yawMatrix.At(0, 0) = std::cos(yaw);
    yawMatrix.At(0, 2) = std::sin(yaw);
    yawMatrix.At(2, 0) = -std::sin(yaw);
    yawMatrix.At(2, 2) = std::cos(yaw);
    CMatrix4F pitchMatrix;
    pitchMatrix.At(1, 1) = std::cos(pitch);
    pitchMatrix.At(1, 2) = -std::sin(pitch);
    pitchMatrix.At(2, 1) = std::sin(pitch);
    pitchMatrix.At(2, 2) = std::cos(pitch);
    CMatrix4F shift;
    shift.At(0, 3) = transform.panX;
    shift.At(1, 3) = transform.panY;
    float scale = transform.zoom * transform.fitScale;
    if (!(scale > kMinWorldScale)) scale = kMinWorldScale;
    CMatrix4F scaling;
    scaling.At(0, 0) = scaling.At(1, 1) = scaling.At(2, 2) = scale;
    return scaling * shift * yawMatrix * pitchMatrix;
}

CMatrix4F Get3DViewProjectionMatrix(int width, int height)
{
    const float w = static_cast<float>(std::max(width, 5));
    const float h = static_cast<float>(std::max(height, 5));
    // The eye at (0, 0, -kEyeDistance) looking along +z: eye depth = z + kEyeDistance, mapped
    // linearly from kNearDepth..kFarDepth onto -1..1.
    CMatrix4F projection;
    projection.At(0, 0) = 2.0f / w;
    projection.At(1, 1) = 2.0f / h;
    projection.At(2, 2) = 2.0f / (kFarDepth - kNearDepth);
    projection.At(2, 3) = (2.0f * (kEyeDistance - kNearDepth)) / (kFarDepth - kNearDepth) - 1.0f;
    return projection;
}

float Get3DViewFitScale(double partWidth, double partHeight, int width, int height)
{
    const double longer = std::max(partWidth, partHeight);
    if (!(longer > 0.0)) return 1.0f;
    // The corner of the part in drawing units is one pixel per unit on the screen.
    const double sizeX = std::max(std::abs(partWidth / longer), 0.001);
    const double sizeY = std::max(std::abs(partHeight / longer), 0.001);
    return static_cast<float>(std::min((width / 2) / sizeX, (height / 2) / sizeY) *
                              static_cast<double>(kFitMargin));
}
