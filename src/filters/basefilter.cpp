#include "filters/basefilter.h"

#include "filters/aifilter.h"
#include "filters/mirvexfilter.h"
#include "filters/rasterfilters.h"

#include <fstream>
#include <memory>
#include <system_error>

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
        if (size < MAGIC_BYTES) return EImportCode::NotMine;
        file.read(reinterpret_cast<char*>(magic.data()),  // NOLINT: bytes of a file
                  static_cast<std::streamsize>(MAGIC_BYTES));
        if (file.gcount() != static_cast<std::streamsize>(MAGIC_BYTES))
            return EImportCode::CannotOpen;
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
