# Cross-compilation to Windows with Debian's mingw-w64 toolchain.
# Included by toolchain-mingw-<arch>.cmake after it has set ZOP_MINGW_ARCH
# (i686 or x86_64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${ZOP_MINGW_ARCH})

set(ZOP_MINGW_TRIPLET ${ZOP_MINGW_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${ZOP_MINGW_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZOP_MINGW_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${ZOP_MINGW_TRIPLET}-windres)
set(ZOP_WIDL ${ZOP_MINGW_TRIPLET}-widl)
if(ZOP_MINGW_ARCH STREQUAL "i686")
  set(ZOP_WIDL_TARGET --win32)
else()
  set(ZOP_WIDL_TARGET --win64)
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${ZOP_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Link the compiler's runtimes statically, so that the modules import only
# system DLLs. The modules are reproducible: no link time in the PE header
# and no build folder in the code.
get_filename_component(zop_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(zop_path_map "-ffile-prefix-map=${zop_source_dir}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
set(CMAKE_C_FLAGS_INIT "${zop_path_map}")
set(CMAKE_CXX_FLAGS_INIT "${zop_path_map}")
set(zop_link_flags "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${zop_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${zop_link_flags}")
# Release modules carry no symbols or debugging sections (the static
# runtimes bring some), as shipped.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")
