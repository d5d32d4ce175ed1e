#include "filters/basefilter.h"

#include "core/stringtable.h"
#include "filters/aifilter.h"
#include "filters/mirvexfilter.h"
#include "filters/rasterfilters.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <system_error>

namespace {

constexpr unsigned kNotADrawing = 1283;

// A table row: makes the filter, which serves one call.
using CMakeFilter = std::unique_ptr<CBaseFilter> (*)();

template <class TFilter>
std::unique_ptr<CBaseFilter> Make()
{
    return std::make_unique<TFilter>();
}

// Every import filter, in the order the file dialog lists them and a file is offered to them.
// The order decides what a file is read as: the design filter comes first, and the Illustrator
// filter before the EPS filter, so that it takes every PostScript file, whatever its extension.
// The picture recognisers' signatures exclude one another, so their order shows only in the
// dialog.
constexpr CMakeFilter kFilters[] = {Make<CMirvexFilter>, Make<CAIFilter>,  Make<CEPSFilter>,
                                    Make<CJPEGFilter>,   Make<CPNGFilter>, Make<CGIFFilter>};

}  // namespace

EImportCode CBaseFilter::ImportFile(const std::filesystem::path& path, CCutArray& cuts,
                                    CResultWMessages& messages, CImportContext& context)
{
    CMagicBytes magic{};
    {
        std::ifstream file(path, std::ios::binary);
        if (!file) return EImportCode::CannotOpen;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error) return EImportCode::CannotOpen;
        const auto wanted =
            static_cast<std::streamsize>(std::min<std::uintmax_t>(size, MAGIC_BYTES));
        file.read(reinterpret_cast<char*>(magic.data()), wanted);  // NOLINT: bytes of a file
        if (file.gcount() != wanted) return EImportCode::CannotOpen;
    }

    for (const CMakeFilter make : kFilters) {
        switch (make()->Import(path, magic, cuts, messages, context)) {
        case EImportCode::NotMine:
            messages = CResult::OK;
            continue;
        case EImportCode::Handled:
            return EImportCode::Handled;
        case EImportCode::Cancelled:
            return EImportCode::Cancelled;
        default:
            return EImportCode::Unreadable;
        }
    }
    messages.AddError(kNotADrawing);
    return EImportCode::NotMine;
}

void CBaseFilter::GetFilterStrings(std::vector<std::string>& strings)
{
    for (const CMakeFilter make : kFilters)
        strings.push_back(make()->GetFilterString());
}
