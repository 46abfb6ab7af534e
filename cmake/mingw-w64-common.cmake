# What both MinGW-w64 cross toolchains share: where libraries come from and how ctest runs
# the Windows programs.

# Libraries and headers come from the MinGW sysroot only; programs run at build time are
# the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${VANTREL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs the Windows test programs under Wine, in the display and prefix that
# scripts/wine-env.sh prepared (scripts/wine-exec refuses to run outside one).
get_filename_component(_vantrel_repo_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_vantrel_repo_root}/scripts/wine-exec")

# List the tests when ctest starts rather than right after linking, so a build needs no
# Wine display; only running the tests does.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
