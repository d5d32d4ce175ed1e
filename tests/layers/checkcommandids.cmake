# The command-id check of the window's sources: every command id has one name, in
# ui/base/commandids.h, and no other file of ui writes or defines a command's number. Run as
#   cmake -DSOURCE_DIR=<folder> -P checkcommandids.cmake
# Every broken rule is printed as "<file>:<line>: <what>", the form editors jump to, and the run
# ends with an error when there is at least one.
#
# Two rules hold outside the header:
# - A command id is a value of the header from 32768 up (the range commands take; the smaller
#   numbers there are edit boxes whose numbers strings and cursors share, so a bare one cannot be
#   told from them). A decimal literal with such a value breaks the rule wherever it stands,
#   comments and strings included: the name says which command is meant, the number does not.
# - A name given a number of the command range (32768 to 61439; the string table's messages take
#   the numbers above it) defines a command id where nobody looks for one, whether or not the
#   header names that number: "kName = 32821", "kName{32821}", "#define NAME 32821", and a number
#   on the line after "kName =". A value of that range that is no command is written with a
#   digit separator (50'000) or in hexadecimal.
# Hexadecimal literals, longer numbers and decimals are other tokens and never match.
cmake_minimum_required(VERSION 3.25)

set(HEADER ui/base/commandids.h)
set(FIRST_COMMAND_ID 32768)
set(LAST_COMMAND_NUMBER 61439)

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "SOURCE_DIR must name the source folder to check (-DSOURCE_DIR=...)")
endif()
get_filename_component(SOURCE_NAME "${SOURCE_DIR}" NAME)
if(NOT EXISTS "${SOURCE_DIR}/${HEADER}")
    message(FATAL_ERROR "${SOURCE_DIR} has no ${HEADER}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/sourcescan.cmake)

# The lines of a file of the source folder as a list.
function(read_lines file out)
    file(READ "${SOURCE_DIR}/${file}" text)
    lines_of("${text}" lines)
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# ---- the header: one name per id -----------------------------------------------------------------
read_lines(${HEADER} lines)
set(COMMAND_IDS)
set(lineNumber 0)
foreach(line IN LISTS lines)
    math(EXPR lineNumber "${lineNumber} + 1")
    if(NOT line MATCHES "constexpr int (k[A-Za-z0-9_]+) = ([0-9]+)")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    if(DEFINED "NAME_OF_${value}")
        report(${HEADER} ${lineNumber} "id ${value} has two names, ${NAME_OF_${value}} and ${name}")
        continue()
    endif()
    set("NAME_OF_${value}" ${name})
    if(value GREATER_EQUAL FIRST_COMMAND_ID)
        list(APPEND COMMAND_IDS ${value})
    endif()
endforeach()
list(LENGTH COMMAND_IDS idCount)
if(idCount EQUAL 0)
    message(FATAL_ERROR "${HEADER} names no command id")
endif()

# ---- every other file of ui: no command by number --------------------------------------------------
# A name and the number it is given ("kName = 32821", "kName{32821}", "#define NAME 32821"), and a
# line that ends before the number comes ("kName =").
set(NAME "[A-Za-z_][A-Za-z0-9_]*")
set(NUMBER "[0-9][A-Za-z0-9_.']*")
set(DEFINITION "(${NAME})[ \t]*[={][ \t]*(${NUMBER})")
set(MACRO "#[ \t]*define[ \t]+(${NAME})[ \t]+(${NUMBER})")
set(OPEN_DEFINITION "(${NAME})[ \t]*=[ \t]*$")

# The command-range number a token is (empty: none).
function(command_number token out)
    set(value "")
    if(token MATCHES "^([0-9]+)[uU]?$" AND CMAKE_MATCH_1 GREATER_EQUAL FIRST_COMMAND_ID
       AND CMAKE_MATCH_1 LESS_EQUAL LAST_COMMAND_NUMBER)
        set(value ${CMAKE_MATCH_1})
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Reports a name given a command-range number; `defined` collects the numbers reported.
macro(report_definition file line name token)
    command_number("${token}" value)
    if(NOT value STREQUAL "")
        set(named "")
        if(DEFINED "NAME_OF_${value}")
            set(named "; its name is RIBBON_COMMAND::${NAME_OF_${value}}")
        endif()
        report(${file} ${line} "${name} = ${value}: a command id defined outside ${HEADER}${named}")
        list(APPEND defined ${value})
    endif()
endmacro()

file(GLOB_RECURSE FILES RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/ui/*.h" "${SOURCE_DIR}/ui/*.cpp")
list(REMOVE_ITEM FILES ${HEADER})
list(SORT FILES)
foreach(file IN LISTS FILES)
    file(STRINGS "${SOURCE_DIR}/${file}" numbered REGEX "[0-9][0-9][0-9][0-9][0-9]")
    if(numbered STREQUAL "")
        continue()
    endif()
    read_lines(${file} lines)
    set(lineNumber 0)
    set(openName "")
    foreach(line IN LISTS lines)
        math(EXPR lineNumber "${lineNumber} + 1")
        set(nameBefore "${openName}")
        set(openName "")
        if(line MATCHES "${OPEN_DEFINITION}")
            set(openName "${CMAKE_MATCH_1}")
        endif()
        if(NOT line MATCHES "[0-9][0-9][0-9][0-9][0-9]")
            continue()
        endif()
        set(defined)
        if(NOT nameBefore STREQUAL "" AND line MATCHES "^[ \t]*(${NUMBER})")
            report_definition(${file} ${lineNumber} ${nameBefore} "${CMAKE_MATCH_1}")
        endif()
        string(REGEX MATCHALL "${DEFINITION}" definitions "${line}")
        foreach(definition IN LISTS definitions)
            string(REGEX MATCH "^${DEFINITION}$" matched "${definition}")
            report_definition(${file} ${lineNumber} ${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
        endforeach()
        if(line MATCHES "${MACRO}")
            report_definition(${file} ${lineNumber} ${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
        endif()
        string(REGEX MATCHALL "[A-Za-z0-9_.']*[0-9][0-9][0-9][0-9][0-9][A-Za-z0-9_.']*" tokens
                              "${line}")
        foreach(token IN LISTS tokens)
            if(token MATCHES "^([0-9]+)[uU]?$" AND CMAKE_MATCH_1 IN_LIST COMMAND_IDS
               AND NOT CMAKE_MATCH_1 IN_LIST defined)
                set(value ${CMAKE_MATCH_1})
                report(${file} ${lineNumber}
                       "command id ${value} written as a number; its name is RIBBON_COMMAND::${NAME_OF_${value}}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(broken GREATER 0)
    message(FATAL_ERROR "${broken} breaks of the command-id rules")
endif()
message(STATUS
        "${idCount} command ids, each named once and written and defined by name in ${SOURCE_NAME}/ui")
