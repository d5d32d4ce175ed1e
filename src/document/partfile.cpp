#include "document/partfile.h"

#include "core/atomicfile.h"
#include "core/countformat.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#ifndef MIRVEX_FILE_VERSION
#error "MIRVEX_FILE_VERSION is set by the build from the project's version"
#endif

namespace {

constexpr unsigned kUnknownCut = 1196;  // "This kind of cut is unknown:"
constexpr unsigned kUnreadable = 1198;  // "This element could not be read:"
constexpr std::size_t kMaxShownDetail = 80;

}  // namespace

namespace PART_FILE {

namespace {

constexpr unsigned kCannotRead = 1201;  // "The file could not be read:"
constexpr unsigned kTooLarge = 1202;    // "The file is too large to be a part file:"
constexpr unsigned kNotUtf8 = 1203;     // "The file is not UTF-8 text; ..."
constexpr unsigned kNotXml = 1204;      // "The file is not an XML document:"
constexpr unsigned kSizes = 1393;       // "(%1 MB, more than the %2 MB a part file may hold)"
constexpr unsigned kNotSaved = 1394;    // "The file %1 was not saved: it would be %2 MB, ..."
constexpr std::uintmax_t kMegabyte = 1024U * 1024U;
constexpr std::uint64_t kMaxVersionPart = 0xFFFF;

std::string WithPath(unsigned id, const std::filesystem::path& path)
{
    return GetResourceString(id) + " " + path.string();
}

// A message with the file's path and the system's reason, e.g. "(No such file or directory)".
std::string WithPathAndReason(unsigned id, const std::filesystem::path& path,
                              const std::error_code& reason)
{
    return WithPath(id, path) + " (" + reason.message() + ")";
}

// A size in whole megabytes, rounded up, as the user reads counts.
std::string Megabytes(std::uintmax_t bytes)
{
    return FormatUserCount(bytes / kMegabyte + (bytes % kMegabyte != 0 ? 1 : 0));
}

}  // namespace

const std::string& ProgramFileVersion()
{
    static const std::string version = MIRVEX_FILE_VERSION;
    return version;
}

std::uint64_t PackFileVersion(std::string_view text)
{
    std::uint64_t packed = 0;
    // Missing numbers count as 0: what was read moves up to the high end of the packed value.
    const auto missingFrom = [&packed](int part) {
        return part == 0 ? std::uint64_t{0} : packed << (16 * (4 - part));
    };
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int part = 0; part < 4; ++part) {
        std::uint64_t number = 0;
        if (part > 0) {
            if (at == end || *at != '.') return missingFrom(part);
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, number);
        if (error == std::errc::result_out_of_range) {
            number = kMaxVersionPart;
            at = std::find_if(next, end, [](char c) { return c < '0' || c > '9'; });
        } else if (error != std::errc()) {
            return missingFrom(part);
        } else {
            at = next;
        }
        packed = (packed << 16) | std::min(number, kMaxVersionPart);
    }
    return packed;
}

bool IsValidUtf8(std::string_view text)
{
    // Plain ASCII, nearly all of a part file, is passed a word at a time.
    constexpr std::uint64_t kHighBits = 0x8080808080808080U;
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint64_t word = 0;
        if (text.size() - i >= sizeof word) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & kHighBits) == 0) {
                i += sizeof word;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < static_cast<std::size_t>(length)) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

CFileMeasure MeasureFile(const std::filesystem::path& path)
{
    CFileMeasure measured;
    std::error_code error;
    measured.bytes = std::filesystem::file_size(path, error);
    if (error) {
        measured.bytes = 0;
        measured.refusal = WithPathAndReason(kCannotRead, path, error);
    } else if (measured.bytes > MAX_FILE_BYTES) {
        measured.refusal = TooLargeMessage(path, measured.bytes);
        measured.tooLarge = true;
    }
    return measured;
}

CResultWMessages LoadFile(const std::filesystem::path& path, CXmlMarkup& markup)
{
    CResultWMessages result;
    const CFileMeasure measured = MeasureFile(path);
    if (!measured.refusal.empty()) {
        result.AddError(measured.refusal);
        return result;
    }
    const std::uintmax_t size = measured.bytes;
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!file || !file.read(text.data(), static_cast<std::streamsize>(size))) {
        // The stream keeps no reason of its own; the C library's errno holds the last one.
        const int reason = errno != 0 ? errno : EIO;
        result.AddError(
            WithPathAndReason(kCannotRead, path, std::error_code(reason, std::generic_category())));
        return result;
    }
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(text).starts_with(byteOrderMark)) text.erase(0, byteOrderMark.size());
    if (!IsValidUtf8(text)) {
        result.AddError(WithPath(kNotUtf8, path));
        return result;
    }
    // Parsed where it was read: no second copy of a file that may be hundreds of megabytes.
    if (!markup.AdoptDocument(std::move(text)) || !markup.HasSingleRoot()) {
        markup.SetDocument({});
        result.AddError(WithPath(kNotXml, path));
    }
    return result;
}

CResultWMessages SaveFile(const std::filesystem::path& path, std::string_view text,
                          std::uintmax_t limit)
{
    if (text.size() > limit) {
        CResultWMessages refused;
        refused.AddError(GetResourceStringWithArguments(
            kNotSaved, {path.string(), Megabytes(text.size()), Megabytes(limit)}));
        return refused;
    }
    return SaveTextFileAtomically(path, text);
}

std::string TooLargeMessage(const std::filesystem::path& path, std::uintmax_t bytes)
{
    return WithPath(kTooLarge, path) + " " +
           GetResourceStringWithArguments(kSizes, {Megabytes(bytes), Megabytes(MAX_FILE_BYTES)});
}

std::string MessageWithDetail(unsigned id, const std::string& detail)
{
    if (detail.size() <= kMaxShownDetail) return GetResourceString(id) + " " + detail;
    return GetResourceString(id) + " " + detail.substr(0, kMaxShownDetail) + "...";
}

std::string UnknownCutMessage(const std::string& cutClass)
{
    return MessageWithDetail(kUnknownCut, cutClass);
}

std::string UnreadableCutMessage(int number, const std::string& cutClass)
{
    return MessageWithDetail(kUnreadable, std::string(CBaseCut::NEW_CUT_TAG) + " " +
                                              std::to_string(number) + " (" + cutClass + ")");
}

}  // namespace PART_FILE
