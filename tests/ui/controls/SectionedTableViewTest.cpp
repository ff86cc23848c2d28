/*
 * Checks a table that shows sections, some with a header, as one flat list of rows. A fake data
 * source supplies the section counts, fixed heights and labels, and a small delegate decides on
 * selection; the tests then ask the table to translate flat rows back to headers or index paths.
 * Other tests cover separators, the single notification after a burst of resizes, and the empty
 * area below the rows. The table is given pointers to the source and delegate, which the tests
 * keep alive themselves.
 */
#include "platform/NotificationCenter.h"
#include "ui/controls/SectionWithNoExtraSeparatorTableView.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sections given as (has header, rows); answersSections/answersHeaders switch the optional answers.
class FakeSections : public SectionWithNoExtraSeparatorTableViewDataSource
{
public:
    struct Section
    {
        bool header;
        qint64 rows;
    };
    // The parameters share the members' names: inside the parentheses the parameter is meant, so
    // the moved list is the argument.
    FakeSections(QList<Section> sections, bool answersSections = true, bool answersHeaders = true)
        : sections(std::move(sections)), answersSections(answersSections), answersHeaders(answersHeaders)
    {
    }
    // A section past the end counts as empty instead of being indexed. With the optional answers
    // switched off, this is the method that still supplies the rows.
    qint64 numberOfRowsInSection(SectionWithNoExtraSeparatorTableView *, qint64 section) override
    {
        return section < sections.size() ? sections[section].rows : 0;
    }
    // nullopt stands for a source that does not answer, which is not the same as answering 0
    // sections.
    std::optional<qint64> numberOfSectionsInTableView(SectionWithNoExtraSeparatorTableView *) override
    {
        return answersSections ? std::optional<qint64>(sections.size()) : std::nullopt;
    }
    std::optional<bool> hasHeaderViewForSection(SectionWithNoExtraSeparatorTableView *,
                                                qint64 section) override
    {
        return answersHeaders ? std::optional<bool>(sections[section].header) : std::nullopt;
    }
    // Rows of 30 and headers of 20 are built into the height checks and into the painted area
    // computed in the last test.
    double heightForRowAtIndexPath(SectionWithNoExtraSeparatorTableView *, const SectionIndexPath &) override
    {
        return 30;
    }
    double heightForHeaderViewForSection(SectionWithNoExtraSeparatorTableView *, qint64) override
    {
        return 20;
    }
    // The section number in the text lets a test tell which header the table placed in a row.
    QWidget *viewForHeaderInSection(SectionWithNoExtraSeparatorTableView *, qint64 section) override
    {
        return new QLabel(QStringLiteral("Section %1").arg(section));
    }
    QWidget *viewForIndexPath(SectionWithNoExtraSeparatorTableView *, const SectionIndexPath &path) override
    {
        return new QLabel(QStringLiteral("%1.%2").arg(path.section).arg(path.row));
    }

    QList<Section> sections;
    bool answersSections, answersHeaders;
};

// Refuses row 1 of each section and counts selection changes. It does not answer for headers,
// which leaves them to the table's default.
class OnlyRowsSelectable : public SectionWithNoExtraSeparatorTableViewDelegate
{
public:
    std::optional<bool> shouldSelectRowAtIndexPath(SectionWithNoExtraSeparatorTableView *,
                                                   const SectionIndexPath &path) override
    {
        return path.row != 1;
    }
    void tableViewSelectionDidChange(SectionWithNoExtraSeparatorTableView *) override { ++changes; }
    int changes = 0;
};

// "H3" a header of section 3, "1.2" row 2 of section 1, "-" nothing.
QString Describe(SectionWithNoExtraSeparatorTableView &table, qint64 row)
{
    bool isSection = false;
    const qint64 section = table.getSectionFromRow(row, &isSection);
    if (isSection)
        return QStringLiteral("H%1").arg(section);
    const auto path = table.indexPathForRow(row);
    return path ? QStringLiteral("%1.%2").arg(path->section).arg(path->row) : QStringLiteral("-");
}

} // namespace

TEST(SectionWithNoExtraSeparatorTableView, FlatRowsMapToHeadersAndIndexPaths)
{
    // The flat count is one per header plus the rows: {true, 2} and {false, 3} give 1 + 2 + 3 = 6.
    // With the optional answers off, the header flag is ignored and {true, 3} gives 3. The sources
    // live in the table of cases, so they outlast the view made in each round.
    struct Case
    {
        const char *name;
        FakeSections source;
        QStringList want;
    } cases[] = {
        {"header and 2 rows, then 3 rows",
         FakeSections({{true, 2}, {false, 3}}),
         {"H0", "0.0", "0.1", "1.0", "1.1", "1.2"}},
        {"no section or header answers: one plain section",
         FakeSections({{true, 3}}, false, false),
         {"0.0", "0.1", "0.2"}},
        {"header without rows keeps its header row",
         FakeSections({{true, 0}, {true, 1}}),
         {"H0", "H1", "1.0"}},
        {"plain section without rows takes no row", FakeSections({{false, 0}, {false, 2}}), {"1.0", "1.1"}},
        {"no sections: empty", FakeSections({}), {}},
    };
    for (Case &c : cases) {
        SectionWithNoExtraSeparatorTableView table;
        // The tester watches the model from before the source is set, so an inconsistent change
        // signal aborts the run. Declared after the table, it is destroyed before it.
        QAbstractItemModelTester tester(table.flatModel(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        table.setDataSource(&c.source);
        // The count has to be right before the loop, which walks the expected rows.
        ASSERT_EQ(table.flatModel()->rowCount(), c.want.size()) << c.name;
        for (int row = 0; row < c.want.size(); ++row)
            EXPECT_EQ(Describe(table, row), c.want[row]) << c.name << " row " << row;
        // The size is the first row past the end, so it must be neither a header nor an index
        // path.
        EXPECT_EQ(Describe(table, c.want.size()), QStringLiteral("-"))
            << c.name << ": beyond the last section";
    }
}

TEST(SectionWithNoExtraSeparatorTableView, RowViewsHeightsAndSelection)
{
    FakeSections source({{true, 2}, {false, 3}});
    SectionWithNoExtraSeparatorTableView table;
    table.setDataSource(&source);
    table.resize(200, 300);
    // Flat row 0 is the header of section 0 and row 1 its first row, hence 20 and 30.
    EXPECT_EQ(table.rowHeight(0), 20);
    EXPECT_EQ(table.rowHeight(1), 30);
    auto *header = qobject_cast<QLabel *>(table.indexWidget(table.flatModel()->index(0, 0)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), QStringLiteral("Section 0"));
    // The flat order is H0, 0.0, 0.1, 1.0, 1.1, 1.2, so flat row 4 is row 1 of section 1.
    QWidget *rowView = table.indexWidget(table.flatModel()->index(4, 0));
    EXPECT_EQ(table.indexPathForView(rowView), SectionIndexPath::indexPathForRow(1, 1));
    EXPECT_EQ(table.indexPathForView(header), std::nullopt) << "a header has no index path";
    QLabel stranger;
    EXPECT_EQ(table.indexPathForView(&stranger), std::nullopt)
        << "outside the table counts as row 0, a header";

    for (int row = 0; row < 6; ++row)
        EXPECT_FALSE(table.shouldSelectRow(row)) << "no delegate: row " << row;
    OnlyRowsSelectable delegate;
    table.setSectionDelegate(&delegate);
    // Headers need shouldSelectSection; the delegate refuses row 1 of each section.
    const bool want[] = {false, true, false, true, false, true};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(table.shouldSelectRow(row), want[row]) << "row " << row;
    // Flat row 3 is 1.0, which the delegate allows, so exactly one change is reported.
    table.selectRow(3);
    EXPECT_EQ(delegate.changes, 1);
}

TEST(SectionWithNoExtraSeparatorTableView, SeparatorsByRowNumber)
{
    // The answer depends on the row and on the number of rows. Row 0 has both flags among 6 rows
    // but loses the second when it is the only row. Rows 3 and 5 differ in the same way, 5 being
    // the last, while row 1 has neither flag.
    struct Case
    {
        qint64 row, rows;
        SectionedRowSeparators want;
    } cases[] = {{0, 6, {true, true}},  {1, 6, {false, false}}, {2, 6, {true, true}},
                 {3, 6, {false, true}}, {5, 6, {false, false}}, {0, 1, {true, false}}};
    for (const Case &c : cases)
        EXPECT_EQ(SectionedRowSeparatorsForRow(c.row, c.rows), c.want) << c.row << " of " << c.rows;
}

TEST(SectionWithNoExtraSeparatorTableView, PostsTheResizeWhenItSettles)
{
    FakeSections source({{false, 1}});
    SectionWithNoExtraSeparatorTableView table;
    table.setDataSource(&source);
    int posts = 0;
    QObject context;
    // The default centre is shared, so the handler also checks that the post carries this table as
    // its object.
    NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(ActivityLogViewDidResizeNotification),
                                                    &context, [&](const Notification &n) {
                                                        EXPECT_EQ(n.object.value<QObject *>(), &table);
                                                        ++posts;
                                                    });
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // Widths 200, 220 and 240 follow with no event handling in between, so they form one burst.
    for (int w = 200; w < 260; w += 20)
        table.resize(w, 100);
    // The macro keeps running the event loop until the count matches or its time is up, which lets
    // a delayed post arrive.
    QTRY_COMPARE(posts, 1);
    QTest::qWait(200); // a second post of the same resize would follow within it
    EXPECT_EQ(posts, 1) << "one post for the whole resize";
}

TEST(SectionWithNoExtraSeparatorTableView, NothingIsDrawnBelowTheLastRow)
{
    struct Case
    {
        QList<FakeSections::Section> sections;
        // Total height of the rows: 2 * 30 = 60 in the second case, and 20 + 30 + 2 * 30 = 110 in
        // the third.
        int rowsHeight;
    } cases[] = {{{}, 0}, {{{false, 2}}, 60}, {{{true, 1}, {false, 2}}, 110}};
    for (const Case &c : cases) {
        FakeSections source(c.sections);
        SectionWithNoExtraSeparatorTableView table;
        table.setDataSource(&source);
        table.resize(200, 300);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        const QImage image = table.viewport()->grab().toImage();
        // The bottom right pixel serves as the sample of empty background, as 110 points of rows
        // end far above it in a table 300 high.
        const QColor empty = image.pixelColor(image.width() - 1, image.height() - 1);
        int drawn = 0;
        // Starting one line further down leaves room for a line on the lower edge of the last row.
        for (int y = c.rowsHeight + 1; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixelColor(x, y) != empty;
        EXPECT_EQ(drawn, 0) << "below " << c.rowsHeight;
    }
}
