// The program's numbered user-visible texts (messages, unit names, button captions, help page
// names). Texts are UTF-8 and quoted exactly as the program shows them; the numbers are the ones
// the rest of the program and its files refer to.
#pragma once

#include <string>

// The text of string number id; an empty string when the number is unknown.
[[nodiscard]] const std::string& GetResourceString(unsigned id);

// True when the table's numbers are strictly increasing (the lookup relies on it).
[[nodiscard]] bool IsStringTableOrdered();
