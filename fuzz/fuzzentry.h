// What every fuzz target's entry does before it reads an input: the test services installed and
// every class a part file can name registered, once per process; the services' state reset for
// each input; the input's bytes taken as text.
#pragma once

#include "cuts/parts/registerparts.h"
#include "support/testservices.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

inline std::string_view PrepareFuzzInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        SetApplicationServices(&TestApplicationServices());
        RegisterPartFileClasses();
        return true;
    }();
    (void)initialised;
    ResetTestServices();
    return {reinterpret_cast<const char*>(data), size};  // NOLINT: bytes as text
}
