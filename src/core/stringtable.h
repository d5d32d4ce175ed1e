// The program's numbered user-visible texts (messages, unit names, button captions, help page
// names). Texts are UTF-8 and quoted exactly as the program shows them; the numbers are the ones
// the rest of the program and its files refer to.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The text of string number id; an empty string when the number is unknown.
[[nodiscard]] const std::string& GetResourceString(unsigned id);

// The text of string number id with argument in place of its first "%s" (the argument is never
// read as a format); the text alone when it has none.
[[nodiscard]] std::string GetResourceStringWith(unsigned id, std::string_view argument);

// The text of string number id with "%1", "%2", ... replaced by the arguments in that order, in
// one pass: an argument that holds a placeholder keeps it as it is. A placeholder without an
// argument stays.
[[nodiscard]] std::string
GetResourceStringWithArguments(unsigned id, std::initializer_list<std::string_view> arguments);

// True when the table's numbers are strictly increasing (the lookup relies on it).
[[nodiscard]] bool IsStringTableOrdered();
