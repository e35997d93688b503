# Who makes Velmic and where it lives, for the packages, the man pages and
# the desktop's metadata. The home page and the contact address are the
# About window's, read from the one header that holds them, so the packages
# can never name another; the desktop's reverse-DNS id is the home page's
# domain reversed (velmic.example.org gives org.example.velmic).
set(velmic_identity_header ${PROJECT_SOURCE_DIR}/windows/include/windows/info_window_texts.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${velmic_identity_header})
file(STRINGS ${velmic_identity_header} velmic_identity_lines REGEX "k(HomePageAddress|ContactAddress)\\[\\]")
foreach(line IN LISTS velmic_identity_lines)
  if(line MATCHES "kHomePageAddress\\[\\] = \"([^\"]+)\"")
    set(VELMIC_HOME_PAGE ${CMAKE_MATCH_1})
  elseif(line MATCHES "kContactAddress\\[\\] = \"([^\"]+)\"")
    set(VELMIC_CONTACT_ADDRESS ${CMAKE_MATCH_1})
  endif()
endforeach()
if(NOT VELMIC_HOME_PAGE MATCHES "^https?://([a-z0-9.-]+)/?$" OR NOT VELMIC_CONTACT_ADDRESS)
  message(FATAL_ERROR "No home page or contact address in ${velmic_identity_header}")
endif()
string(REPLACE "." ";" velmic_domain_parts ${CMAKE_MATCH_1})
list(REVERSE velmic_domain_parts)
list(JOIN velmic_domain_parts "." VELMIC_APP_ID)

set(VELMIC_MAINTAINER "Velmic developers <${VELMIC_CONTACT_ADDRESS}>")
# The copyright line is the licence's own.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VELMIC_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
# The date of this version's release, the first heading of CHANGELOG.md.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md velmic_release_heading REGEX "^## " LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
if(NOT velmic_release_heading MATCHES "^## ${PROJECT_VERSION} - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "CHANGELOG.md does not begin with \"## ${PROJECT_VERSION} - YYYY-MM-DD\"")
endif()
set(VELMIC_RELEASE_DATE ${CMAKE_MATCH_1}-${CMAKE_MATCH_2}-${CMAKE_MATCH_3})
