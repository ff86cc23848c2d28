#pragma once

// The splitters' cheap path past plain text must cut exactly as the cutters alone do: a script through
// a splitter and through one whose cheap path never moves give the same ranges.
#include "SQLSplitter/KSplitterMSSQL.h"
#include "SQLSplitter/KSplitterMySQL.h"
#include "SQLSplitter/KSplitterOracle.h"
#include "SQLSplitter/KSplitterPostgreSQL.h"
#include "SQLSplitter/KSplitterSQLite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace splittest {

template <class Splitter> class CutterOnly : public Splitter
{
protected:
    const unsigned char *skipAhead(const unsigned char *p, const unsigned char *) override { return p; }
};

inline std::unique_ptr<KSplitter> make(int dialect, bool cheapPath)
{
    switch (dialect) {
    case 1:
        return cheapPath ? std::unique_ptr<KSplitter>(new KSplitterMySQL)
                         : std::make_unique<CutterOnly<KSplitterMySQL>>();
    case 2:
        return cheapPath ? std::unique_ptr<KSplitter>(new KSplitterPostgreSQL)
                         : std::make_unique<CutterOnly<KSplitterPostgreSQL>>();
    case 3:
        return cheapPath ? std::unique_ptr<KSplitter>(new KSplitterOracle)
                         : std::make_unique<CutterOnly<KSplitterOracle>>();
    case 4:
        return cheapPath ? std::unique_ptr<KSplitter>(new KSplitterSQLite)
                         : std::make_unique<CutterOnly<KSplitterSQLite>>();
    default:
        return cheapPath ? std::unique_ptr<KSplitter>(new KSplitterMSSQL)
                         : std::make_unique<CutterOnly<KSplitterMSSQL>>();
    }
}

using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;

inline Ranges split(KSplitter &s, const std::string &text)
{
    s.splitStatements(text.data(), text.size());
    Ranges out;
    for (const SplitStatementRange *r : s.statements())
        out.emplace_back(r->start, r->end);
    return out;
}

// Ranges of both, after a full split and after a re-split from the middle.
inline void expectSameCuts(int dialect, const std::string &text, const std::string &name)
{
    std::unique_ptr<KSplitter> cheap = make(dialect, true);
    std::unique_ptr<KSplitter> plain = make(dialect, false);
    ASSERT_EQ(split(*cheap, text), split(*plain, text)) << "dialect " << dialect << ": " << name;
    const uint64_t middle = text.size() / 2;
    cheap->splitStatements(text.data(), text.size(), middle);
    plain->splitStatements(text.data(), text.size(), middle);
    ASSERT_EQ(cheap->statements().size(), plain->statements().size()) << dialect << ": " << name;
}

} // namespace splittest
