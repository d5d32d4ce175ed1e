// What the PostScript fuzz target does with one input, shared with the test that replays the seed
// corpus in the normal test run: the bytes are read as an Illustrator or PostScript drawing
// (reading, interpretation, resolution and scaling), once with every import option on and once
// with every option off, into a part in inches and then in millimetres. Nothing may crash, hang
// or trip an assertion, whatever the bytes; an import that fails must say why.
#pragma once

#include "filters/aifilter.h"
#include "filters/importcontext.h"

#include <cassert>
#include <sstream>
#include <string>
#include <string_view>

class CFuzzImportContext final : public CImportContext
{
  public:
    CFuzzImportContext(const CImportOptions& options, ELengthUnit units)
        : m_options(options),
          m_units(units)
    {}
    [[nodiscard]] ELengthUnit GetTargetUnits() const override { return m_units; }
    bool AskImportOptions(CImportOptions& options) override
    {
        options = m_options;
        return true;
    }
    bool AskContinueLoading() override { return false; }

  private:
    CImportOptions m_options;
    ELengthUnit m_units;
};

inline void ImportPostScriptForFuzzing(std::string_view bytes)
{
    const CImportOptions all;
    const CImportOptions none{false, false, false, false};
    for (const auto& [options, units] :
         {std::pair{all, ELengthUnit::Inches}, std::pair{none, ELengthUnit::Millimetres}}) {
        CFuzzImportContext context(options, units);
        std::istringstream in{std::string(bytes)};
        CCutArray cuts;
        CResultWMessages messages;
        CAIFilter filter;
        const EImportCode code = filter.ImportStream(in, cuts, messages, context);
        assert(code == EImportCode::Handled || !messages.GetErrors().empty());
        (void)code;
    }
}
