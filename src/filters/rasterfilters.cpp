/*
 * One shared Import compares a file's leading bytes with the signature its subclass supplies
 * through GetSignature, so the three formats differ only in that signature and their filter text.
 */
#include "filters/rasterfilters.h"

#include "core/stringtable.h"

#include <algorithm>
#include <array>

namespace {

constexpr unsigned kNotSupported = 525;
constexpr unsigned kGIFFiles = 548;
constexpr unsigned kJPEGFiles = 573;
constexpr unsigned kPNGFiles = 694;

constexpr std::array<std::uint8_t, 4> kGIF{0x47, 0x49, 0x46, 0x38};
constexpr std::array<std::uint8_t, 8> kPNG{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 2> kJPEG{0xFF, 0xD8};

}  // namespace

EImportCode CRasterFilter::Import(const std::filesystem::path& /*path*/, const CMagicBytes& magic,
                                  CCutArray& /*cuts*/, CResultWMessages& messages,
                                  CImportContext& /*context*/)
{
    const std::span<const std::uint8_t> signature = GetSignature();
    // Only as many bytes as the signature has are compared, so magic must hold at least eight for
    // PNG; a file starting FF D8 FF matches JPEG on its first two.
    if (!std::equal(signature.begin(), signature.end(), magic.begin())) return EImportCode::NotMine;
    messages.AddWarning(kNotSupported);
    // Handled here means recognised: cuts stays as it was.
    return EImportCode::Handled;
}

std::string CGIFFilter::GetFilterString() const
{
    return GetResourceString(kGIFFiles);
}
std::span<const std::uint8_t> CGIFFilter::GetSignature() const
{
    // The span refers to a constant with static storage, so it stays valid after the return.
    return kGIF;
}

std::string CPNGFilter::GetFilterString() const
{
    return GetResourceString(kPNGFiles);
}
std::span<const std::uint8_t> CPNGFilter::GetSignature() const
{
    return kPNG;
}

std::string CJPEGFilter::GetFilterString() const
{
    return GetResourceString(kJPEGFiles);
}
std::span<const std::uint8_t> CJPEGFilter::GetSignature() const
{
    return kJPEG;
}
