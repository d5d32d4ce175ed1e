#include "toolpath/programtext.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>

namespace {

// The largest tool number a controller's T word is trusted with.
constexpr int kMaxToolNumber = 99'999'999;

}  // namespace

void AppendFixed(std::string& text, double value, int digits)
{
    assert(digits >= 0 && digits <= 17 && "digits out of range");
    digits = std::clamp(digits, 0, 17);
    // Room for 309 integer digits of the largest double, a sign, a point and the decimals.
    std::array<char, 340> buffer;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, digits);
    assert(error == std::errc{});
    if (error != std::errc{}) return;
    text.append(buffer.data(), end);
}

std::string SafeCommentText(std::string_view name)
{
    std::string safe;
    safe.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '(') {
            safe += '[';
        } else if (c == ')') {
            safe += ']';
        } else if (c < 0x20 || c == 0x7F) {
            safe += ' ';
        } else if (c < 0x80) {
            safe += static_cast<char>(c);
        } else {
            // One "?" per UTF-8 sequence: skip the continuation bytes of a lead byte.
            safe += '?';
            if (c >= 0xC0)
                while (i + 1 < name.size() &&
                       (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80)
                    ++i;
        }
    }
    return safe;
}

std::optional<int> ParseToolNumber(std::string_view toolNumber)
{
    constexpr std::string_view blanks = " \t";
    const auto first = toolNumber.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    toolNumber = toolNumber.substr(first, toolNumber.find_last_not_of(blanks) - first + 1);
    if (!std::all_of(toolNumber.begin(), toolNumber.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, error] =
        std::from_chars(toolNumber.data(), toolNumber.data() + toolNumber.size(), value);
    if (error != std::errc{} || end != toolNumber.data() + toolNumber.size() ||
        value > kMaxToolNumber)
        return std::nullopt;
    return value;
}
