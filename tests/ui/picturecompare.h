// Comparing a drawn picture with a reference picture: the pixels that differ by more than a
// tolerance in some colour channel (a picture of another size differs everywhere).
#pragma once

#include <QImage>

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
