// CAllocationCount: the heap memory the calling thread takes while a count lives, as the
// allocator itself counts it rather than the process's resident memory, so that a test can hold
// what a piece of work allocated against what that work claims to hold.
//
// - Every allocation and release made on the counting thread is counted, in the allocator's own
//   bytes: what malloc_usable_size gives in a plain build (the program's operator new and delete
//   are replaced in this test program to see them), the size the sanitizer's allocator keeps in
//   an AddressSanitizer build (its malloc and free hooks report them; operator new is replaced
//   there too, over malloc, so that an allocation can be made to fail). Other threads are not
//   counted, nor memory taken with an alignment above the default.
// - The peak is the most the thread held at once since the count began, above what it held then;
//   releases of memory taken before may bring the balance below zero.
// - The bytes taken are every allocation's since the count began, whatever was released since: the
//   work of an array copied again and again shows there, where its peak stays small.
// - One count per thread at a time.
// CAllocationFailure: memory running out on purpose, where a test must see what a program does
// when an allocation fails midway through its work. While it lives, the allocations of the
// calling thread fail as it was set up, each as an allocator out of memory fails: through the
// installed new-handler, which the program's notes and throws std::bad_alloc
// (core/memoryshortage.h), so that a library that catches the failure itself is seen to have run
// out (a nothrow allocation answers null):
// - by a limit: the first allocation that would bring what the thread holds above what it held
//   when the failure was set up by more than the limit fails; the failure then is spent, and every
//   later allocation succeeds (what tells the user of the failure has its memory);
// - by number (CFailingAllocation), the allocations counted from 1 since the failure was set up:
//   that one fails and, as the failure says, either the memory comes back (every later one
//   succeeds) or it is gone for good (every later one fails too, until the failure ends). A
//   number past the last allocation fails none: such a failure counts the allocations a piece of
//   work makes, the range a sweep of failures goes over.
// - One of each per thread at a time. Test programs that use either compile allocationcount.cpp
//   into themselves (tests/CMakeLists.txt), since it replaces the program's operator new.
#pragma once

#include <cstddef>
#include <limits>

// What becomes of the memory after an allocation failed by number.
enum class EMemoryAfterFailure
{
    ComesBack,
    Gone,
};

// The allocation that fails, counted from 1, and what follows it.
struct CFailingAllocation
{
    // No allocation fails: the failure only counts.
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    std::size_t number = kNone;
    EMemoryAfterFailure after = EMemoryAfterFailure::ComesBack;
};

class CAllocationCount
{
  public:
    CAllocationCount();
    ~CAllocationCount();
    CAllocationCount(const CAllocationCount&) = delete;
    CAllocationCount& operator=(const CAllocationCount&) = delete;

    // The most held at once since the count began (bytes).
    [[nodiscard]] std::size_t GetPeak() const;
    // The bytes of every allocation since the count began.
    [[nodiscard]] std::size_t GetTaken() const;
};

class CAllocationFailure
{
  public:
    explicit CAllocationFailure(std::size_t limit);
    explicit CAllocationFailure(CFailingAllocation failing);
    ~CAllocationFailure();
    CAllocationFailure(const CAllocationFailure&) = delete;
    CAllocationFailure& operator=(const CAllocationFailure&) = delete;

    // Whether the failure happened.
    [[nodiscard]] bool HasFailed() const;
    // The allocations asked for on the thread since the failure was set up, those that failed
    // included.
    [[nodiscard]] std::size_t GetAllocations() const;
};

// Memory running out at every point of a piece of work: work() runs under a failure of limit 0,
// step, 2 step, ... until a run goes through without it, at most `most` runs; after each run, with
// the failure gone (so that a check's message has its memory), judge(outcome, failed) is told
// what work answered and whether memory ran out in it. Answers the number of runs in which it
// ran out (most when no run went through).
template <class TWork, class TJudge>
std::size_t RunOutAtEveryStep(std::size_t step, std::size_t most, const TWork& work,
                              const TJudge& judge)
{
    for (std::size_t run = 0; run < most; ++run) {
        bool failed = false;
        auto outcome = [&] {
            const CAllocationFailure failure(run * step);
            auto answer = work();
            failed = failure.HasFailed();
            return answer;
        }();
        judge(outcome, failed);
        if (!failed) return run;
    }
    return most;
}
