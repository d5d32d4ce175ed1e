#include "toolpath/toolpathgroup.h"

void CToolPathPointsArray::GetFirstMoveKinds(int& found, int& kind, int& style) const
{
    found = 0;
    kind = 0;
    style = 0;
    for (const CToolPathPoint& point : *this) {
        int k = 0;
        int s = 0;
        point.GetMoveKind(k, s);
        if (k != 0 && s != 0 && kind == 0 && style == 0) {
            kind = k;
            style = s;
            found = 1;
            return;
        }
        if (kind == 0) kind = k;
        if (style == 0) style = s;
        if (kind != 0 && style != 0) return;
    }
}
