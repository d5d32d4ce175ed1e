// The check that a document snapshot stands apart from its document: a worker reads the copies
// while the user goes on editing, so nothing reached from a copy may be a cut of the document,
// and taking the copies may change nothing of it.
#pragma once

#include "document/mirvexdoc.h"

#include <gtest/gtest.h>

namespace DOCUMENT_TEST {

// Takes a snapshot of the document (of its selection with selectedOnly) and checks that every
// cut a copy reaches, through its parent, its members, the path it follows and the cuts that
// follow it, and on from those, is a copy of the same snapshot, and that every cut of the
// document kept its outline state and its list of followers (the very storage) while it was
// taken. A failure names the copy, the link and, for a cut of the document, that cut.
[[nodiscard]] testing::AssertionResult TakesASnapshotApart(const CMirvexDoc& document,
                                                           bool selectedOnly);

}  // namespace DOCUMENT_TEST
