// The detail view's order: header clicks turn a column through ascending, descending and the
// default order; an order chosen in the Sort By menu decides what the next header click does.

#include "mainwindow/objectlist/ObjectListSorting.h"
#include "mainwindow/objectlist/ObjectListingState.h"

#include <gtest/gtest.h>

namespace {

// A list in its starting order: the current comparator equals the default one, which is what the
// Default direction has to restore.
ObjectKindListing TableListing()
{
    ObjectKindListing listing;
    listing.listName = QStringLiteral("tableEntities");
    listing.defaultComparator = QStringLiteral("SortTableBy_default");
    listing.comparator = listing.defaultComparator;
    return listing;
}

// The state expected after one header click. An empty indicator means that no column shows a sort
// arrow.
struct SortStep
{
    SortDirection direction;
    QString indicator;
    bool descending;
    QString comparator;
};

TEST(ObjectListSorting, HeaderClicksTurnAColumnThroughItsOrders)
{
    ObjectListSorting sorting;
    ObjectKindListing listing = TableListing();
    const QString rows = QStringLiteral("SortTableBy_rows");
    // The fourth click repeats the first, which proves that the cycle closes after three.
    const QList<SortStep> steps = {
        {SortDirection::Ascending, QStringLiteral("rows"), false, rows},
        {SortDirection::Descending, QStringLiteral("rows"), true, rows},
        {SortDirection::Default, QString(), false, listing.defaultComparator},
        {SortDirection::Ascending, QStringLiteral("rows"), false, rows},
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const SortDirection direction = sorting.headerClicked(QStringLiteral("rows"));
        EXPECT_EQ(direction, steps[i].direction);
        // A click works in two steps. headerClicked picks the direction and clears the indicator,
        // and apply then sets the indicator and the listing's order, so between the two calls no
        // column is marked.
        EXPECT_TRUE(sorting.indicatorColumn.isEmpty());
        sorting.apply(listing, QStringLiteral("rows"), rows, direction, false);
        EXPECT_EQ(sorting.indicatorColumn, steps[i].indicator);
        EXPECT_EQ(listing.comparator, steps[i].comparator);
        EXPECT_EQ(listing.descending, steps[i].descending);
        // In the default order no column carries the indicator, so its direction has no meaning
        // and is not compared.
        if (direction != SortDirection::Default) {
            EXPECT_EQ(sorting.indicatorDescending, steps[i].descending);
        }
    }
}

TEST(ObjectListSorting, AnotherColumnStartsAscending)
{
    ObjectListSorting sorting;
    ObjectKindListing listing = TableListing();
    for (int click = 0; click < 2; ++click) {
        // headerClicked runs first, as its result is an argument of apply. Two rounds take "rows"
        // through ascending to descending.
        sorting.apply(listing, QStringLiteral("rows"), QStringLiteral("SortTableBy_rows"),
                      sorting.headerClicked(QStringLiteral("rows")), false);
    }
    ASSERT_TRUE(listing.descending);
    // The descending state belongs to "rows" and must not carry over: a column clicked for the
    // first time starts ascending.
    const SortDirection direction = sorting.headerClicked(QStringLiteral("name"));
    EXPECT_EQ(direction, SortDirection::Ascending);
    sorting.apply(listing, QStringLiteral("name"), QStringLiteral("SortTableBy_name"), direction, false);
    EXPECT_EQ(sorting.indicatorColumn, QStringLiteral("name"));
    EXPECT_EQ(listing.comparator, QStringLiteral("SortTableBy_name"));
    EXPECT_FALSE(listing.descending);
}

TEST(ObjectListSorting, MenuOrderDecidesTheNextHeaderClick)
{
    // The tag is what the menu leaves behind for the header. Ascending stores 1, so the next click
    // gives Descending; Descending stores -1, so the next click gives Default.
    const struct
    {
        SortDirection fromMenu;
        int headerTag;
        SortDirection nextClick;
    } cases[] = {
        {SortDirection::Ascending, 1, SortDirection::Descending},
        {SortDirection::Descending, -1, SortDirection::Default},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.fromMenu));
        ObjectListSorting sorting;
        ObjectKindListing listing = TableListing();
        // The last argument marks the order as coming from the menu; the header click tests pass
        // false.
        sorting.apply(listing, QStringLiteral("rows"), QStringLiteral("SortTableBy_rows"), c.fromMenu, true);
        EXPECT_EQ(sorting.headerTags.value(QStringLiteral("rows")), c.headerTag);
        EXPECT_EQ(sorting.headerClicked(QStringLiteral("rows")), c.nextClick);
    }
}

TEST(ObjectListSorting, DefaultFromTheMenuKeepsTheHeaderTags)
{
    ObjectListSorting sorting;
    ObjectKindListing listing = TableListing();
    sorting.apply(listing, QStringLiteral("rows"), QStringLiteral("SortTableBy_rows"),
                  SortDirection::Descending, true);
    // The comparator for "rows" is passed again, but the Default direction puts the listing's own
    // default in its place.
    sorting.apply(listing, QStringLiteral("rows"), QStringLiteral("SortTableBy_rows"), SortDirection::Default,
                  true);
    EXPECT_TRUE(sorting.indicatorColumn.isEmpty());
    EXPECT_EQ(listing.comparator, listing.defaultComparator);
    EXPECT_FALSE(listing.descending);
    // The -1 from the descending choice survives, although the order, the indicator and the
    // descending flag have all been reset.
    EXPECT_EQ(sorting.headerTags.value(QStringLiteral("rows")), -1);
}

} // namespace
