// What the part-file fuzz target does with one input, shared with the test that replays the seed
// corpus in the normal test run: the bytes are read as a part document (as opening a file does,
// UTF-8 check included) into a fresh document, and a document that was read is written again.
// Nothing may crash, hang or trip an assertion, whatever the bytes.
#pragma once

#include "core/xmlmarkup.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"

#include <string_view>

inline void ReadPartFileForFuzzing(std::string_view bytes)
{
    if (!PART_FILE::IsValidUtf8(bytes)) return;
    CXmlMarkup markup;
    if (!markup.SetDocument(bytes) || !markup.HasSingleRoot()) return;
    CMirvexDoc document;
    if (document.LoadFromXml(markup).Failed()) return;
    CXmlMarkup written;
    (void)document.SaveToXml(written);
    (void)written.GetDocument();
}
