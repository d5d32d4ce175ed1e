#include "ui/taskdialog/expandoanimation.h"

#include <algorithm>
#include <cassert>

CExpandoAnimation::CExpandoAnimation(int from, int to, int fullHeight)
    : m_height(from),
      m_target(to),
      m_step(std::max(1, fullHeight / kTicksForFullHeight))
{
    assert(from >= 0 && to >= 0 && fullHeight >= 0 && "heights of the details area");
}

void CExpandoAnimation::Step()
{
    if (m_height < m_target)
        m_height = std::min(m_height + m_step, m_target);
    else
        m_height = std::max(m_height - m_step, m_target);
}
