# Run by ctest as `cmake -DMODE=prepare|check -DROOT=... [-DTESTS=a,b,...] -P TestSandbox.cmake`, around every
# test (a fixture): each test process is given a folder of its own below ROOT for its home (HOME, XDG_CONFIG_HOME,
# XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME), its temporary files (TMPDIR) and its runtime files
# (XDG_RUNTIME_DIR); see pictosort_add_test().
#   prepare  makes those folders anew, empty, for the tests named in TESTS.
#   check    fails, naming the test and what it left, when any of them is not empty after the tests: a test that
#            wrote into its home writes into the user's own home when run by hand, and one that left files in its
#            temporary folder leaves them in /tmp.
cmake_minimum_required(VERSION 3.25)

if(MODE STREQUAL "prepare")
    # rm rather than file(REMOVE_RECURSE): what cannot be removed (a file system a crashed test left mounted)
    # stays, and the check names it, instead of no test running at all.
    execute_process(COMMAND rm -rf -- "${ROOT}")
    string(REPLACE "," ";" tests "${TESTS}")
    foreach(test IN LISTS tests)
        file(MAKE_DIRECTORY "${ROOT}/${test}/home" "${ROOT}/${test}/tmp" "${ROOT}/${test}/runtime")
        # The runtime folder must be the user's alone, or Qt does not take it.
        file(CHMOD "${ROOT}/${test}/runtime" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    endforeach()
elseif(MODE STREQUAL "check")
    set(faults "")
    file(GLOB tests LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/*")
    foreach(test IN LISTS tests)
        foreach(kind IN ITEMS home tmp runtime)
            set(folder "${ROOT}/${test}/${kind}")
            file(GLOB left LIST_DIRECTORIES true "${folder}/*")
            if(NOT left)
                continue()
            endif()
            file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE "${folder}" "${folder}/*")
            list(SUBLIST files 0 8 files)
            list(JOIN files ", " files)
            if(kind STREQUAL "home")
                string(APPEND faults "\n  ${test} wrote into its home folder (run by hand, into the user's): ${files}")
            elseif(kind STREQUAL "tmp")
                string(APPEND faults "\n  ${test} left files in its temporary folder (run by hand, in /tmp): ${files}")
            else()
                string(APPEND faults "\n  ${test} left files in its runtime folder: ${files}")
            endif()
        endforeach()
    endforeach()
    if(faults)
        message(FATAL_ERROR "Tests touched what is not theirs (below ${ROOT}):${faults}")
    endif()
    message(STATUS "No test wrote into its home folder or left a temporary file.")
else()
    message(FATAL_ERROR "MODE must be prepare or check")
endif()
