// The dialects machine programs are written in (G-code, ShopBot), each described once: the name
// the lists show, the file-dialog filter and default suffix of its programs, the rate unit of its
// feeds, whether it can ask an automatic changer for a tool, and the texts that go with its
// choices (the machine check's warning when the machine's rate unit is not the dialect's, the
// program dialog's note when it changes no tool).
//
// The machine configuration builds its output list and its rate-unit warning from the table, the
// program dialog its filters, suffix and note, and the program writer (toolpath/dialectwriter.h)
// its rate unit and tool changes. Texts are string-table numbers; a filter text reads
// "Name (*.ext)|*.ext".
//
// EProgramDialect numbers the dialects as machine files store them ("DefaultOutput"); the table
// has one row per value, in order. Machine files and dialogs hand over known dialects only (an
// unknown number read from a file keeps the current dialect with a warning), so a dialect the
// table does not describe is a programming error and stops the program.
//
// A new dialect is one value of EProgramDialect, one row here (programdialect.cpp), and its writer
// (one file and one row in toolpath/dialectwriter.cpp).
#pragma once

#include "core/filecode.h"
#include "core/units.h"

#include <span>
#include <string_view>

// The dialect of the machine programs, numbered as machine files store it ("DefaultOutput").
enum class EProgramDialect : int
{
    GCode = 0,
    ShopBot = 1,
};

template <>
struct CFileCodeRange<EProgramDialect>
{
    static constexpr EProgramDialect first = EProgramDialect::GCode;
    static constexpr EProgramDialect last = EProgramDialect::ShopBot;
};

struct CProgramDialect
{
    EProgramDialect dialect = EProgramDialect::GCode;
    // The string-table numbers of the name in the output lists and of the file-dialog filter.
    unsigned name = 0;
    unsigned fileFilter = 0;
    // The suffix a program file is given when the user types none (without the dot).
    std::string_view suffix;
    // Whether feeds are given per second rather than per minute.
    bool perSecondRates = false;
    // The warning of the machine check when the machine's rate unit is per second while the
    // dialect's is per minute, or the other way round.
    unsigned rateUnitWarning = 0;
    // Whether the dialect has a command that asks an automatic changer for a tool by its number.
    bool toolChange = false;
    // The program dialog's note for a dialect without that command (0 for a dialect with it).
    unsigned noToolChangeNote = 0;

    // The rate unit of the program's feeds, for a program in the length unit: the first of
    // CUnits' listed rate units that is metric with a millimetre program and per minute or per
    // second as the dialect wants.
    [[nodiscard]] ERateUnit GetRateUnit(ELengthUnit units) const;

    // Every dialect, in the order of their numbers.
    [[nodiscard]] static std::span<const CProgramDialect> Dialects();
    // The description of a dialect.
    [[nodiscard]] static const CProgramDialect& Of(EProgramDialect dialect);
};
