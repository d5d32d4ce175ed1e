# What the source checks run with "cmake -P" share: a broken rule printed as
# "<SOURCE_NAME>/<file>:<line>: <what>" (the form editors jump to) and counted in `broken`, and a
# text split into its lines.

set(broken 0)
macro(report file line text)
    message(NOTICE "${SOURCE_NAME}/${file}:${line}: ${text}")
    math(EXPR broken "${broken} + 1")
endmacro()

# The lines of text as a list. Characters that CMake lists treat specially are dropped: no include
# path and no number contains them.
function(lines_of text out)
    string(REGEX REPLACE "[][;\\\\]" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()
