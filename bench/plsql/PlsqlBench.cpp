// The stand-in's PL/SQL engine against the clock, through the stand-in client library: 1,000,000 loop
// turns of an assignment and an IF (aim: within a second), and a cursor FOR loop updating each of
// 100,000 rows beside a client's fetch of the same rows (aim: within three times the fetch). Each is
// run several times and its best wall time counts, with the CPU time of the server and of this client
// beside it: a loaded machine disturbs the best run and the CPU time less than a single wall time.

#include "access/oracle/OracleClientAPI.h"
#include "bench/support/BenchSize.h"
#include "bench/support/CpuTime.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STANDIN_DECL(ret, name, params) extern "C" ret name params;
KRV_OCI_ENTRY_POINTS(STANDIN_DECL)

namespace {

struct Session
{
    OCIEnv *env = nullptr;
    OCIError *err = nullptr;
    OCIServer *srv = nullptr;
    OCISvcCtx *svc = nullptr;
    OCISession *ses = nullptr;

    bool connect(const std::string &where)
    {
        OCIEnvNlsCreate(&env, OCI_THREADED, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                        OCI_UTF8_CHARSET_ID, OCI_UTF8_CHARSET_ID);
        OCIHandleAlloc(env, reinterpret_cast<void **>(&err), OCI_HTYPE_ERROR, 0, nullptr);
        OCIHandleAlloc(env, reinterpret_cast<void **>(&srv), OCI_HTYPE_SERVER, 0, nullptr);
        if (OCIServerAttach(srv, err, reinterpret_cast<const OraText *>(where.c_str()),
                            static_cast<sb4>(where.size()), OCI_DEFAULT) != OCI_SUCCESS)
            return false;
        OCIHandleAlloc(env, reinterpret_cast<void **>(&svc), OCI_HTYPE_SVCCTX, 0, nullptr);
        OCIAttrSet(svc, OCI_HTYPE_SVCCTX, srv, 0, OCI_ATTR_SERVER, err);
        OCIHandleAlloc(env, reinterpret_cast<void **>(&ses), OCI_HTYPE_SESSION, 0, nullptr);
        OCIAttrSet(svc, OCI_HTYPE_SVCCTX, ses, 0, OCI_ATTR_SESSION, err);
        OCIAttrSet(ses, OCI_HTYPE_SESSION, const_cast<char *>("bench"), 5, OCI_ATTR_USERNAME, err);
        OCIAttrSet(ses, OCI_HTYPE_SESSION, const_cast<char *>("bench"), 5, OCI_ATTR_PASSWORD, err);
        return OCISessionBegin(svc, err, ses, OCI_CRED_RDBMS, OCI_DEFAULT) == OCI_SUCCESS;
    }

    std::string error()
    {
        OraText buf[2048] = {0};
        sb4 code = 0;
        OCIErrorGet(err, 1, nullptr, &code, buf, sizeof buf, OCI_HTYPE_ERROR);
        return reinterpret_cast<char *>(buf);
    }

    bool run(const std::string &sql)
    {
        OCIStmt *st = nullptr;
        OCIHandleAlloc(env, reinterpret_cast<void **>(&st), OCI_HTYPE_STMT, 0, nullptr);
        OCIStmtPrepare(st, err, reinterpret_cast<const OraText *>(sql.c_str()), static_cast<ub4>(sql.size()),
                       OCI_NTV_SYNTAX, OCI_DEFAULT);
        const sword rc = OCIStmtExecute(svc, st, err, 1, 0, nullptr, nullptr, OCI_COMMIT_ON_SUCCESS);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        if (rc != OCI_SUCCESS)
            std::fprintf(stderr, "bench_plsql: %s: %s\n", sql.substr(0, 60).c_str(), error().c_str());
        return rc == OCI_SUCCESS;
    }

    // Fetches every row of a query, 500 at a time; answers the row count.
    long fetchAll(const std::string &sql)
    {
        OCIStmt *st = nullptr;
        OCIHandleAlloc(env, reinterpret_cast<void **>(&st), OCI_HTYPE_STMT, 0, nullptr);
        OCIStmtPrepare(st, err, reinterpret_cast<const OraText *>(sql.c_str()), static_cast<ub4>(sql.size()),
                       OCI_NTV_SYNTAX, OCI_DEFAULT);
        long rows = 0;
        if (OCIStmtExecute(svc, st, err, 0, 0, nullptr, nullptr, OCI_DEFAULT) == OCI_SUCCESS) {
            static char ids[500][24], names[500][48];
            OCIDefine *d1 = nullptr, *d2 = nullptr;
            OCIDefineByPos(st, &d1, err, 1, ids, sizeof ids[0], SQLT_STR, nullptr, nullptr, nullptr,
                           OCI_DEFAULT);
            OCIDefineByPos(st, &d2, err, 2, names, sizeof names[0], SQLT_STR, nullptr, nullptr, nullptr,
                           OCI_DEFAULT);
            for (;;) {
                const sword rc = OCIStmtFetch2(st, err, 500, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
                ub4 got = 0;
                OCIAttrGet(st, OCI_HTYPE_STMT, &got, nullptr, OCI_ATTR_ROWS_FETCHED, err);
                rows += got;
                if (rc != OCI_SUCCESS)
                    break;
            }
        }
        OCIHandleFree(st, OCI_HTYPE_STMT);
        return rows;
    }
};

double seconds(const std::chrono::steady_clock::time_point &since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The runs of one measured step: wall times and the CPU time server and client spent.
struct Runs
{
    std::vector<double> wall, cpu;
    double best() const { return *std::min_element(wall.begin(), wall.end()); }
    double worst() const { return *std::max_element(wall.begin(), wall.end()); }
    double bestCpu() const { return *std::min_element(cpu.begin(), cpu.end()); }
    std::string text() const
    {
        char line[160];
        std::snprintf(line, sizeof line, "best %.3f s of %zu (worst %.3f s), CPU %.3f s", best(), wall.size(),
                      worst(), bestCpu());
        return line;
    }
};

// Runs a step once; false when it failed.
bool measure(Runs *runs, int serverPid, const std::function<bool()> &step)
{
    const double cpuBefore =
        korvane::bench::cpuSecondsOfThreads(serverPid) + korvane::bench::processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (!step())
        return false;
    runs->wall.push_back(seconds(start));
    runs->cpu.push_back(korvane::bench::cpuSecondsOfThreads(serverPid) + korvane::bench::processCpuSeconds() -
                        cpuBefore);
    return true;
}

const int kRuns = korvane::bench::BenchSize(5, 1);
const int kLoopTurns = korvane::bench::BenchSize(1000000, 1000);
const int kTableRows = korvane::bench::BenchSize(100000, 100);

} // namespace

int main()
{
    // A new schema each run, in a home of its own.
    korvane::test::IsolateHome();
    const std::string data = korvane::test::TestHomePath() + "/bench-plsql";
    std::filesystem::remove_all(data);
    korvane::test::StandinServerProcess server(data, {"--user", "bench:bench"});
    if (!server.start()) {
        std::fprintf(stderr, "bench_plsql: the stand-in server did not start\n");
        return 1;
    }
    Session s;
    if (!s.connect(server.descriptor())) {
        std::fprintf(stderr, "bench_plsql: %s\n", s.error().c_str());
        return 1;
    }
    Runs loop;
    for (int i = 0; i < kRuns; ++i)
        if (!measure(&loop, server.pid(), [&] {
                return s.run("DECLARE N PLS_INTEGER := 0; E PLS_INTEGER := 0; BEGIN FOR I IN 1 .. " +
                             std::to_string(kLoopTurns) + " LOOP N := N + 1; IF N > " +
                             std::to_string(kLoopTurns / 2) + " THEN E := E + 1; END IF; END LOOP; END;");
            }))
            return 1;
    std::printf("%d loop turns of an assignment and an IF: %s (aim: within 1 s at 1,000,000)\n", kLoopTurns,
                loop.text().c_str());

    if (!s.run("CREATE TABLE ROWS100K (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40), N NUMBER)") ||
        !s.run("BEGIN FOR I IN 1 .. " + std::to_string(kTableRows) +
               " LOOP INSERT INTO ROWS100K VALUES (I, 'name ' || I, 0); END LOOP; END;"))
        return 1;
    // The two steps take turns, so that a busy spell of the machine falls on both.
    Runs fetch, cursor;
    long fetched = 0;
    for (int i = 0; i < kRuns; ++i) {
        if (!measure(&fetch, server.pid(),
                     [&] {
                         fetched = s.fetchAll("SELECT ID, NAME FROM ROWS100K");
                         return fetched == kTableRows;
                     }) ||
            !measure(&cursor, server.pid(), [&] {
                return s.run(
                    "BEGIN FOR R IN (SELECT ID, NAME FROM ROWS100K) LOOP UPDATE ROWS100K SET N = N + 1 "
                    "WHERE ID = R.ID; END LOOP; END;");
            }))
            return 1;
    }
    std::printf("client fetch of %ld rows: %s\n", fetched, fetch.text().c_str());
    std::printf("cursor FOR over the same rows updating each: %s\n", cursor.text().c_str());
    std::printf("cursor FOR against the fetch: %.1fx best wall, %.1fx CPU (aim: within 3x)\n",
                cursor.best() / fetch.best(), cursor.bestCpu() / fetch.bestCpu());
    return 0;
}
