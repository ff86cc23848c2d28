// The server monitor's work on every refresh of a process list of two connections with 5,000
// sessions each: tagging and merging the fetched rows, sorting by two columns (one with nulls),
// moving 50 pinned rows to the top and carrying a selection of 100 rows over.

#include "platform/NullValue.h"
#include "tools/ProcessListOrdering.h"
#include "tools/ServerMonitorStatements.h"

#include <benchmark/benchmark.h>

namespace {

// Two generated lists play the rows fetched from two connections. The set-up tags them once and
// remembers the pinned and the selected rows by their identity keys; each iteration then tags and
// merges the rows anew, sorts them and looks up the selection. The merged list is rebuilt every
// time because sorting reorders it in place, and the selection is looked up last because it is
// wanted as positions in the sorted list.
constexpr int kSessions = 5000;

// Both lists carry the Ids 1 to 5000, while the seed shifts Serial and Time: row 1 has Serial 8
// and Time 32 with seed 1, but 9 and 33 with seed 2. User is null in every 13th row, starting with
// row 0.
QList<QVariantMap> Fetched(int seed)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < kSessions; ++i)
        rows.append({{"Id", double(i + 1)},
                     {"Serial", QString::number((i * 7 + seed) % 997)},
                     {"User", i % 13 == 0 ? KNullValue() : QVariant(QStringLiteral("USER%1").arg(i % 40))},
                     {"Host", QStringLiteral("10.0.0.%1").arg(i % 250)},
                     {"Command", QStringLiteral("SELECT")},
                     {"Time", double((i * 31 + seed) % 3600)},
                     {"State", i % 3 ? QStringLiteral("INACTIVE") : QStringLiteral("ACTIVE")},
                     {"Info", QStringLiteral("SQL*Net message from client")}});
    return rows;
}

void BM_RefreshOfTwoConnections(benchmark::State &state)
{
    const QList<QVariantMap> one = Fetched(1), two = Fetched(2);
    ServerMonitorSQL::ConnectionCounts counts;
    // Both connections are counted before the keys are asked for, as the keys are chosen from
    // these counts.
    counts.add(3);
    counts.add(3);
    const QStringList identity = ServerMonitorSQL::KeysIdentifyProcessList(counts);
    // At most 40 different user names share 10,000 rows, so most comparisons within a user are
    // decided by Time.
    const ProcessListOrdering::SortKeys keys{{"User", true}, {"Time", false}};
    ProcessListOrdering::Entries pinned, focus;
    QList<QVariantMap> first;
    for (const auto &[name, rows] :
         {std::pair{QStringLiteral("one"), one}, std::pair{QStringLiteral("two"), two}})
        for (const QVariantMap &row : rows)
            first.append(ServerMonitorSQL::ModifyProcessList(3, row, name, QString(), false, {}));
    // Rows 100 to 149 are pinned and rows 4000 to 4099 selected. Both ranges lie in the first
    // connection's part and do not overlap.
    ProcessListOrdering::storeHighlightedRows(pinned, first.mid(100, 50), identity);
    ProcessListOrdering::storeHighlightedRows(focus, first.mid(4000, 100), identity);
    for (auto _ : state) {
        QList<QVariantMap> rows;
        rows.reserve(2 * kSessions);
        for (const auto &[name, fetched] :
             {std::pair{QStringLiteral("one"), one}, std::pair{QStringLiteral("two"), two}})
            for (const QVariantMap &row : fetched)
                rows.append(ServerMonitorSQL::ModifyProcessList(3, row, name, QString(), false, {}));
        const int onTop = ProcessListOrdering::sortProcessList(rows, keys, pinned, identity);
        const QList<int> selected = ProcessListOrdering::retrieveFocusRows(rows, focus, identity);
        // Keeps the compiler from dropping work whose results are not used otherwise.
        benchmark::DoNotOptimize(onTop);
        benchmark::DoNotOptimize(selected.size());
    }
    // Counts 10,000 rows an iteration, so the reported rate is in rows per second.
    state.SetItemsProcessed(state.iterations() * 2 * kSessions);
}
BENCHMARK(BM_RefreshOfTwoConnections)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
