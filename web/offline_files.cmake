# Writes the service worker from its template: the page's files it keeps,
# each with the SHA-256 of its contents, and a stamp made from those, which
# names its cache. Run with -D TEMPLATE, OUTPUT, PAGE_DIR and FILES (a list
# of names in PAGE_DIR; "./" stands for the page itself, index.html).
set(contents "")
set(entries "")
foreach(name IN LISTS FILES)
  if(name STREQUAL "./")
    file(SHA256 ${PAGE_DIR}/index.html hash)
  else()
    file(SHA256 ${PAGE_DIR}/${name} hash)
    string(APPEND contents "${name} ${hash}\n")
  endif()
  list(APPEND entries "'${name}': '${hash}'")
endforeach()
string(SHA256 stamp "${contents}")
string(SUBSTRING ${stamp} 0 16 VELMIC_PAGE_STAMP)
list(JOIN entries ", " VELMIC_PAGE_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
