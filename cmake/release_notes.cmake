# The releases of the AppStream metadata, made from CHANGELOG.md so the two
# never disagree: each "## VERSION - DATE" heading gives a release, and the
# paragraph under it its description. Sets VELMIC_METAINFO_RELEASES.
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md velmic_changelog)
string(REGEX MATCHALL "\n## [0-9.]+ - [0-9-]+\n\n[^\n]+(\n[^\n]+)*" velmic_releases "${velmic_changelog}")
set(VELMIC_METAINFO_RELEASES "")
foreach(release IN LISTS velmic_releases)
  string(REGEX MATCH "^\n## ([0-9.]+) - ([0-9-]+)\n\n(.*)$" release "${release}")
  set(velmic_release_version ${CMAKE_MATCH_1})
  set(velmic_release_date ${CMAKE_MATCH_2})
  string(REPLACE "\n" " " velmic_paragraph "${CMAKE_MATCH_3}")
  string(REPLACE "&" "&amp;" velmic_paragraph "${velmic_paragraph}")
  string(REPLACE "<" "&lt;" velmic_paragraph "${velmic_paragraph}")
  string(REPLACE ">" "&gt;" velmic_paragraph "${velmic_paragraph}")
  string(REGEX REPLACE "`([^`]*)`" "\\1" velmic_paragraph "${velmic_paragraph}")
  string(APPEND VELMIC_METAINFO_RELEASES
         "    <release version=\"${velmic_release_version}\" date=\"${velmic_release_date}\">\n"
         "      <description>\n        <p>${velmic_paragraph}</p>\n      </description>\n    </release>\n")
endforeach()
string(REGEX REPLACE "\n$" "" VELMIC_METAINFO_RELEASES "${VELMIC_METAINFO_RELEASES}")
