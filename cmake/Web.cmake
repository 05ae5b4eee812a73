# The WebAssembly build with Debian's emscripten. The emscripten sysroot hides
# /usr/include, so Debian's header-only libraries (nlohmann-json, stb) and
# Recast/Detour's headers (for their plain types) are linked into one folder
# of the build that the compiler may search without seeing the host's libc.
set(REAPER_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(REAPER_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(REAPER_SANITIZE OFF CACHE BOOL "" FORCE)

set(REAPER_WEB_INCLUDE "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${REAPER_WEB_INCLUDE}")
foreach(entry nlohmann stb recastnavigation tiny_gltf.h)
  if(NOT EXISTS "/usr/include/${entry}")
    message(FATAL_ERROR "/usr/include/${entry} is missing: run scripts/web, which installs it")
  endif()
  file(CREATE_LINK "/usr/include/${entry}" "${REAPER_WEB_INCLUDE}/${entry}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${REAPER_WEB_INCLUDE}")
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions are caught where files are parsed; emscripten leaves them off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# emscripten's libc++ has only <experimental/coroutine>; clang 14 warns that it goes away in LLVM 15.
add_compile_options(-Wno-deprecated-experimental-coroutine)
