// What a view of the document implements to learn of changes: the document calls every observer
// but the one that caused the change with the hint number and, for the hints that name cuts, the
// cuts concerned (commands/viewhint.h). Observers are called on the user-interface thread after
// the change is complete (a command's hints wait until its run has ended), so an observer may
// read the whole document while it reacts.
#pragma once

#include "commands/viewhint.h"
#include "cuts/cutcontainer.h"

class CDocumentObserver
{
  public:
    virtual ~CDocumentObserver() = default;

    // cuts is null for the hints that carry none.
    virtual void OnDocumentUpdate(EViewHint hint, const CCutArray* cuts) = 0;
    // Whether the view may go with the document. Asking must change nothing: the design view's
    // open editor keeps its work and is ended only once the close goes ahead.
    [[nodiscard]] virtual bool CanClose() { return true; }
};
