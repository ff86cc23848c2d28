#pragma once

// One row of a case table checked on its own: an exception its text or its expected tree raises fails
// that row by name, and the rows after it still run.

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace korvane::test::grammar {

template <class Check> void CheckRow(const std::string &name, Check &&check)
{
    try {
        check();
    } catch (const std::exception &e) {
        ADD_FAILURE() << name << ": " << e.what();
    }
}

} // namespace korvane::test::grammar
