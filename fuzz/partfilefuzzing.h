// What the part-file fuzz target does with one input, shared with the test that replays the seed
// corpus in the normal test run: the bytes are read as a part document (as opening a file does,
// UTF-8 check included) into a fresh document, and a document that was read is written again;
// what the program writes must read back with every cut that was read, and be written to the
// same text, whichever document the thread has active. Read a cut at a time (as opening a file
// reads it first), the bytes must give the same document, or be left to the whole parse. Every
// cut read has an id of its own and new cuts have room for theirs, whatever ids the file holds.
// Nothing may crash, hang or trip an assertion, whatever the bytes.
#pragma once

#include "core/xmldocumentreader.h"
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"

#include <cassert>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// The document's file text.
inline std::string WrittenForFuzzing(const CMirvexDoc& document)
{
    std::string written;
    (void)document.SaveToXml(written);
    return written;
}

// Whether every cut of the document has an id of its own, above 0, and the next id lies past
// them all.
inline bool HasValidCutIds(const CMirvexDoc& document)
{
    std::set<int> ids;
    for (const CSharedPointerWContainer& cut : document.GetCutList()) {
        CCutArray family{cut};
        cut->GetCut()->GetChildren(family, true);
        for (const CSharedPointerWContainer& each : family) {
            const int id = each->GetCut()->GetGUID();
            if (id <= 0 || !ids.insert(id).second) return false;
        }
    }
    return document.PeekNextCutId() > 0 &&
           (ids.empty() || document.PeekNextCutId() > *ids.rbegin());
}

inline void ReadPartFileForFuzzing(std::string_view bytes)
{
    if (!PART_FILE::IsValidUtf8(bytes)) return;
    CXmlStringSource source(bytes);
    CMirvexDoc streamed;
    const std::optional<CResultWMessages> streamedResult = streamed.LoadStreamed(source);
    CXmlMarkup markup;
    if (!markup.SetDocument(bytes) || !markup.HasSingleRoot()) {
        assert(!streamedResult && "a text that is no document is never read a cut at a time");
        return;
    }
    CMirvexDoc document;
    const CResultWMessages result = document.LoadFromXml(markup);
    if (result.Failed()) {
        assert(!streamedResult && "a failed read is left to the whole parse");
        return;
    }
    assert(HasValidCutIds(document) && "the ids read are valid and leave room for new ones");
    const std::string text = WrittenForFuzzing(document);
    if (streamedResult) {
        assert(streamedResult->GetState() == result.GetState() &&
               streamedResult->GetWarnings() == result.GetWarnings() &&
               "read a cut at a time, the warnings are the same");
        assert(WrittenForFuzzing(streamed) == text && "and so is the document");
    }
    CXmlMarkup again;
    [[maybe_unused]] const bool parsed = again.SetDocument(text);
    assert(parsed);
    CMirvexDoc reopened;
    [[maybe_unused]] const bool read = reopened.LoadFromXml(again).Succeeded();
    assert(read && "what the program writes reads back");
    assert(reopened.GetCutCount() == document.GetCutCount() && "every cut read is written");
    assert(WrittenForFuzzing(reopened) == text && "and is written to the same text");
}
