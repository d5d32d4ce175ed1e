#include "toolpath/movemeter.h"

bool CMoveMeter::Count(std::size_t moves)
{
    m_count += moves;
    if (m_count > m_limit) {
        StopAtLimit();
        return false;
    }
    if (m_allowance != nullptr && moves > 0) m_allowance->Made(moves, m_stop.GetToken());
    return true;
}

bool CMoveMeter::HasRoomFor(std::size_t moves)
{
    // Written so that a count that could overflow is no room either.
    if (moves <= GetLeft()) return true;
    StopAtLimit();
    return false;
}

void CMoveMeter::StopAtLimit()
{
    m_pastLimit = true;
    m_stop.Cancel();
}
