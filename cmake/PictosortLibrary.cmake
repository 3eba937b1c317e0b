# One static library per folder of src/: every .cpp of the folder goes in, so adding a file needs no edit here.
# EXCLUDE names files (globs) of the folder that another library of it holds instead.
function(pictosort_library name)
    cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    foreach(pattern IN LISTS ARG_EXCLUDE)
        file(GLOB excluded CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
        if(excluded)
            list(REMOVE_ITEM sources ${excluded})
        endif()
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# One QtTest executable per source file tests/<area>/tst_*.cpp, linked with a support library from tests/support
# (SUPPORT, the window helpers unless named).
# Tests run offscreen, in the C.UTF-8 locale and so in English (LANGUAGE, which would choose a translation, is
# empty), and any message box that a test did not script aborts the test instead of waiting for a click that never
# comes. Each runs with a home, a temporary folder and a runtime folder
# of its own below PICTOSORT_TEST_HOMES, which the fixture of cmake/TestSandbox.cmake makes empty before the
# tests and checks after them: a test must never write into the user's home or leave anything behind. Run by
# hand, a test gives itself such folders (tests/support/private_home.cpp).
set(PICTOSORT_TEST_HOMES ${CMAKE_BINARY_DIR}/test-homes)
function(pictosort_add_test source)
    get_filename_component(name ${source} NAME_WE)
    cmake_parse_arguments(ARG "" "TIMEOUT;SUPPORT" "LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(NOT ARG_SUPPORT)
        set(ARG_SUPPORT pictosort_test_support)
    endif()
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_SUPPORT} ${ARG_LIBS} pictosort_test_private_home)
    add_test(NAME ${name} COMMAND ${name})
    set(home ${PICTOSORT_TEST_HOMES}/${name}/home)
    set(environment QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE= PICTOSORT_TEST=1 QT_LOGGING_RULES=qt.qpa.*=false
        PICTOSORT_TEST_HOME=${home} HOME=${home} XDG_CONFIG_HOME=${home}/.config XDG_DATA_HOME=${home}/.local/share
        XDG_STATE_HOME=${home}/.local/state XDG_CACHE_HOME=${home}/.cache TMPDIR=${PICTOSORT_TEST_HOMES}/${name}/tmp
        XDG_RUNTIME_DIR=${PICTOSORT_TEST_HOMES}/${name}/runtime)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}"
        FIXTURES_REQUIRED test_homes)
    set_property(GLOBAL APPEND PROPERTY PICTOSORT_TESTS ${name})
endfunction()
