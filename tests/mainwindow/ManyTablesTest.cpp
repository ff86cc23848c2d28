// A schema of 10,000 tables: the main window keeps answering while Refresh reads them on the
// connection's worker, and the status bar counts them when the list is back.

#include "MainWindowFixture.h"
#include "model/TAdmSchema.h"
#include "support/EventLoopProbe.h"
#include "support/TestHome.h"

#include <QElapsedTimer>
#include <fstream>
#include <string>

namespace {

constexpr int kTables = 10000;
// The freeze this guards against lasted seconds, most of the refresh. The rows become model objects,
// and the tree and the list sort them, in slices that let the loop answer in between: a slice takes a
// few milliseconds here and up to about 100 in the sanitized build on a loaded two-core machine, of a
// refresh of seconds. No stall may take more than a quarter of the refresh.
constexpr qint64 kSlicesOfTheRefresh = 4;

class ManyTables : public MainWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        // The schema is written straight into the stand-in's store: 10,000 statements over the wire
        // would take longer than the test.
        const std::string seed = korvane::test::TestHomePath() + "/many-tables.sql";
        std::ofstream out(seed);
        out << "BEGIN;\n";
        for (int i = 0; i < kTables; ++i)
            out << "CREATE TABLE T" << 10000 + i << " (A NUMBER);\n";
        out << "COMMIT;\n";
        std::vector<std::string> args = MainWindow::serverArgs();
        for (const char *arg : {"--seed", "", "--fault-control"})
            args.emplace_back(arg);
        args[args.size() - 2] = "SCOTT=" + seed;
        return args;
    }
    void TearDown() override
    {
        main.reset();
        MainWindow::TearDown();
    }
    // The tables group of SCOTT selected, its list shown.
    void openTablesGroup()
    {
        saveConnection("KORVANE_DEMO", "scott");
        main = started();
        openFirstConnection(*main);
        ASSERT_TRUE(selectedOpenServer(*main));
        QAbstractItemModel *tree = main->connectionTreeModel();
        const QModelIndex scott = ChildNamed(tree, tree->index(0, 0), "SCOTT");
        ASSERT_TRUE(scott.isValid());
        main->connectionTree()->expand(scott);
        RunPostedCalls(); // the expansion's queued updates
        const QModelIndex tables =
            ChildNamed(tree, ChildNamed(tree, tree->index(0, 0), "SCOTT"), Localized("tables"));
        ASSERT_TRUE(tables.isValid());
        main->connectionTree()->setCurrentIndex(tables);
        RunEventsUntil([this] { return main->statusString() == expectedCount(); }, 120000);
        ASSERT_EQ(main->statusString(), expectedCount());
    }
    static QString expectedCount() { return QString("%1 %2").arg(kTables).arg(Localized("lowercasetables")); }
    std::unique_ptr<MainWindowUnderTest> main;
};

TEST_F(ManyTables, RefreshKeepsTheWindowAnsweringAndCountsTheTablesWhenDone)
{
    openTablesGroup();
    // Another session adds a table: the refreshed list and its count show it.
    {
        auto other = connected(address());
        ASSERT_EQ(run(*other, "CREATE TABLE ONE_MORE (A NUMBER)"), 0)
            << other->getLastErrorMessage().toStdString();
    }
    const QString counted = QString("%1 %2").arg(kTables + 1).arg(Localized("lowercasetables"));
    QStringList statusTexts;
    main->onStatusStringChanged([&] { statusTexts << main->statusString(); });
    EventLoopProbe probe;
    QElapsedTimer refresh;
    refresh.start();
    // The window paints while the list is read: a picture from within the refresh.
    QTimer::singleShot(2000, main->controllerObject(),
                       [this] { saveScreenshot(main->window(), "refresh-while-reading"); });
    main->RefreshTable(nullptr);
    // The views lay out and paint the new rows after the command: the probe watches that too.
    QTest::qWait(300); // the probe watches the views lay out and paint the new rows
    probe.stop();
    const qint64 whole = refresh.elapsed();
    EXPECT_GT(whole, 1000) << "the list takes the server a while: the probe watched that time";
    RecordProperty("longest_stall_ms", std::to_string(probe.longestGap()));
    RecordProperty("longest_queued_wait_ms", std::to_string(probe.longestAnswer()));
    RecordProperty("refresh_ms", std::to_string(whole));
    // As shares of the whole refresh, which a loaded machine stretches alike: one held stretch would be
    // most of it, the slices are each a small part.
    EXPECT_LT(probe.longestGap() * kSlicesOfTheRefresh, whole) << "the event loop stalled";
    EXPECT_LT(probe.longestAnswer() * kSlicesOfTheRefresh, whole) << "a queued call waited";
    EXPECT_GT(probe.answers(), kSlicesOfTheRefresh) << "queued calls were answered all along";
    EXPECT_EQ(statusTexts.value(0), Localized("readinglist")) << "the status bar tells the list is read";
    EXPECT_EQ(main->statusString(), counted) << "the count when done";
    auto schema = std::dynamic_pointer_cast<TAdmSchema>(main->GetSelectedDatabase(true, false));
    ASSERT_TRUE(schema);
    EXPECT_EQ(schema->tables().size(), kTables + 1);
    EXPECT_TRUE(schema->FindTable("ONE_MORE"));
}

} // namespace
