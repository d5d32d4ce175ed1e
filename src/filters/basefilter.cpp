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

    const std::unique_ptr<CBaseFilter> filters[] = {
        std::make_unique<CMirvexFilter>(), std::make_unique<CAIFilter>(),
        std::make_unique<CEPSFilter>(),    std::make_unique<CGIFFilter>(),
        std::make_unique<CPNGFilter>(),    std::make_unique<CJPEGFilter>()};
    for (const auto& filter : filters) {
        switch (filter->Import(path, magic, cuts, messages, context)) {
        case EImportCode::NotMine:
            messages = CResult::OK;
            continue;
        case EImportCode::Handled:
            return EImportCode::Handled;
        default:
            return EImportCode::Unreadable;
        }
    }
    messages.AddError(kNotADrawing);
    return EImportCode::NotMine;
}

void CBaseFilter::GetFilterStrings(std::vector<std::string>& strings)
{
    const std::unique_ptr<CBaseFilter> filters[] = {
        std::make_unique<CMirvexFilter>(), std::make_unique<CAIFilter>(),
        std::make_unique<CEPSFilter>(),    std::make_unique<CJPEGFilter>(),
        std::make_unique<CPNGFilter>(),    std::make_unique<CGIFFilter>()};
    for (const auto& filter : filters)
        strings.push_back(filter->GetFilterString());
}
