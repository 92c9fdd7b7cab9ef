# tilvrane_test(<name> SOURCES <files...> LIBS <libs...> [GUI] [SLOW <gtest patterns...>])
# A GoogleTest executable registered with ctest as one entry: all its cases run in one process,
# which costs far less than a process per case. Cases matching SLOW run in a second entry
# <name>_slow labelled "slow", which the sanitizer run leaves out (ctest -LE slow). GUI tests get
# a QApplication on the offscreen platform, so they need no display.
function(tilvrane_test name)
    cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;SLOW" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gmock)
    if(EMSCRIPTEN)
        # Under node, with the machine's own files; the module is one file, which node loads without fetch.
        target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
    endif()
    if(T_GUI)
        target_link_libraries(${name} PRIVATE gui_test_main)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    set(entries ${name})
    if(EMSCRIPTEN)
        add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${TILVRANE_WEB_TEST_EXCLUDES})
        return()
    endif()
    if(T_SLOW)
        string(JOIN ":" slow ${T_SLOW})
        add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${slow})
        add_test(NAME ${name}_slow COMMAND ${name} --gtest_filter=${slow})
        set_tests_properties(${name}_slow PROPERTIES LABELS slow)
        list(APPEND entries ${name}_slow)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    if(T_GUI)
        set_tests_properties(${entries} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()

# tilvrane_test_as_normal_user(<test program> <gtest filter>)
# Runs the cases of a test program matching the filter once more as the user "nobody", for the
# cases where permissions matter: root ignores them, and those cases skip themselves under root.
function(tilvrane_test_as_normal_user name filter)
    if(EMSCRIPTEN)
        return() # node runs as the user who runs the tests
    endif()
    add_test(NAME ${name}_as_normal_user
        COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/as-normal-user.sh $<TARGET_FILE:${name}>
            --gtest_filter=${filter})
endfunction()

# Adds those of the given subdirectories that have a CMakeLists.txt.
function(tilvrane_add_present_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()
