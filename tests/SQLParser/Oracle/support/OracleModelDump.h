#pragma once

// The Oracle walker's code model and hand-built trees, through the shared dump
// (tests/SQLParser/support/ModelDump.h).

#include "tests/SQLParser/support/ModelDump.h"

#include <string>

class KParser;

namespace korvane::test::oracle {

std::string modelDump(const KParser &engine);

// A tree written as the shared dump reads it, walked by the Oracle walker.
class WalkedTree : public grammar::WalkedTree
{
public:
    WalkedTree(const std::string &written, KParser *engine);
};

} // namespace korvane::test::oracle
