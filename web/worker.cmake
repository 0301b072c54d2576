# Writes the page's service worker (sw.js) into the page's folder from
# web/service-worker.js: the files the game needs, and a version that is a
# hash of all of them, so that any change to any file is a new version and
# its cache replaces the old one. Rewritten only when it changes.
#
#   cmake -DWEB_DIR=<page folder> -DTEMPLATE=<service-worker.js> -P worker.cmake
if(NOT IS_DIRECTORY "${WEB_DIR}" OR NOT EXISTS "${TEMPLATE}")
  message(FATAL_ERROR "usage: cmake -DWEB_DIR=<page folder> -DTEMPLATE=<service-worker.js> -P worker.cmake")
endif()
set(files index.html manifest.webmanifest skurrow.js skurrow.wasm skurrow-data.bin skurrow-tables.js)
file(GLOB sounds RELATIVE "${WEB_DIR}" "${WEB_DIR}/sounds/*.WAV")
file(GLOB icons RELATIVE "${WEB_DIR}" "${WEB_DIR}/icons/*.png")
list(SORT sounds)
list(SORT icons)
list(APPEND files ${sounds} ${icons})
set(hashes "")
set(listed "")
foreach(name ${files})
  if(NOT EXISTS "${WEB_DIR}/${name}")
    message(FATAL_ERROR "the page has no ${name}")
  endif()
  file(SHA256 "${WEB_DIR}/${name}" hash)
  string(APPEND hashes "${name} ${hash}\n")
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "\"${name}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 WEB_VERSION)
set(WEB_FILES "${listed}")
configure_file("${TEMPLATE}" "${WEB_DIR}/sw.js" @ONLY)
