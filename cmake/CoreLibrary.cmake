# Core libraries hold the Qt-free logic of a subsystem. The check at the end of configuration
# fails the build when any of them, directly or through another library, links Qt.

set_property(GLOBAL PROPERTY TILVRANE_CORE_LIBRARIES "")

function(tilvrane_core_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY TILVRANE_CORE_LIBRARIES ${name})
endfunction()

function(_tilvrane_collect_links target out_var)
    set(seen ${${out_var}})
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS links interface_links)
        if(lib AND NOT lib IN_LIST seen AND NOT lib MATCHES "NOTFOUND")
            list(APPEND seen ${lib})
            if(TARGET ${lib})
                _tilvrane_collect_links(${lib} seen)
            endif()
        endif()
    endforeach()
    set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

function(tilvrane_check_cores_free_of_qt)
    get_property(cores GLOBAL PROPERTY TILVRANE_CORE_LIBRARIES)
    foreach(core IN LISTS cores)
        set(all_links "")
        _tilvrane_collect_links(${core} all_links)
        foreach(lib IN LISTS all_links)
            if(lib MATCHES "Qt")
                message(FATAL_ERROR "${core} is a Qt-free core library but links ${lib}")
            endif()
        endforeach()
    endforeach()
endfunction()

# The Qt side of a subsystem: widgets and handlers' helpers on top of its core library.
set_property(GLOBAL PROPERTY TILVRANE_UI_LIBRARIES "")

function(tilvrane_ui_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    set_property(GLOBAL APPEND PROPERTY TILVRANE_UI_LIBRARIES ${name})
endfunction()

# tilvrane_platform_sources(<target> <name>...)
# The system calls sit in files with one side for each system: adds <name>_windows.cpp to the
# Windows build and <name>_posix.cpp to the others.
function(tilvrane_platform_sources target)
    if(WIN32)
        set(side windows)
    else()
        set(side posix)
    endif()
    foreach(name IN LISTS ARGN)
        target_sources(${target} PRIVATE ${name}_${side}.cpp)
    endforeach()
endfunction()
