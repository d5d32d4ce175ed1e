/*
 * Keeps one running count of a cut's moves and held bytes, and stops the cut when that count
 * passes its limit. CHeldMemory turns each new size into a growth or a release on its count.
 * Growth of either kind ends in Grew, which raises the peak, then either cancels the token or
 * reports to the allowance.
 */
#include "toolpath/movemeter.h"

#include <algorithm>

bool CHeldMemory::Set(std::size_t bytes)
{
    const std::size_t before = m_bytes;
    m_bytes = bytes;
    if (m_count == nullptr || bytes == before) return true;
    if (bytes < before) {
        m_count->ReleaseMemory(before - bytes);
        return true;
    }
    return m_count->HoldMemory(bytes - before);
}

std::size_t GetRoomBeyondRuns(const CToolPathGroup& group)
{
    std::size_t bytes = 0;
    for (const CToolPathSequenceArray* runs :
         {&group.roughingToolRuns, &group.regularRuns, &group.finalRuns}) {
        bytes += (runs->capacity() - runs->size()) * sizeof(CToolPathSequence);
        for (const CToolPathSequence& run : *runs)
            bytes += (run.points.capacity() - run.points.size()) * sizeof(CToolPathPoint);
    }
    return bytes;
}

bool CMoveMeter::Count(std::size_t moves)
{
    m_moves += moves;
    return Grew();
}

bool CMoveMeter::HoldMemory(std::size_t bytes)
{
    m_heldBytes += bytes;
    return Grew();
}

void CMoveMeter::ReleaseMemory(std::size_t bytes)
{
    m_heldBytes -= std::min(bytes, m_heldBytes);
}

bool CMoveMeter::HasRoomFor(std::size_t moves)
{
    // Written so that a count that could overflow is no room either.
    if (moves <= GetLeft()) return true;
    StopAtLimit();
    return false;
}

bool CMoveMeter::Grew()
{
    const std::size_t count = GetCount();
    // Releases leave the peak alone, so regrowth below it is not reported again: after a peak of
    // 100, falling to 60 and growing to 90 reports nothing, while growing on to 130 reports 30.
    const std::size_t more = count > m_peak ? count - m_peak : 0;
    m_peak += more;
    if (count > m_limit) {
        StopAtLimit();
        return false;
    }
    if (m_allowance != nullptr && more > 0) m_allowance->Made(more, m_stop.GetToken());
    return true;
}

void CMoveMeter::StopAtLimit()
{
    m_pastLimit = true;
    m_stop.Cancel();
}
