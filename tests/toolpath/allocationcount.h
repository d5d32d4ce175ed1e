// CAllocationCount: the heap memory the calling thread takes while a count lives, as the
// allocator itself counts it rather than the process's resident memory, so that a test can hold
// what a piece of work allocated against what that work claims to hold.
//
// - Every allocation and release made on the counting thread is counted, in the allocator's own
//   bytes: what malloc_usable_size gives in a plain build (the program's operator new and delete
//   are replaced in this test program to see them), the size the sanitizer's allocator keeps in
//   an AddressSanitizer build (its malloc and free hooks report them). Other threads are not
//   counted, nor memory taken with an alignment above the default.
// - The peak is the most the thread held at once since the count began, above what it held then;
//   releases of memory taken before may bring the balance below zero.
// - The bytes taken are every allocation's since the count began, whatever was released since: the
//   work of an array copied again and again shows there, where its peak stays small.
// - One count per thread at a time.
#pragma once

#include <cstddef>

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
