/*
 * Counts the moves that shapes hold, under one mutex, and blocks a thread whose shape must wait.
 * Start enters the shape in an ordered set and Made adds to its count; Release and Stop alter the
 * state that the waiters in Made test, then wake them to test it again.
 */
#include "document/heldmoves.h"

#include "core/heappolicy.h"
#include "core/programmingerror.h"

#include <utility>

CHeldMoves::CHeldMoves(std::size_t shapeCount, std::size_t allowance, CWaiting waiting)
    : m_allowance(allowance),
      m_waiting(std::move(waiting)),
      m_moves(shapeCount, 0)
{}

void CHeldMoves::Start(std::size_t shape)
{
    Require(shape < m_moves.size(), "a shape started that the generation does not hold");
    const std::lock_guard lock(m_lock);
    m_held.insert(shape);
}

void CHeldMoves::Made(std::size_t shape, std::size_t moves, CCancelToken cancel)
{
    std::unique_lock lock(m_lock);
    m_moves[shape] += moves;
    m_total += moves;
    // With an allowance of 100 and shapes 2 and 5 held, a total of 120 makes shape 5 wait while
    // shape 2 goes on.
    const auto mayGoOn = [&] {
        return m_total <= m_allowance || m_stopped || m_held.empty() || *m_held.begin() == shape;
    };
    if (mayGoOn()) return;
    if (m_waiting) m_waiting(shape);
    static_cast<void>(m_changed.wait(lock, cancel.GetStopToken(), mayGoOn));
}

void CHeldMoves::Release(std::size_t shape)
{
    std::size_t released = 0;
    {
        const std::lock_guard lock(m_lock);
        released = m_moves[shape];
        m_total -= released;
        m_moves[shape] = 0;
        m_held.erase(shape);
    }
    m_changed.notify_all();
    if (released >= kLargeShapeMoves) GiveFreedMemoryBack();
}

void CHeldMoves::Stop()
{
    {
        const std::lock_guard lock(m_lock);
        m_stopped = true;
    }
    m_changed.notify_all();
}

std::size_t CHeldMoves::GetHeld() const
{
    const std::lock_guard lock(m_lock);
    return m_total;
}
