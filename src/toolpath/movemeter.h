// The moves of one cut counted as the generator makes them, with the memory its generation holds
// beside them, so that no cut holds more than a job can whatever was estimated of it before it
// was started (cutsize.h), and, where several cuts are made at once, so that together they hold
// no more than the job lets them (CMoveAllowance).
//
// Contract:
// - The count is in moves: a move is one point of a run in the cut's groups, and memory counts by
//   its weight in moves (its bytes over the size of a point, rounded up). Each move is counted
//   once, when it is put into the run that goes into the groups: a buffer copied into a run is
//   counted as it is copied, a run made in place as each of its layers is made. A run's own record
//   (the configuration it is cut with is shared with the runs cut alike) weighs as much as
//   RUN_WEIGHT moves and is counted when the run goes into the groups, so that a cut of many short
//   runs (a grid of holes) is bounded by what it holds too; so does the record of a group made for
//   each hole of a drill pattern cut round (GROUP_WEIGHT). A buffer that a run will copy (a ramp,
//   say) asks for room before it is made and is counted when it is copied.
// - What the generation holds beside the runs and that grows with the cut (a pocket's floor, its
//   plan of rings or lines, the room of the runs' vectors beyond their points) is held memory
//   (CMemoryCount, CHeldMemory): counted as it grows, given back when it is dropped. The limit
//   bounds the count at every moment, moves and held memory together; the peak is the most it
//   ever held at once.
// - The count may pass the limit by the moves or memory of the call that passes it, never more:
//   every call that passes it cancels the meter's token, which every loop of the generator reads,
//   so the cut stops within that pass; the generator then refuses the cut by name and frees what
//   it made.
// - The token is cancelled too when the token the meter was made within is (the job's cancel).
// - One meter for one cut on one thread; the allowance it reports to may be shared by threads. The
//   allowance is told whenever the peak grows, so it holds the most the cut has held at once.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/toolpathgroup.h"

#include <cstddef>
#include <vector>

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

// What the parts of a cut's generation tell of the memory they hold beside the runs' points.
class CMemoryCount
{
  public:
    CMemoryCount(const CMemoryCount&) = delete;
    CMemoryCount& operator=(const CMemoryCount&) = delete;

    // `bytes` more are held; false once the cut holds more than it may (its token is then
    // cancelled, as for moves past the limit).
    virtual bool HoldMemory(std::size_t bytes) = 0;
    // `bytes` held before are held no more.
    virtual void ReleaseMemory(std::size_t bytes) = 0;

  protected:
    CMemoryCount() = default;
    virtual ~CMemoryCount() = default;
};

// The memory one part of a generation holds, kept counted for as long as the share lives: set
// to what the part holds whenever that grows (or shrinks), given back whole when the share ends.
// Without a count it only remembers the bytes.
class CHeldMemory
{
  public:
    explicit CHeldMemory(CMemoryCount* count = nullptr) : m_count(count) {}
    ~CHeldMemory() { static_cast<void>(Set(0)); }
    CHeldMemory(const CHeldMemory&) = delete;
    CHeldMemory& operator=(const CHeldMemory&) = delete;

    // The share now holds `bytes`; false as CMemoryCount::HoldMemory.
    bool Set(std::size_t bytes);

  private:
    CMemoryCount* m_count;
    std::size_t m_bytes = 0;
};

// The memory of a vector's elements: its capacity, since the room beyond its size is held too,
// and, where the elements hold memory of their own (rings, runs: vectors, or classes derived from
// one, of points), theirs.
template <typename T>
[[nodiscard]] std::size_t HeapBytes(const std::vector<T>& elements)
{
    std::size_t bytes = elements.capacity() * sizeof(T);
    if constexpr (requires(const T& element) { HeapBytes(element); }) {
        for (const T& element : elements)
            bytes += HeapBytes(element);
    }
    return bytes;
}

// The memory of a cut's runs beyond their points and records: the room of each run's vector past
// its points and of the run arrays past their runs.
[[nodiscard]] std::size_t GetRoomBeyondRuns(const CToolPathGroup& group);

// The moves `bytes` of memory weigh: whole points, rounded up.
[[nodiscard]] constexpr std::size_t GetMoveWeight(std::size_t bytes)
{
    return (bytes + sizeof(CToolPathPoint) - 1) / sizeof(CToolPathPoint);
}

class CMoveMeter final : public CMemoryCount
{
  public:
    // The heap's own record of a block it hands out (glibc: its size and the size before it).
    static constexpr std::size_t HEAP_BLOCK_OVERHEAD = 2 * sizeof(std::size_t);
    // The moves a run's own record weighs: its memory in points, the run's entry in its array
    // and the heap's record of the block that holds its points (its configuration is shared with
    // the runs cut alike).
    static constexpr std::size_t RUN_WEIGHT =
        GetMoveWeight(sizeof(CToolPathSequence) + HEAP_BLOCK_OVERHEAD);
    // The moves a group's record weighs, where a cut makes groups as it goes (each hole of a
    // drill pattern cut round is a group of its own).
    static constexpr std::size_t GROUP_WEIGHT = GetMoveWeight(sizeof(CToolPathGroup));

    // A meter of at most `limit` moves, stopped too by `within`, reporting to `allowance` (none:
    // the cut is made on its own).
    CMoveMeter(std::size_t limit, CCancelToken within, CMoveAllowance* allowance = nullptr)
        : m_limit(limit),
          m_stop(within),
          m_allowance(allowance)
    {}
    ~CMoveMeter() override = default;

    // Counts moves put into the cut's runs; false once the count has passed the limit.
    bool Count(std::size_t moves);
    // Whether `moves` more would still keep the count within the limit; they are not counted.
    // When they would not, the meter stops the cut as a count past the limit does.
    bool HasRoomFor(std::size_t moves);
    bool HoldMemory(std::size_t bytes) override;
    void ReleaseMemory(std::size_t bytes) override;

    // The count now: the moves and the weight of the memory held.
    [[nodiscard]] std::size_t GetCount() const { return m_moves + GetMoveWeight(m_heldBytes); }
    // The most the count has been.
    [[nodiscard]] std::size_t GetPeak() const { return m_peak; }
    // The moves that may still be counted.
    [[nodiscard]] std::size_t GetLeft() const
    {
        const std::size_t count = GetCount();
        return count < m_limit ? m_limit - count : 0;
    }
    // Whether the cut was stopped for making, or being about to make, more than the limit.
    [[nodiscard]] bool IsPastLimit() const { return m_pastLimit; }
    // What the generation of the cut reads: cancelled past the limit and by the outer token.
    [[nodiscard]] CCancelToken GetToken() const { return m_stop.GetToken(); }

  private:
    // The count grew: the peak follows it, the allowance hears of a new peak, and past the limit
    // the cut is stopped; false then.
    bool Grew();
    void StopAtLimit();

    std::size_t m_limit;
    std::size_t m_moves = 0;
    std::size_t m_heldBytes = 0;
    std::size_t m_peak = 0;
    bool m_pastLimit = false;
    CCancelSource m_stop;
    CMoveAllowance* m_allowance;
};
