# tilvrane-cli.exe's version information, icon and manifest, compiled with mingw-w64's windres,
# and, in Release, its symbols stripped and no link time written, at link. Included by the
# top-level CMakeLists.txt before the subdirectories, so that the resource language is known
# where the program is defined.
if(WIN32)
    enable_language(RC)
    find_program(TILVRANE_ICOTOOL icotool REQUIRED)
endif()

# Gives `target` the resources made from packaging/windows/TARGET.rc.in and TARGET.manifest.in;
# does nothing outside the Windows build.
function(tilvrane_windows_resources target)
    if(NOT WIN32)
        return()
    endif()
    set(here ${PROJECT_SOURCE_DIR}/packaging/windows)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/windows)
    # The icon holds the window's sizes in BMP form and the 256-pixel one as PNG, as Windows
    # keeps large icons.
    set(pngs)
    foreach(size 16 32 48 64 128)
        if(EXISTS ${PROJECT_SOURCE_DIR}/app/icons/tilvrane-${size}.png)
            list(APPEND pngs ${PROJECT_SOURCE_DIR}/app/icons/tilvrane-${size}.png)
        else()
            list(APPEND pngs ${PROJECT_SOURCE_DIR}/packaging/icons/tilvrane-${size}.png)
        endif()
    endforeach()
    set(large ${PROJECT_SOURCE_DIR}/packaging/icons/tilvrane-256.png)
    set(TILVRANE_ICON ${out}/tilvrane.ico)
    add_custom_command(OUTPUT ${TILVRANE_ICON}
        COMMAND ${TILVRANE_ICOTOOL} --create --output=${TILVRANE_ICON} ${pngs} --raw=${large}
        DEPENDS ${pngs} ${large}
        VERBATIM)
    set(TILVRANE_MANIFEST ${out}/${target}.manifest)
    configure_file(${here}/${target}.manifest.in ${TILVRANE_MANIFEST} @ONLY)
    configure_file(${here}/${target}.rc.in ${out}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${out}/${target}.rc)
    # windres reads the icon and the manifest, which CMake's scan of the .rc does not see.
    set_source_files_properties(${out}/${target}.rc PROPERTIES
        OBJECT_DEPENDS "${TILVRANE_ICON};${TILVRANE_MANIFEST}")
    # Stripped, and with no link time in the header, so that the same sources give the same file.
    target_link_options(${target} PRIVATE "$<$<CONFIG:Release>:-s;-Wl,--no-insert-timestamp>")
endfunction()
