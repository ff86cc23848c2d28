#pragma once

// A stand-in server for a benchmark with user bench:bench, whose schema is seeded beforehand, and
// ORACLE_HOME pointed at the stand-in's client library. Null, with the reason on standard error, when
// it cannot start.

#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<korvane::test::StandinServerProcess>
StartBenchStandin(const std::string &data, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"--user", "bench:bench"});
    auto server = std::make_unique<korvane::test::StandinServerProcess>(data, arguments);
    if (!server->start()) {
        std::fprintf(stderr, "cannot start the stand-in server\n");
        return nullptr;
    }
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    return server;
}

// In the isolated test home's folder `folder`, the schema the statements `writeSeed` puts in a file.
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
    return StartBenchStandin(data, {"--seed", "bench=" + seed});
}

// In the folder `data` (made when missing), the schema's database file BENCH.db as `buildSchemaFile`
// writes it; `what` names the schema in the message when it cannot be written.
inline std::unique_ptr<korvane::test::StandinServerProcess>
StartSchemaFileBenchStandin(const std::string &data, const char *what,
                            const std::function<bool(const std::string &path)> &buildSchemaFile)
{
    std::filesystem::create_directories(data);
    if (!buildSchemaFile(data + "/BENCH.db")) {
        std::fprintf(stderr, "cannot build the %s\n", what);
        return nullptr;
    }
    return StartBenchStandin(data, {});
}
