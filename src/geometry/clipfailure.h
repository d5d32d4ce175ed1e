// CClipFailure: the clipping of polygons failed of its own accord (the clipper could not order
// the crossings of its sweep), thrown by the geometry operations whose answer has no room to say
// so: an offset answers false when nothing of the shape remains, and a cut must never lose its
// outline to a failure read as that. Memory running out is std::bad_alloc, never this; a
// coordinate that is no number or out of the clipper's range stays the operation's own false.
//
// what() names the operation that failed in the user's words, from the string table, written to
// follow "... could not be made:" (the tool-path job's message of a cut, the offset command's
// refusal), which catch it.
#pragma once

#include "core/stringtable.h"

#include <stdexcept>

// The texts of the operations that may fail so.
// "the clipping of the polygons of its offset outline failed."
inline constexpr unsigned CLIP_FAILURE_OFFSET = 1381;
// "the clipping of its outline where it crosses itself failed."
inline constexpr unsigned CLIP_FAILURE_SPLIT = 1382;

class CClipFailure : public std::runtime_error
{
  public:
    // The failure told by the text of string number operation.
    explicit CClipFailure(unsigned operation) : std::runtime_error(GetResourceString(operation)) {}
};
