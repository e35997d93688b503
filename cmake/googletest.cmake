# GoogleTest for the tests. Debian's GoogleTest libraries are built for
# Linux; a cross build (Windows, the page) compiles GoogleTest from the
# sources Debian ships beside them, which define GTest::gtest_main themselves.
if(CMAKE_CROSSCOMPILING)
  set(VELMIC_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  if(EMSCRIPTEN)
    # The page's build has no threads.
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  add_subdirectory(${VELMIC_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
