# Writes the service worker into the built site with the site's version in place of
# @SITE_VERSION@: a hash of every other file of the site, so that a build that changes any of
# them is a new version, whose files the service worker keeps as a set of their own.
#   cmake -DSITE=<built site folder> -DSOURCE=<sw.js> -P StampServiceWorker.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(hashes "")
foreach(file IN LISTS files)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)

file(READ ${SOURCE} text)
string(FIND "${text}" "@SITE_VERSION@" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${SOURCE} has no @SITE_VERSION@ for the site's version")
endif()
string(REPLACE "@SITE_VERSION@" ${version} text "${text}")
file(WRITE ${SITE}/sw.js "${text}")
