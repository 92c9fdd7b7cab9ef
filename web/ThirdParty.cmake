# zlib and libspng for WebAssembly, built from the Debian source packages that
# scripts/web-deps.sh unpacks into TILVRANE_WEB_THIRD_PARTY: the same PNG decoder the Linux
# build links, with nothing fetched from elsewhere.
enable_language(C)

set(TILVRANE_WEB_THIRD_PARTY "" CACHE PATH "Where the zlib and libspng sources are unpacked")
foreach(source zlib libspng)
    if(NOT EXISTS "${TILVRANE_WEB_THIRD_PARTY}/${source}/.unpacked")
        message(FATAL_ERROR "No ${source} source in '${TILVRANE_WEB_THIRD_PARTY}': "
                            "run scripts/web-deps.sh build DIR and pass -DTILVRANE_WEB_THIRD_PARTY=DIR")
    endif()
endforeach()

set(zlib_dir ${TILVRANE_WEB_THIRD_PARTY}/zlib)
add_library(web_zlib STATIC
    ${zlib_dir}/adler32.c ${zlib_dir}/compress.c ${zlib_dir}/crc32.c ${zlib_dir}/deflate.c
    ${zlib_dir}/infback.c ${zlib_dir}/inffast.c ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c
    ${zlib_dir}/trees.c ${zlib_dir}/uncompr.c ${zlib_dir}/zutil.c)
target_include_directories(web_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_options(web_zlib PRIVATE -w)

set(spng_dir ${TILVRANE_WEB_THIRD_PARTY}/libspng/spng)
add_library(web_spng STATIC ${spng_dir}/spng.c)
target_include_directories(web_spng SYSTEM PUBLIC ${spng_dir})
target_compile_definitions(web_spng PUBLIC SPNG_STATIC PRIVATE SPNG_DISABLE_OPT)
target_compile_options(web_spng PRIVATE -w)
target_link_libraries(web_spng PUBLIC web_zlib)
