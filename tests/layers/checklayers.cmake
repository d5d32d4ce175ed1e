# The layer check of the source tree: reads every #include line and fails on an include that the
# layer table below does not allow. Run as
#   cmake -DSOURCE_DIR=<folder> -P checklayers.cmake
# Every broken rule is printed as "<file>:<line>: <what>", the form editors jump to, and the run
# ends with an error when there is at least one. Comments and conditional compilation are not
# interpreted: an #include line counts wherever it stands.
cmake_minimum_required(VERSION 3.25)

# ---- the rules ----------------------------------------------------------------------------------
# Folders depend downward only. Each row names a folder and what it may include besides itself and
# the folders under it; "*" is everything. Allowing a folder allows the folders under it. A folder
# without a row (cuts/parts) is part of the row above it; geometry/math has a row of its own, which
# keeps it a leaf that geometry uses and that uses nothing but core.
#
# The window's folders stand in floors on the whole core. Inside the fourth floor the 3D view
# draws its photo pictures with preview, and the design view stands on its editors: the view owns
# and opens them, while the editors know the view only by the interface it implements for them
# (ui/editors/editorhost.h), so no editor includes the view.
set(CORE_LAYERS "core geometry machine cuts commands toolpath simulation document filters")
set(UI_FLOOR_1 "${CORE_LAYERS} ui/base")
set(UI_FLOOR_2 "${UI_FLOOR_1} ui/taskdialog ui/ribbon")
set(UI_FLOOR_3 "${UI_FLOOR_2} ui/dialogs ui/libraries ui/toolpathoptions")
set(UI_FLOOR_4 "${UI_FLOOR_3} ui/views ui/editors ui/view3d ui/preview ui/panes")
set(LAYER_TABLE
    "core          :"
    "geometry      : core"
    "geometry/math : core"
    "machine       : core"
    "cuts          : core geometry machine"
    "commands      : core geometry machine cuts"
    "toolpath      : core geometry machine cuts"
    "simulation    : core geometry machine toolpath"
    "document      : core geometry machine cuts commands toolpath simulation"
    "filters       : core geometry cuts commands document"
    "ui/base            : ${CORE_LAYERS}"
    "ui/taskdialog      : ${UI_FLOOR_1}"
    "ui/ribbon          : ${UI_FLOOR_1}"
    "ui/dialogs         : ${UI_FLOOR_2}"
    "ui/libraries       : ${UI_FLOOR_2} ui/dialogs"
    "ui/toolpathoptions : ${UI_FLOOR_2} ui/dialogs"
    "ui/preview         : ${UI_FLOOR_3}"
    "ui/panes           : ${UI_FLOOR_3}"
    "ui/view3d          : ${UI_FLOOR_3} ui/preview"
    "ui/editors         : ${UI_FLOOR_3}"
    "ui/views           : ${UI_FLOOR_3} ui/editors"
    "ui/mainframe       : ${UI_FLOOR_4}"
    "ui/app             : *")

# The editors know the ribbon by the fields their host gives them (ui/editors/ribbonvalues.h) and
# by the names of its table (categories, lists): of ui/ribbon they include the table only, so that
# no editor reaches a widget of the ribbon.
set(RIBBON_LAYER ui/ribbon)
set(RIBBON_TABLE ui/ribbon/ribbontable.h)
set(RIBBON_BLIND_LAYER ui/editors)

# The only folder that includes Qt.
set(QT_LAYER ui)
# polyclipping stays inside geometry: only geometry's .cpp files and its one private bridge header
# include it, and only geometry's .cpp files include the bridge.
set(CLIPPER_LAYER geometry)
set(CLIPPER_BRIDGE geometry/clipperbridge.h)

# ---- reading the table --------------------------------------------------------------------------
set(LAYERS)
foreach(row IN LISTS LAYER_TABLE)
    string(REGEX MATCH "^ *([^ :]+) *:(.*)$" matched "${row}")
    set(layer "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "[^ ]+" allowed "${CMAKE_MATCH_2}")
    list(APPEND LAYERS "${layer}")
    set("ALLOWED_${layer}" "${allowed}")
endforeach()

# The row a folder belongs to: the longest row name that is the folder or a folder above it; empty
# when there is none.
function(layer_of folder out)
    set(best "")
    foreach(layer IN LISTS LAYERS)
        string(LENGTH "${layer}" length)
        string(LENGTH "${best}" bestLength)
        if((folder STREQUAL layer OR folder MATCHES "^${layer}/") AND length GREATER bestLength)
            set(best "${layer}")
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Whether the row `from` may include the row `to`.
function(may_include from to out)
    set(result FALSE)
    foreach(allowed IN LISTS from "ALLOWED_${from}")
        if(allowed STREQUAL "*")
            set(result TRUE)
        elseif(to STREQUAL allowed OR to MATCHES "^${allowed}/")
            set(result TRUE)
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# ---- the check ----------------------------------------------------------------------------------
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "SOURCE_DIR must name the source folder to check (-DSOURCE_DIR=...)")
endif()
get_filename_component(SOURCE_NAME "${SOURCE_DIR}" NAME)

file(GLOB_RECURSE FILES RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp"
     "${SOURCE_DIR}/*.cpp")
list(SORT FILES)
list(LENGTH FILES fileCount)
if(fileCount EQUAL 0)
    message(FATAL_ERROR "${SOURCE_DIR} holds no source files")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/sourcescan.cmake)
set(includeCount 0)

foreach(file IN LISTS FILES)
    get_filename_component(folder "${file}" DIRECTORY)
    layer_of("${folder}" layer)
    if(layer STREQUAL "")
        report("${file}" 1 "folder '${folder}' has no row in the layer table")
        continue()
    endif()
    set(isSource FALSE)
    if(file MATCHES "\\.cpp$")
        set(isSource TRUE)
    endif()

    # Declaring the clipper's names without its header is the same dependency as including it.
    file(READ "${SOURCE_DIR}/${file}" text)
    set(clipperAllowed FALSE)
    if(layer STREQUAL CLIPPER_LAYER AND (isSource OR file STREQUAL CLIPPER_BRIDGE))
        set(clipperAllowed TRUE)
    endif()
    string(FIND "${text}" "ClipperLib" position)
    if(NOT clipperAllowed AND NOT position EQUAL -1)
        string(SUBSTRING "${text}" 0 ${position} before)
        string(REGEX MATCHALL "\n" newlines "${before}")
        list(LENGTH newlines lineNumber)
        math(EXPR lineNumber "${lineNumber} + 1")
        report("${file}" ${lineNumber} "${layer} -> polyclipping: mentions ClipperLib, which only the .cpp files of ${CLIPPER_LAYER} and ${CLIPPER_BRIDGE} may use")
    endif()

    # Only the text up to the line of the last "include" can hold #include lines.
    string(FIND "${text}" "include" last REVERSE)
    if(last EQUAL -1)
        continue()
    endif()
    string(SUBSTRING "${text}" ${last} -1 tail)
    string(FIND "${tail}" "\n" endOfLine)
    if(NOT endOfLine EQUAL -1)
        math(EXPR headLength "${last} + ${endOfLine}")
        string(SUBSTRING "${text}" 0 ${headLength} text)
    endif()
    lines_of("${text}" lines)

    set(lineNumber 0)
    foreach(line IN LISTS lines)
        math(EXPR lineNumber "${lineNumber} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
            continue()
        endif()
        math(EXPR includeCount "${includeCount} + 1")
        set(quoted FALSE)
        if(CMAKE_MATCH_1 STREQUAL "\"")
            set(quoted TRUE)
        endif()
        set(path "${CMAKE_MATCH_2}")
        set(shown "<${path}>")
        if(quoted)
            set(shown "\"${path}\"")
        endif()

        if(path MATCHES "^(Q[A-Za-z]|qt|q[a-z0-9_]*\\.h$)")
            if(NOT (layer STREQUAL QT_LAYER OR layer MATCHES "^${QT_LAYER}/"))
                report("${file}" ${lineNumber} "${layer} -> Qt: ${shown}, Qt belongs to ${QT_LAYER} only")
            endif()
            continue()
        endif()
        if(path MATCHES "^polyclipping/|(^|/)clipper\\.hpp$")
            if(NOT clipperAllowed)
                report("${file}" ${lineNumber} "${layer} -> polyclipping: ${shown}, only the .cpp files of ${CLIPPER_LAYER} and ${CLIPPER_BRIDGE} may include it")
            endif()
            continue()
        endif()
        # An angle-bracket include whose first folder is one of the source folders is a project
        # header all the same (the source folder is on the include path): it is checked like a
        # quoted one, so a layer cannot reach past the table by changing its quotes.
        if(NOT quoted)
            string(REGEX MATCH "^[^/]+/" firstFolder "${path}")
            if(firstFolder STREQUAL "" OR NOT IS_DIRECTORY "${SOURCE_DIR}/${firstFolder}")
                continue()
            endif()
        endif()

        # A project header is named from the source folder, or relative to the including file.
        if(path MATCHES "^\\.")
            cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${SOURCE_DIR}/${folder}" NORMALIZE
                       OUTPUT_VARIABLE absolute)
            file(RELATIVE_PATH path "${SOURCE_DIR}" "${absolute}")
        elseif(NOT path MATCHES "/")
            set(path "${folder}/${path}")
        endif()
        if(path STREQUAL CLIPPER_BRIDGE AND NOT (layer STREQUAL CLIPPER_LAYER AND isSource))
            report("${file}" ${lineNumber} "${layer} -> ${CLIPPER_BRIDGE}: the clipper bridge is private to the .cpp files of ${CLIPPER_LAYER}")
            continue()
        endif()
        if(layer STREQUAL RIBBON_BLIND_LAYER AND path MATCHES "^${RIBBON_LAYER}/"
           AND NOT path STREQUAL RIBBON_TABLE)
            report("${file}" ${lineNumber} "${layer} -> ${RIBBON_LAYER}: ${shown}, the editors know the ribbon by its fields (ui/editors/ribbonvalues.h) and its table (${RIBBON_TABLE}) only")
            continue()
        endif()
        get_filename_component(targetFolder "${path}" DIRECTORY)
        layer_of("${targetFolder}" target)
        if(target STREQUAL "")
            may_include("${layer}" "${targetFolder}" allowed)
            if(NOT allowed)
                report("${file}" ${lineNumber} "${layer} -> ${targetFolder}: ${shown} is in no folder of the layer table")
            endif()
            continue()
        endif()
        may_include("${layer}" "${target}" allowed)
        if(NOT allowed)
            list(JOIN "ALLOWED_${layer}" ", " allowedText)
            if(allowedText STREQUAL "")
                set(allowedText "nothing else")
            endif()
            report("${file}" ${lineNumber} "${layer} -> ${target}: ${shown} is not allowed, ${layer} may include ${allowedText}")
        endif()
    endforeach()
endforeach()

if(broken EQUAL 1)
    message(FATAL_ERROR "1 break of the layer rules in ${SOURCE_DIR}")
elseif(broken GREATER 1)
    message(FATAL_ERROR "${broken} breaks of the layer rules in ${SOURCE_DIR}")
endif()
message(STATUS "${fileCount} files, ${includeCount} includes: every include keeps to the layer rules")
