#pragma once

namespace korvane::test {

// ctest kills a program that outlives its timeout and shows only "Timeout". Once the program has run
// KORVANE_TEST_DEADLINE seconds (the build sets it a little under the test's timeout), this prints the
// test that is running and every thread's stack, then ends the program with a failure, so a hang is
// told by name and place. Call once from main, before the tests run.
void WatchForHangs();

} // namespace korvane::test
