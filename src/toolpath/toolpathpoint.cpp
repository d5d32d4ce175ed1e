#include "toolpath/toolpathpoint.h"

void CToolPathPoint::GetMoveKind(int& kind, int& style) const
{
    kind = flags & MOVE_KIND_MASK;
    style = 0;
    if ((flags & STYLE_SLOT) != 0) style = 2;
    if ((flags & STYLE_EDGE) != 0) style = 1;
    if ((flags & STYLE_SCRATCH) != 0) style = 3;
}
