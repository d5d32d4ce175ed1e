// The raster recognisers: GIF, PNG and JPEG pictures are claimed only to tell the user that a
// picture must be converted to an Illustrator vector drawing before it can become cuts. They
// never open the file and never add cuts: a match answers Handled with one warning (string 525).
#pragma once

#include "filters/basefilter.h"

#include <span>

// The shared step: a file whose first bytes are signature is claimed with the warning.
class CRasterFilter : public CBaseFilter
{
  public:
    EImportCode Import(const std::filesystem::path& path, const CMagicBytes& magic, CCutArray& cuts,
                       CResultWMessages& messages, CImportContext& context) final;

  protected:
    [[nodiscard]] virtual std::span<const std::uint8_t> GetSignature() const = 0;
};

// "GIF8": GIF87a and GIF89a alike.
class CGIFFilter final : public CRasterFilter
{
  public:
    [[nodiscard]] std::string GetFilterString() const override;

  protected:
    [[nodiscard]] std::span<const std::uint8_t> GetSignature() const override;
};

// The eight-byte PNG signature.
class CPNGFilter final : public CRasterFilter
{
  public:
    [[nodiscard]] std::string GetFilterString() const override;

  protected:
    [[nodiscard]] std::span<const std::uint8_t> GetSignature() const override;
};

// The JPEG start-of-image marker FF D8.
class CJPEGFilter final : public CRasterFilter
{
  public:
    [[nodiscard]] std::string GetFilterString() const override;

  protected:
    [[nodiscard]] std::span<const std::uint8_t> GetSignature() const override;
};
