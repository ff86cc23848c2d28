#pragma once

// A stand-in server for a benchmark, in the isolated test home's folder `folder`: user bench:bench,
// whose schema the statements `writeSeed` puts in a file seed, and ORACLE_HOME pointed at the
// stand-in's client library. Null, with the reason on standard error, when it cannot start.

#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

inline std::unique_ptr<korvane::test::StandinServerProcess>
StartSeededBenchStandin(const std::string &folder,
                        const std::function<bool(const std::string &path)> &writeSeed)
{
    korvane::test::IsolateHome();
    const std::string data = korvane::test::TestHomePath() + "/" + folder;
    std::filesystem::create_directories(data);
    const std::string seed = data + "/seed.sql";
    if (!writeSeed(seed)) {
        std::fprintf(stderr, "cannot write the seed\n");
        return nullptr;
    }
    auto server = std::make_unique<korvane::test::StandinServerProcess>(
        data, std::vector<std::string>{"--user", "bench:bench", "--seed", "bench=" + seed});
    if (!server->start()) {
        std::fprintf(stderr, "cannot start the stand-in server\n");
        return nullptr;
    }
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    return server;
}
