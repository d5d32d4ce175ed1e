// The moves of one cut counted as the generator makes them, so that no cut holds more than a job
// can whatever was estimated of it before it was started (cutsize.h), and, where several cuts are
// made at once, so that together they hold no more than the job lets them (CMoveAllowance).
//
// Contract:
// - A move is one point of a run in the cut's groups. Each is counted once, when it is put into
//   the run that goes into the groups: a buffer copied into a run is counted as it is copied, a
//   run made in place as each of its layers is made. A run's own record (the configuration it is
//   cut with) weighs as much as RUN_WEIGHT moves and is counted when the run goes into the
//   groups, so that a cut of many short runs (a grid of holes) is bounded by what it holds too;
//   so does the record of a group made for each hole of a drill pattern cut round (GROUP_WEIGHT).
//   At the end the count is exactly the points the groups hold and the weight of their runs (and
//   of a pattern's groups). A
//   buffer that a run will copy (a ramp, say) asks for room before it is made and is counted when
//   it is copied.
// - The count may pass the limit by the moves of the call that passes it, never more: every call
//   that passes it cancels the meter's token, which every loop of the generator reads, so the cut
//   stops within that pass; the generator then refuses the cut by name and frees what it made.
// - The token is cancelled too when the token the meter was made within is (the job's cancel).
// - One meter for one cut on one thread; the allowance it reports to may be shared by threads.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/toolpathgroup.h"

#include <cstddef>

// What the cuts made at the same time by several threads may hold together. Told of every move
// a cut makes, it may hold that cut's thread until the others have handed over what they made.
class CMoveAllowance
{
  public:
    CMoveAllowance(const CMoveAllowance&) = delete;
    CMoveAllowance& operator=(const CMoveAllowance&) = delete;

    // The cut made `moves` more; returns once the cut may go on making moves. A cut that the
    // others are waiting for never waits; a cancel (the token) lets every cut go on, to its end.
    virtual void Made(std::size_t moves, CCancelToken cancel) = 0;

  protected:
    CMoveAllowance() = default;
    virtual ~CMoveAllowance() = default;
};

class CMoveMeter
{
  public:
    // The heap's own record of a block it hands out (glibc: its size and the size before it).
    static constexpr std::size_t HEAP_BLOCK_OVERHEAD = 2 * sizeof(std::size_t);
    // The moves a run's own record weighs: its memory in points, the run's entry in its array
    // and the heap's record of the block that holds its points (its configuration is shared with
    // the runs cut alike).
    static constexpr std::size_t RUN_WEIGHT =
        (sizeof(CToolPathSequence) + HEAP_BLOCK_OVERHEAD + sizeof(CToolPathPoint) - 1) /
        sizeof(CToolPathPoint);
    // The moves a group's record weighs, where a cut makes groups as it goes (each hole of a
    // drill pattern cut round is a group of its own).
    static constexpr std::size_t GROUP_WEIGHT =
        (sizeof(CToolPathGroup) + sizeof(CToolPathPoint) - 1) / sizeof(CToolPathPoint);

    // A meter of at most `limit` moves, stopped too by `within`, reporting to `allowance` (none:
    // the cut is made on its own).
    CMoveMeter(std::size_t limit, CCancelToken within, CMoveAllowance* allowance = nullptr)
        : m_limit(limit),
          m_stop(within),
          m_allowance(allowance)
    {}
    CMoveMeter(const CMoveMeter&) = delete;
    CMoveMeter& operator=(const CMoveMeter&) = delete;

    // Counts moves put into the cut's runs; false once the count has passed the limit.
    bool Count(std::size_t moves);
    // Whether `moves` more would still keep the count within the limit; they are not counted.
    // When they would not, the meter stops the cut as a count past the limit does.
    bool HasRoomFor(std::size_t moves);

    [[nodiscard]] std::size_t GetCount() const { return m_count; }
    // The moves that may still be counted.
    [[nodiscard]] std::size_t GetLeft() const { return m_count < m_limit ? m_limit - m_count : 0; }
    // Whether the cut was stopped for making, or being about to make, more than the limit.
    [[nodiscard]] bool IsPastLimit() const { return m_pastLimit; }
    // What the generation of the cut reads: cancelled past the limit and by the outer token.
    [[nodiscard]] CCancelToken GetToken() const { return m_stop.GetToken(); }

  private:
    void StopAtLimit();

    std::size_t m_limit;
    std::size_t m_count = 0;
    bool m_pastLimit = false;
    CCancelSource m_stop;
    CMoveAllowance* m_allowance;
};
