# How the core is compiled for the page: with exceptions caught (the core reports failures by
# throwing; Debian's emscripten carries its C++ library built for this kind), and memory that grows
# with the picture up to the 4 GiB a page may have.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB)

# GoogleTest from the sources Debian ships with libgtest-dev, compiled like the core.
macro(tilvrane_web_googletest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(lib gtest gtest_main gmock gmock_main)
        target_compile_options(${lib} PRIVATE -w)
    endforeach()
endmacro()

# Under node the core's tests run on node's emulation of the file system, which has no program
# folder, pipes, FIFOs, file rights, size limits or locales; the page reads only what the browser
# hands it. The cases of those system boundaries are left to the native runs, as is the window's
# list session, which watches its files on disk, and the replacement of a file in a folder that
# takes no new file, which needs file rights.
set(TILVRANE_WEB_TEST_EXCLUDES
    "AppDir.*:ReplaceFile.Failed*:*FileRights.*:Fifo.*:*/Fifo:ReadFileBytes.AFileOfNoKnownSize*"
    "LineStore.FailedSave*:Links/WriteThroughLink.*/Loop:Charsets/ToUtf8.*"
    "WriteLineList.FailedItemFile*:LoadBmpFile.ReadsAPipeToItsEnd:*/ReadPictureFileTest.*"
    "*ListSession*"
    "LockedFolder.*:*/PipedBmpTest.*:PipedBmp.*")
string(JOIN ":" TILVRANE_WEB_TEST_EXCLUDES ${TILVRANE_WEB_TEST_EXCLUDES})
