# Both programs parse bitmaps from anywhere, so every build that users and
# packages make compiles them with the usual defences against memory faults,
# named here rather than taken from dpkg-buildflags (whose Debian 12 defaults
# lack BIND_NOW and the last two compiler flags). The sanitizer and fuzz
# builds keep their own instrumentation instead. Tests and tools get the
# same flags, so what they test is what ships.
option(VELMIC_HARDEN "Compile with stack protector, fortified calls and full RELRO" ON)
# WebAssembly keeps its call stack and return addresses out of the memory a
# program can write and checks the type of every indirect call; the flags
# below have no meaning for it (the page's build).
if(VELMIC_SANITIZE OR VELMIC_FUZZ OR EMSCRIPTEN)
  set(VELMIC_HARDEN OFF)
endif()

if(VELMIC_HARDEN)
  # A canary in every function with an array or an address taken.
  add_compile_options(-fstack-protector-strong)
  if(WIN32)
    # mingw-w64's GCC takes the canary's check from libssp, which the
    # static link carries inside the program.
    add_link_options(-fstack-protector-strong)
  else()
    # Size-checked forms of the C library's copying calls; they need the
    # optimiser, so a Debug build goes without. -U first: some compilers
    # define it themselves.
    add_compile_options(-U_FORTIFY_SOURCE $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    # A stack that grows past its guard page in one step, and the
    # processor's indirect-branch and return checks where it has them.
    add_compile_options(-fstack-clash-protection -fcf-protection)
    # Relocations read-only and every symbol bound at start-up.
    add_link_options(LINKER:-z,relro,-z,now)
  endif()
endif()
