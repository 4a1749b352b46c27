# cd_add_test(NAME SOURCES src... LIBS lib... [GUI] [TIMEOUT seconds])
# One GoogleTest program; each of its cases is a CTest test of its own, so a failure names
# its case and cases run side by side. GUI programs carry the label "gui" and each case
# runs on a virtual X server of its own (tests/support/run-on-xvfb.sh) with the X11
# backend of GTK.
include(GoogleTest)
find_program(XVFB Xvfb)
set(CD_XVFB_LAUNCHER ${CMAKE_SOURCE_DIR}/tests/support/run-on-xvfb.sh)

function(cd_add_test name)
    cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} cdtestsupport GTest::gtest Threads::Threads)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    if(T_GUI)
        target_link_libraries(${name} PRIVATE cdtestsupport_gui)
        if(NOT XVFB)
            message(FATAL_ERROR "Xvfb is needed for the GUI tests")
        endif()
        # The launcher lists the cases without a display and runs each case on its own server.
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CD_XVFB_LAUNCHER})
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS gui TIMEOUT ${T_TIMEOUT})
    else()
        target_link_libraries(${name} PRIVATE cdtestsupport_main)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT})
    endif()
endfunction()
