// Comparing a drawn picture with a reference picture: the pixels that differ by more than a
// tolerance in some colour channel (a picture of another size differs everywhere); and how much
// of a cut's outline a picture shows in a colour.
#pragma once

#include "cuts/basecut.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "ui/base/qtcanvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

inline int CountDifferences(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size()) return std::max(a.width() * a.height(), b.width() * b.height());
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    return count;
}

// The share of the cut's outline pixels (drawn through the view's transform, after reflected)
// near which the picture shows colour: within 2 pixels, so that the gaps of a dotted pen count.
inline double OutlineCoverage(const QImage& picture, const CBaseCut& cut,
                              const CMatrix3DSlow& modelToClient, QRgb colour)
{
    QImage mask(picture.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        CQtCanvas canvas(painter);
        cut.Draw(&canvas, CCanvasPen{0xff000000U, 1.0f, ECanvasDash::Solid}, modelToClient,
                 CDAxisAlignedRect());
    }
    const auto shows = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p(x + dx, y + dy);
                if (picture.rect().contains(p) &&
                    (picture.pixel(p) & 0xffffffU) == (colour & 0xffffffU))
                    return true;
            }
        return false;
    };
    int outline = 0;
    int shown = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (qAlpha(mask.pixel(x, y)) != 0) {
                ++outline;
                if (shows(x, y)) ++shown;
            }
    return outline == 0 ? 0.0 : double(shown) / outline;
}

// The colour channel that stands out in a handle's picture (green anchors and primary handles,
// blue secondary handles, red selected ones).
enum class EHandleColour
{
    Red,
    Green,
    Blue,
};

// Whether the picture shows a handle of that colour within 2 pixels of at: a pixel whose channel
// stands out by more than 60 over the other two.
inline bool ShowsHandleAt(const QImage& picture, QPoint at, EHandleColour colour)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!picture.rect().contains(p)) continue;
            const QRgb pixel = picture.pixel(p);
            const int channels[] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
            const int own = static_cast<int>(colour);
            if (channels[own] > channels[(own + 1) % 3] + 60 &&
                channels[own] > channels[(own + 2) % 3] + 60)
                return true;
        }
    return false;
}
