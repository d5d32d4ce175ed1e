// How much of the memory the program frees its heap keeps for the next piece of work.
//
// glibc's allocator, left to itself, decides from the largest block freed so far: until a large
// block has been freed, every block above 128 KB is mapped fresh from the system and unmapped
// again when freed, and freed memory at the end of a heap beyond twice that is handed back. Work
// that builds and frees the same structures again and again (a contour tree per pocket, a
// profile's passes per cut) then runs at a speed set by what the process happened to do before:
// in a fresh process each run faults its memory in anew, in one that has freed a large block
// earlier it reuses what the last run freed, and one size just past the last block freed pays
// where a smaller one does not. The program fixes both thresholds once, at start:
// - blocks up to 32 MB (the largest threshold glibc takes) come from the heap, so what one run
//   frees the next one reuses; larger ones are mapped fresh each time, a cost that grows with
//   their size and nothing else;
// - freed memory at the end of a heap is handed back to the system only beyond 128 MB.
// The thresholds hold for every thread's heap. Where the C library is not glibc the call changes
// nothing.
#pragma once

// Sets the policy above for the whole process; called by the program (and by benchmarks that
// measure its work) before its threads start. True when the allocator took it.
bool SetHeapPolicy();

// Hands the free memory of every thread's heap back to the system (glibc's malloc_trim), for work
// that has just freed a large structure: a heap keeps what is freed into it, so after the threads
// that made a job's large cuts have each freed one, the process would hold every one of them at
// once. Costs a walk over the heaps; changes nothing where the C library is not glibc.
void GiveFreedMemoryBack();
