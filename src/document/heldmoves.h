// CHeldMoves: the moves that the shapes made at the same time on several threads hold together,
// kept within what a job may hold whatever the number of cores and shapes. Each shape's moves
// count from the moment they are made until the shape is released (its paths written, or cut into
// the 3D view's stock, and dropped). While the shapes hold more than the allowance, a thread that
// makes more moves for a shape waits, unless its shape is the earliest one still held: that one is
// the shape the others wait for (the next one a program is written from), so it always goes on,
// and each shape in turn becomes the earliest. The memory of the generation is therefore that of
// the allowance plus the earliest shape's, which the move limit of one cut bounds.
//
// Contract:
// - Shapes are numbered 0 .. count - 1. A shape is started before its moves are made, made by
//   one thread, and released once; a shape released holds nothing.
// - A wait ends when the moves held fall within the allowance, when the shape becomes the
//   earliest, when the cancel token the moves were made with is set (its stop wakes the waiting
//   thread) and after Stop.
// - A shape of many moves (kLargeShapeMoves) hands the memory it freed back to the system when it
//   is released: each thread's heap would otherwise keep the largest shape it ever made.
// - Thread-safe; one lock, held only to count and to wait.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/movemeter.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

class CHeldMoves
{
  public:
    static constexpr std::size_t kLargeShapeMoves = 1'000'000;

    // Called on a shape's thread just before it waits in Made, with the lock held (it may not
    // call this object): a test's latch, to act while the thread surely waits. The program sets
    // none.
    using CWaiting = std::function<void(std::size_t shape)>;

    CHeldMoves(std::size_t shapeCount, std::size_t allowance, CWaiting waiting = {});
    CHeldMoves(const CHeldMoves&) = delete;
    CHeldMoves& operator=(const CHeldMoves&) = delete;

    // The shape's moves are about to be made. May throw (std::bad_alloc): the caller's guard of
    // the shape's generation takes it.
    void Start(std::size_t shape);
    // The shape made `moves` more; returns as the contract says.
    void Made(std::size_t shape, std::size_t moves, CCancelToken cancel);
    // The shape's paths are gone: its moves are held no more.
    void Release(std::size_t shape);
    // No wait holds a thread after this (the work is ending).
    void Stop();

    // The moves held now.
    [[nodiscard]] std::size_t GetHeld() const;

    // What the generator of one shape reports its moves to.
    class CShape final : public CMoveAllowance
    {
      public:
        CShape(CHeldMoves& held, std::size_t shape) : m_held(held), m_shape(shape) {}
        void Made(std::size_t moves, CCancelToken cancel) override
        {
            m_held.Made(m_shape, moves, cancel);
        }

      private:
        CHeldMoves& m_held;
        std::size_t m_shape;
    };

  private:
    std::size_t m_allowance;
    CWaiting m_waiting;
    mutable std::mutex m_lock;
    std::condition_variable_any m_changed;
    std::vector<std::size_t> m_moves;
    std::size_t m_total = 0;
    // The shapes started and not yet released; the first is the earliest.
    std::set<std::size_t> m_held;
    bool m_stopped = false;
};
