# Cross-build for 64-bit Windows with clang and lld from a Linux host, against the same
# MinGW-w64 sysroot and libstdc++ as the GCC build (cmake/mingw-w64-x86_64.cmake), so a
# second compiler checks the same code with its own warnings.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTREL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${VANTREL_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${VANTREL_MINGW_TRIPLE})
# clang's own resource compiler speaks rc.exe's language, not windres's, which is what CMake
# expects for a GNU-style Windows target; binutils' windres reads the same .rc.
set(CMAKE_RC_COMPILER ${VANTREL_MINGW_TRIPLE}-windres)

# Debian names its GCC folder after the thread model ("12-posix"), which clang does not
# recognise as a GCC installation: ask the -posix GCC where its libstdc++ lives and name the
# folders ourselves. The posix model, as in the GCC build: GoogleTest needs std::mutex.
execute_process(
  COMMAND ${VANTREL_MINGW_TRIPLE}-g++-posix -print-libgcc-file-name
  OUTPUT_VARIABLE _vantrel_libgcc
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE _vantrel_gcc_status)
if(NOT _vantrel_gcc_status EQUAL 0 OR NOT EXISTS "${_vantrel_libgcc}")
  message(FATAL_ERROR "${VANTREL_MINGW_TRIPLE}-g++-posix not found: the clang build uses its "
                      "libstdc++ (Debian: g++-mingw-w64-x86-64-posix)")
endif()
get_filename_component(_vantrel_gcc_dir "${_vantrel_libgcc}" DIRECTORY)
set(_vantrel_cxx_include "${_vantrel_gcc_dir}/include/c++")
# GCC's MinGW libstdc++ keeps its thread_local variables (std::call_once's among them) in
# emulated TLS; clang must reach them the same way.
set(CMAKE_CXX_FLAGS_INIT
    "-femulated-tls -nostdinc++ -isystem ${_vantrel_cxx_include} -isystem ${_vantrel_cxx_include}/${VANTREL_MINGW_TRIPLE} -isystem ${_vantrel_cxx_include}/backward")
# The compile flags reach the link line too, where -nostdinc++ means nothing.
set(_vantrel_link_flags "-fuse-ld=lld -L${_vantrel_gcc_dir} -Wno-unused-command-line-argument")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_vantrel_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_vantrel_link_flags}")
# libstdc++ of the posix model calls winpthreads, which GCC's driver adds and clang's does not.
set(CMAKE_CXX_STANDARD_LIBRARIES "-Wl,-Bstatic -lpthread")

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
