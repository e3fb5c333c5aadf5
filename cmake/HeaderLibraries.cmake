# The header-only libraries of the command: nlohmann-json, CLI11 and utfcpp,
# as the targets nlohmann_json::nlohmann_json, CLI11::CLI11 and utf8cpp.
#
# A native build finds them through their CMake packages. A cross build to
# Windows uses the same Debian packages, but must not put the build machine's
# /usr/include on its include path, where the C library's headers would hide
# mingw-w64's: it links the three libraries' folders, and only those, into a
# folder of the build tree.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3.10 REQUIRED)
  find_package(CLI11 2.1 REQUIRED)
  find_package(utf8cpp REQUIRED)
  return()
endif()

set(ZOP_HOST_INCLUDE_DIR /usr/include CACHE PATH "Where the build machine's header-only libraries are")
set(zop_header_links "${CMAKE_BINARY_DIR}/header-libraries")
file(MAKE_DIRECTORY "${zop_header_links}")
foreach(folder nlohmann CLI utf8cpp)
  if(NOT EXISTS "${ZOP_HOST_INCLUDE_DIR}/${folder}")
    message(FATAL_ERROR "${ZOP_HOST_INCLUDE_DIR}/${folder} is missing: install nlohmann-json3-dev, libcli11-dev and libutfcpp-dev")
  endif()
  file(CREATE_LINK "${ZOP_HOST_INCLUDE_DIR}/${folder}" "${zop_header_links}/${folder}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
add_library(utf8cpp INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${zop_header_links}")
set_target_properties(utf8cpp PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${zop_header_links}/utf8cpp")
