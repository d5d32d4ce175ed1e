#pragma once

// A name given a number of the command range breaks the rule, whether the header names the
// number or not; values of that range that are no command, written otherwise, keep it.
class CEditor
{
  public:
    static constexpr int kChildId = 32821;
    static constexpr int kOpenCommand{32771};
    static constexpr int kANameSoLongThatTheFormattedNumberStandsOnTheLineAfterTheEqualsSign =
        32900;
    static constexpr int kPixels = 50'000;
    static constexpr int kMask = 0x8000;
    static constexpr unsigned kMessage = 61713;
    static constexpr int kLimit = 327710;
};

#define EDITOR_COMMAND 33001
enum
{
    kFirst = 40000u,
};
