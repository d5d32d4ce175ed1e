// Codes that files store as numbers (length and rate units, machining styles, cutting directions,
// the rotation of the machine's axes) are scoped enumerations in the program, each value equal to
// the number files hold for it, so that no bare number stands for a code anywhere else. The
// numbers meet the codes only where a file is read or written, through these two functions.
//
// Every such enumeration runs without gaps from its first to its last value, and its header says
// so by specialising CFileCodeRange beside it. A number read from a file is never cast into an
// enumeration unchecked: CodeFromFileNumber answers nothing for a number outside the range, and
// the reader refuses it with its own message.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>

// The first and last value of a file code enumeration: specialise with
//   static constexpr E first = ...;
//   static constexpr E last = ...;
template <class E>
struct CFileCodeRange;

// The number a file stores for a code.
template <class E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr int ToFileNumber(E code)
{
    return static_cast<int>(code);
}

// The code a number read from a file stands for; nothing when the number names no code.
template <class E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr std::optional<E> CodeFromFileNumber(int number)
{
    if (number < ToFileNumber(CFileCodeRange<E>::first) ||
        number > ToFileNumber(CFileCodeRange<E>::last))
        return std::nullopt;
    return static_cast<E>(number);
}

// True when the code is one of the enumeration's values (a code made by a cast may not be).
template <class E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr bool IsKnownFileCode(E code)
{
    return CodeFromFileNumber<E>(ToFileNumber(code)).has_value();
}

// The place of a code among the enumeration's values (0 for the first), for tables that hold a
// row per code.
template <class E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr std::size_t FileCodeIndex(E code)
{
    return static_cast<std::size_t>(ToFileNumber(code) - ToFileNumber(CFileCodeRange<E>::first));
}

// Whether a table holds one row per code of the enumeration, in the order of their numbers (the
// row's code is its member code). Tables that describe each code assert it at compile time, so
// that FileCodeIndex finds every code's row.
template <class E, class TRow, std::size_t N>
requires std::is_enum_v<E>
[[nodiscard]] constexpr bool HasRowPerFileCode(const std::array<TRow, N>& rows, E TRow::*code)
{
    if (N != FileCodeIndex(CFileCodeRange<E>::last) + 1) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (FileCodeIndex(rows[i].*code) != i) return false;
    return true;
}
