# Writes the service worker from its template: the list of the page's files
# it keeps, and a stamp made from their contents, which names its cache.
# Run with -D TEMPLATE, OUTPUT, PAGE_DIR and FILES (a list of names in
# PAGE_DIR; "./" stands for the page itself).
set(contents "")
set(quoted "")
foreach(name IN LISTS FILES)
  list(APPEND quoted "'${name}'")
  if(NOT name STREQUAL "./")
    file(SHA256 ${PAGE_DIR}/${name} hash)
    string(APPEND contents "${name} ${hash}\n")
  endif()
endforeach()
string(SHA256 stamp "${contents}")
string(SUBSTRING ${stamp} 0 16 VELMIC_PAGE_STAMP)
list(JOIN quoted ", " VELMIC_PAGE_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
