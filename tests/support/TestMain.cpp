/*
 * Runs the tests in an isolated home, with the hang watch started first.
 */
#include "support/HangReport.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    testing::InitGoogleTest(&argc, argv);
    korvane::test::WatchForHangs();
    return RUN_ALL_TESTS();
}
