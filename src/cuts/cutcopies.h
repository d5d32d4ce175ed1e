// CopyCutsApart: deep copies of a set of cuts that refer to one another's copies, never to the
// originals, for a copy that stands apart from the document (a snapshot a worker thread reads)
// or takes the place of the document's cuts (a command that exchanges the whole cut list).
//
// Contract — where a copy's reference (the path a text is laid along) leads, one policy for every
// caller:
// - to a cut the set copies (one of the originals, or a member of one at any depth): its copy;
// - to a cut the owner still holds that the set does not copy: a copy of that cut made beside
//   the others (listed in Referenced, and re-pointed by the same policy in turn), so no copy
//   reaches into the live document;
// - to a cut the owner no longer holds (deleted, kept only by the undo history): nowhere. The copy
//   follows nothing, as that cut lays nothing in the document; a copy joined to it would be
//   listed by a cut only the history keeps and would follow it again when an undo brings it back.
// Copies are made with CBaseCut::CloneUnlinked, so a copy has no parent and its members' parents
// are their parents' copies; the originals and their dependents are read, never changed.
// User-interface thread only (the owner's registry is read).
#pragma once

#include "cuts/cutcontainer.h"
#include "cuts/cutlookup.h"

#include <functional>

struct CCutCopies
{
    // The copies of the originals, in their order.
    CCutArray Copies;
    // The copies of cuts the owner holds that the copies refer to but that were not among the
    // originals, in the order they were first met.
    CCutArray Referenced;
};

// Runs on the copy of each original and of each referred cut (its members within it) before any
// reference of it is re-pointed: the caller's own setting of each copy.
using CPrepareCopy = std::function<void(const CSharedPointerWContainer& copy)>;

// Copies originals by the policy above; owner answers which cuts are still held.
[[nodiscard]] CCutCopies CopyCutsApart(const CCutArray& originals, const CCutLookup& owner,
                                       const CPrepareCopy& prepare = {});
