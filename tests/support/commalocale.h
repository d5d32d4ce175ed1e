// A scoped guard for tests of locale independence: sets LC_NUMERIC to the first installed locale
// whose decimal separator is "," (ctest compiles one into the build folder and points LOCPATH at
// it) and puts the previous one back at the end.
#pragma once

#include <clocale>
#include <string>

class CCommaLocale
{
  public:
    CCommaLocale() : m_previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr &&
                std::string(std::localeconv()->decimal_point) == ",") {
                m_active = true;
                return;
            }
        }
        std::setlocale(LC_NUMERIC, m_previous.c_str());
    }
    ~CCommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    CCommaLocale(const CCommaLocale&) = delete;
    CCommaLocale& operator=(const CCommaLocale&) = delete;

    // False when no such locale is installed (the test then skips).
    [[nodiscard]] bool IsActive() const { return m_active; }

  private:
    std::string m_previous;
    bool m_active = false;
};
