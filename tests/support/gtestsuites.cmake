# Registers one ctest test per GoogleTest suite of a test program, so that `ctest -j` runs the
# suites of one program side by side instead of the whole program as one serial process. Included
# by ctest (the test folder's TEST_INCLUDE_FILES) each time it reads the tests: the program lists
# its tests (--gtest_list_tests) and every suite becomes "<folder>.<suite>", run with the filter
# "<suite>.*". One process per suite rather than per test keeps the start-up cost of a sanitised
# program (hundreds of suites, thousands of tests) small.
#
# A program that is missing or cannot list its tests becomes one failing test that says so, never
# a silently empty suite.
#
#   mirvex_add_gtest_suites(<folder> <program> <fixture> <timeouts> <environment...>)
# Every suite requires the test fixture and runs with the environment entries ("NAME=value"),
# within its time limit in seconds: the entry "<folder>.<suite>=<seconds>" of the timeouts list,
# else the list's first entry.
function(mirvex_add_gtest_suites folder program fixture timeouts)
    set(environment ${ARGN})
    list(GET timeouts 0 default_timeout)
    if(NOT EXISTS "${program}")
        add_test("${folder}.NOT_BUILT" "${program}")
        set_tests_properties("${folder}.NOT_BUILT" PROPERTIES TIMEOUT ${default_timeout})
        return()
    endif()
    execute_process(COMMAND "${program}" --gtest_list_tests
                    OUTPUT_VARIABLE listing
                    ERROR_VARIABLE errors
                    RESULT_VARIABLE status
                    TIMEOUT 120)
    if(NOT status EQUAL 0)
        add_test("${folder}.CANNOT_LIST_TESTS" "${program}" --gtest_list_tests)
        set_tests_properties("${folder}.CANNOT_LIST_TESTS" PROPERTIES TIMEOUT ${default_timeout})
        return()
    endif()
    # Lines that do not start with a blank name a suite ("Suite." or "Prefix/Suite/0.  # ...").
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(count 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ #][^ ]*)\\.")
            set(suite "${CMAKE_MATCH_1}")
            set(timeout ${default_timeout})
            foreach(entry IN LISTS timeouts)
                if(entry MATCHES "^([^=]+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL "${folder}.${suite}")
                    set(timeout ${CMAKE_MATCH_2})
                endif()
            endforeach()
            add_test("${folder}.${suite}" "${program}" "--gtest_filter=${suite}.*")
            set_tests_properties("${folder}.${suite}" PROPERTIES FIXTURES_REQUIRED "${fixture}"
                                                                 ENVIRONMENT "${environment}"
                                                                 TIMEOUT ${timeout})
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    if(count EQUAL 0)
        add_test("${folder}.NO_TESTS" "${program}" --gtest_list_tests)
        set_tests_properties("${folder}.NO_TESTS" PROPERTIES WILL_FAIL ON TIMEOUT ${default_timeout})
    endif()
endfunction()
