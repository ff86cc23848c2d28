// The model import wizard's object tree over a schema of 5,000 tables on the stand-in server: prints
// the time to build the tree and load the tables' group, to select all, and to read every group's
// count as the outline draws it.

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "bench/support/BenchSize.h"
#include "bench/support/SeededStandin.h"
#include "model/TAdmServer.h"
#include "tools/DMImportObjectTree.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <fstream>

namespace {

const int kTables = korvane::bench::BenchSize(5000, 50);

// Writes one statement a line, T0 to T4999 for 5,000 tables. A file that cannot be opened leaves
// the stream failed, which gives false.
bool WriteSeed(const std::string &path)
{
    std::ofstream out(path);
    for (int t = 0; t < kTables; ++t)
        out << "CREATE TABLE T" << t << " (ID NUMBER(10), NAME VARCHAR2(40));\n";
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto server = StartSeededBenchStandin("bench-import-tree", WriteSeed);
    if (!server)
        return 1;
    TAdmServerPtr copy = TAdmServer::GetInstanceByServerType(3);
    copy->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
        QString("bench"), QString("127.0.0.1"), QString::number(server->port()), QString(""), 0,
        QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("bench"),
        QString("bench"), QString(""), QByteArray(), false, QString("")));
    if (!copy->Activate()) {
        std::fprintf(stderr, "%s\n", copy->sqlConnection()->getLastErrorMessage().toUtf8().constData());
        return 1;
    }
    copy->GetDatabases(false);
    DMImportObjectTree tree;
    tree.setServer(copy);

    QElapsedTimer clock;
    clock.start();
    ObjectTreeNodePtr bench;
    // Finding the schema's node falls inside the load time, as the clock is already running.
    for (const ObjectTreeNodePtr &node : tree.topNodes())
        if (node->getName() == "BENCH")
            bench = node;
    if (!bench) {
        std::fprintf(stderr, "no BENCH schema\n");
        return 1;
    }
    // The count itself is not used; the call is made so that the schema's children are loaded
    // within the timed span.
    tree.rowCount(tree.indexOf(bench.get()));
    const qint64 loadMs = clock.restart();
    tree.selectAll();
    const qint64 selectMs = clock.restart();
    QString titles;
    const QModelIndex schemaRow = tree.indexOf(bench.get());
    // Asks for each group's title and each child's check state, as painting with all groups open
    // would. The states are thrown away, since only the time to work them out matters.
    for (int r = 0; r < tree.rowCount(schemaRow); ++r) {
        const QModelIndex group = tree.index(r, 0, schemaRow);
        titles += group.data().toString() + QLatin1Char(' ');
        for (int t = 0; t < tree.rowCount(group); ++t)
            tree.index(t, 0, group).data(Qt::CheckStateRole);
    }
    const qint64 countMs = clock.elapsed();
    // Takes the first child of the schema as the tables' group. The result check depends on that
    // order.
    const ObjectTreeNode &tables = *bench->getChildNodes()[0];
    std::printf("import tree of %d tables: load %lld ms, select all %lld ms, counts and boxes %lld ms (%s)\n",
                kTables, static_cast<long long>(loadMs), static_cast<long long>(selectMs),
                static_cast<long long>(countMs), titles.trimmed().toUtf8().constData());
    // The tree lets go of the server before its connection is closed.
    tree.setServer(nullptr);
    copy->Close();
    return tables.getChildNodes().size() == kTables && tables.getSelectedChildCount() == quint64(kTables) ? 0
                                                                                                          : 1;
}
