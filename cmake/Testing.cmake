# cd_add_test(NAME SOURCES src... LIBS lib... [GUI])
# One GoogleTest program registered with CTest. GUI programs carry the label "gui" and
# run under a virtual X server with the X11 backend of GTK.
include(GoogleTest)
find_program(XVFB_RUN xvfb-run)

function(cd_add_test name)
    cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} cdtestsupport GTest::gtest Threads::Threads)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(T_GUI)
        target_link_libraries(${name} PRIVATE cdtestsupport_gui)
        if(NOT XVFB_RUN)
            message(FATAL_ERROR "xvfb-run is needed for the GUI tests")
        endif()
        add_test(NAME ${name}
                 COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                         env GDK_BACKEND=x11 NO_AT_BRIDGE=1 $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT ${T_TIMEOUT})
    else()
        target_link_libraries(${name} PRIVATE cdtestsupport_main)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT})
    endif()
endfunction()
