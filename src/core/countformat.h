// CCountFormat: how a count (of holes, moves, passes) is written in a message the user reads: its
// digits grouped as the user's locale groups them ("1,000,000", "1.000.000"). Only the user
// interface knows the locale; it hands the core its way of writing counts through the settings
// services (CSettingsServices::GetCountFormat), and a worker thread keeps the way it was started
// with. Numbers in files and programs never go through it: they are written to be read back
// (std::to_chars).
//
// Contract: Format may be called from any thread at once; an implementation holds nothing that
// changes after it is made.
#pragma once

#include <cstdint>
#include <string>

class CCountFormat
{
  public:
    CCountFormat(const CCountFormat&) = delete;
    CCountFormat& operator=(const CCountFormat&) = delete;
    virtual ~CCountFormat() = default;

    // The count as the user reads it.
    [[nodiscard]] virtual std::string Format(std::uint64_t count) const = 0;

  protected:
    CCountFormat() = default;
};

// The count as the calling thread's services write counts for the user.
[[nodiscard]] std::string FormatUserCount(std::uint64_t count);
// A whole number held as a double (a count worked out before anything is made), rounded, as
// FormatUserCount writes it; one that is no count (not a number, negative or beyond the largest
// count) in plain digits, ungrouped.
[[nodiscard]] std::string FormatUserWholeNumber(double count);
