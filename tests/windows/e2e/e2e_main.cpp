// The test executables' entry: the program is per-monitor DPI aware, so the tests must be
// too, or the system would scale every coordinate they read back to 96 dpi.
#include <gtest/gtest.h>

#include "tests/windows/e2e/e2e_support.h"

int main(int argc, char** argv) {
  vantrel::e2e::BecomeDpiAware();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
