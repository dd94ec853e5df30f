# Lists the site's files for the service worker (site-files.txt, one path a
# line) and names the build by their contents (version.txt): a new build gets
# a new version, so browsers keep it as a whole in place of the old one.
# Usage: cmake -DSITE=FOLDER -P site_files.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "^(site-files\\.txt|version\\.txt|sw\\.js)$")
list(SORT files)
set(list "./\nindex.html\n")
set(digests "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} digest)
  string(APPEND digests "${f} ${digest}\n")
  if(NOT f STREQUAL "index.html")
    string(APPEND list "${f}\n")
  endif()
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
file(WRITE ${SITE}/site-files.txt "${list}")
file(WRITE ${SITE}/version.txt "${version}\n")
