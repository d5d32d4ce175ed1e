#include "core/utilities.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// A double's exact decimal expansion never has more fractional digits than this (the smallest
// subnormal is 2^−1074); more decimals could only add zeros.
constexpr int kMaxDecimals = 1074;
// Sign, the 309 integer digits of the largest double, the point and the decimals.
constexpr std::size_t kFixedBufferSize = 1 + 309 + 1 + kMaxDecimals + 8;

constexpr double kSmallestMagnitude = 1e-12;
constexpr double kPerCent = 100.0;

constexpr std::uint64_t kBytesPerMegabyte = 1048576;
constexpr int kDefaultMemoryMB = 1024;

// Processor numbers are far below this on every kernel; a larger one means a damaged topology
// description, which is then ignored rather than walked.
constexpr int kMaxProcessors = 65536;
constexpr std::size_t kMaxTopologyFileSize = 65536;

constexpr int kMaxRoundingDecimals = 14;
constexpr std::array<double, kMaxRoundingDecimals + 1> kPowersOfTen{
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
// Scaling back multiplies by these rather than dividing by the powers above.
constexpr std::array<double, kMaxRoundingDecimals + 1> kInversePowersOfTen{
    1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14};
// From 2^52 on a double has no fraction, so there is nothing left to round.
constexpr double kNoFractionBeyond = 4503599627370496.0;

[[nodiscard]] constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

[[nodiscard]] constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The leading decimal number of the text: white space, an optional sign, digits with an
// optional point (at least one digit in all), and an exponent only when digits follow its
// "e". Nothing else counts as a number (no "inf", "nan" or hexadecimal), and a number beyond the
// double range counts as none. Read without the locale.
[[nodiscard]] std::optional<double> ParseLeadingDecimal(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    for (; i < n && IsDigit(text[i]); ++i)
        ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        for (; i < n && IsDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }

    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
    if (error != std::errc{} || end != text.data() + i) return std::nullopt;
    return negative ? -value : value;
}

[[nodiscard]] std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The whole text of a small file; nothing when it cannot be read or is larger than `limit`.
[[nodiscard]] std::optional<std::string> ReadSmallFile(const std::filesystem::path& file,
                                                       std::size_t limit)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string text(limit, '\0');
    stream.read(text.data(), static_cast<std::streamsize>(limit));
    const auto count = static_cast<std::size_t>(stream.gcount());
    if (stream.bad() || (count == limit && stream.peek() != std::ifstream::traits_type::eof()))
        return std::nullopt;
    text.resize(count);
    return text;
}

// A whole decimal integer, surrounded by nothing but white space.
[[nodiscard]] std::optional<long> ParseWholeInteger(std::string_view text)
{
    text = TrimBlanks(text);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

[[nodiscard]] std::optional<long> ReadIntegerFile(const std::filesystem::path& file)
{
    const std::optional<std::string> text = ReadSmallFile(file, 64);
    if (!text) return std::nullopt;
    return ParseWholeInteger(*text);
}

// The processors of a kernel processor list such as "0-3,6,8-11", each once and in order.
[[nodiscard]] std::optional<std::set<int>> ParseProcessorList(std::string_view text)
{
    std::set<int> processors;
    text = TrimBlanks(text);
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);

        const std::size_t dash = item.find('-');
        const std::optional<long> first = ParseWholeInteger(item.substr(0, dash));
        const std::optional<long> last =
            dash == std::string_view::npos ? first : ParseWholeInteger(item.substr(dash + 1));
        if (!first || !last || *first < 0 || *first > *last || *last >= kMaxProcessors)
            return std::nullopt;
        for (long processor = *first; processor <= *last; ++processor)
            processors.insert(static_cast<int>(processor));
    }
    return processors;
}

[[nodiscard]] int ComputeProcessorCoreCount()
{
    const int cores = CountPhysicalCores("/sys/devices/system/cpu");
    if (cores > 0) return cores;
    const unsigned logical = std::thread::hardware_concurrency();
    if (logical > 0) return static_cast<int>(std::min<unsigned>(logical, INT_MAX));
    return 1;
}

}  // namespace

std::string FormatDouble(int digits, double value)
{
    assert(digits >= 0 && "negative number of decimals");
    digits = std::clamp(digits, 0, kMaxDecimals);
    std::array<char, kFixedBufferSize> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, digits);
    assert(error == std::errc{} && "fixed-notation buffer too small");
    if (error != std::errc{}) return {};
    return std::string(buffer.data(), end);
}

std::string FormatDouble(int digits, float value)
{
    return FormatDouble(digits, static_cast<double>(value));
}

std::string TextPrecisionFormat(double value, int digits)
{
    return FormatDouble(digits, value);
}

std::string TextPrecisionFormat(float value, int digits)
{
    return FormatDouble(digits, static_cast<double>(value));
}

void TextPrecisionParse(std::string_view text, double& value)
{
    value = ParseLeadingDecimal(text).value_or(0.0);
}

void TextPrecisionParse(std::string_view text, float& value)
{
    const double number = ParseLeadingDecimal(text).value_or(0.0);
    value = std::abs(number) <= static_cast<double>(std::numeric_limits<float>::max())
                ? static_cast<float>(number)
                : 0.0f;
}

double DegreesToRadians(double degrees, bool normalize)
{
    const double radians = degrees * kDegreesToRadians;
    return normalize ? NormalizeAngle(radians) : radians;
}

double RadiansToDegrees(double radians, bool normalize)
{
    return (normalize ? NormalizeAngle(radians) : radians) / kDegreesToRadians;
}

double NormalizeAngle(double radians)
{
    double angle = std::fmod(radians, kTwoPi);
    if (angle < -kPi) angle += kTwoPi;
    if (angle > kPi) angle -= kTwoPi;
    return angle;
}

void Clamp(double& value, double low, double high)
{
    value = std::max(low, std::min(value, high));
}

void Clamp(float& value, double low, double high)
{
    value = static_cast<float>(std::max(low, std::min(static_cast<double>(value), high)));
}

void KeepMin(double* target, double value)
{
    assert(target != nullptr);
    if (target != nullptr && value < *target) *target = value;
}

void KeepMax(double* target, double value)
{
    assert(target != nullptr);
    if (target != nullptr && value > *target) *target = value;
}

double PercentDifference(double a, double b)
{
    a = std::abs(a);
    b = std::abs(b);
    const double larger = a > b ? a : b;
    if (larger < kSmallestMagnitude) return 0.0;
    double dResult = std::abs(a - b) * kPerCent / larger;
    Clamp(dResult, 0.0, kPerCent);
    return dResult;
}

double RoundToDecimals(double value, int decimals)
{
    assert(decimals >= 0 && "negative number of decimals");
    if (decimals < 0) return value;
    const auto n = static_cast<std::size_t>(std::min(decimals, kMaxRoundingDecimals));
    const double scaled = value * kPowersOfTen[n];
    // Also keeps infinities, not-a-number, and values whose scaling overflows, unchanged.
    if (!(std::abs(scaled) < kNoFractionBeyond)) return value;
    if (value > 0.0) return std::floor(scaled + 0.5) * kInversePowersOfTen[n];
    if (value < 0.0) return std::ceil(scaled - 0.5) * kInversePowersOfTen[n];
    return value;
}

float RoundToDecimals(float value, int decimals)
{
    return static_cast<float>(RoundToDecimals(static_cast<double>(value), decimals));
}

int CountSetBits(std::uint32_t word)
{
    return std::popcount(word);
}

int GetTotalPhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return kDefaultMemoryMB;
    const std::uint64_t megabytes = static_cast<std::uint64_t>(pages) *
                                    static_cast<std::uint64_t>(pageSize) / kBytesPerMegabyte;
    return static_cast<int>(std::min<std::uint64_t>(megabytes, INT_MAX));
}

int GetProcessorCoreCount()
{
    // Computed on the first call; the language makes that initialisation thread-safe.
    static const int count = ComputeProcessorCoreCount();
    return count;
}

int CountPhysicalCores(const std::filesystem::path& cpuFolder)
{
    const std::optional<std::string> online =
        ReadSmallFile(cpuFolder / "online", kMaxTopologyFileSize);
    if (!online) return 0;
    const std::optional<std::set<int>> processors = ParseProcessorList(*online);
    if (!processors) return 0;

    // Logical processors of one core share its package and core id.
    std::set<std::pair<long, long>> cores;
    for (const int processor : *processors) {
        const std::filesystem::path topology =
            cpuFolder / ("cpu" + std::to_string(processor)) / "topology";
        const std::optional<long> package = ReadIntegerFile(topology / "physical_package_id");
        const std::optional<long> core = ReadIntegerFile(topology / "core_id");
        if (!package || !core) return 0;
        cores.emplace(*package, *core);
    }
    return static_cast<int>(cores.size());
}
