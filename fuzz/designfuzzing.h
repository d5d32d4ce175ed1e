// What the design-file fuzz target does with one input, shared with the test that replays the seed
// corpus in the normal test run: the bytes are read as an exported design (the design import and
// pasting read it alike), once keeping and once dropping what a damaged file yields; cuts read are
// exported again, and that export must read back to as many cuts. Nothing may crash, hang or trip
// an assertion, whatever the bytes, and a read that fails must say why.
#pragma once

#include "core/xmlmarkup.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"
#include "filters/importcontext.h"
#include "filters/mirvexfilter.h"

#include <cassert>
#include <string_view>

class CDesignFuzzContext final : public CImportContext
{
  public:
    explicit CDesignFuzzContext(bool keep) : m_keep(keep) {}
    [[nodiscard]] ELengthUnit GetTargetUnits() const override { return ELengthUnit::Inches; }
    bool AskImportOptions(CImportOptions& /*options*/) override { return true; }
    bool AskContinueLoading() override { return m_keep; }

  private:
    bool m_keep;
};

inline void ReadDesignForFuzzing(std::string_view bytes)
{
    if (!PART_FILE::IsValidUtf8(bytes)) return;
    CXmlMarkup markup;
    if (!markup.SetDocument(bytes) || !markup.HasSingleRoot()) return;
    for (const bool keep : {true, false}) {
        CMirvexDoc document;
        const CScopedDocumentServices active(document);
        CDesignFuzzContext context(keep);
        CCutArray cuts;
        CResultWMessages messages;
        const bool read = CMirvexFilter().ReadExportedCuts(markup, cuts, true, messages, context);
        assert(read == !cuts.empty());
        assert(read || messages.HasMessages());
        if (!read) continue;
        std::string exported;
        if (document.ExportCuts(exported, cuts).Failed()) continue;
        CXmlMarkup again;
        [[maybe_unused]] const bool parsed = again.SetDocument(exported);
        assert(parsed);
        CCutArray back;
        CResultWMessages backMessages;
        CDesignFuzzContext strict(false);
        CMirvexFilter().ReadExportedCuts(again, back, true, backMessages, strict);
        assert(back.size() == cuts.size() && "what the program exports reads back");
        (void)read;
    }
}
