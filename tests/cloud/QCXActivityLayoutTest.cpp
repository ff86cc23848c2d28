// The side panel's heights and member grid: the rows and places the avatars take at a width, the
// fixed rows, a feed row from its line, and the log lines of the heights that are not there.

#include "cloud/QCXActivityLayout.h"

#include <QFont>
#include <QJsonDocument>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

using namespace QCXActivityLayout;

namespace {

// A width holds as many 36-pixel columns as fit once 8 pixels are set aside, and the add button
// takes a place after the members. Five members therefore need six places, which at five columns
// is two rows: 2 * 32 for the avatars, 4 between the rows and 16 for the margins, 84 in all.
TEST(ActivityPanelLayout, InformationRowHeightsByModeWidthAndMembers)
{
    struct Case
    {
        const char *name;
        int mode;
        double width;
        qsizetype members;
        float height;
    };
    const Case cases[] = {
        {"nine members at five columns: two rows", 2, 5 * 36 + 8, 9, 4 + 64 + 16},
        {"four members and the button fill one row", 2, 5 * 36 + 8, 4, 32 + 16},
        {"five members push the button to a second row", 2, 5 * 36 + 8, 5, 4 + 64 + 16},
        {"no members: the button alone", 2, 200, 0, 48},
        {"one column", 2, 44, 2, 4 * 2 + 32 * 3 + 16},
        {"below one column: near zero", 2, 43.9, 9, NoInformationHeight},
        {"query information", 1, 250, 9, 169},
        {"nothing shown", 0, 250, 0, 169},
    };
    for (const Case &c : cases)
        EXPECT_EQ(informationHeight(c.mode, c.width, c.members), c.height) << c.name;
    // The first column appears at exactly 8 + 36 = 44, so 43.9 and 44 sit on either side of that
    // limit.
    EXPECT_EQ(memberColumns(43.9), 0);
    EXPECT_EQ(memberColumns(44), 1);
    EXPECT_EQ(memberColumns(5 * 36 + 8), 5);
    // Without a column the result is an empty optional, not a height of zero, so a caller has to
    // test it before dereferencing.
    EXPECT_FALSE(memberGridHeight(43.9, 3).has_value());
}

// Places run left to right and then down, in steps of 36 from (8, 8). At five columns index 5
// wraps back to x 8 and moves to y 44.
TEST(ActivityPanelLayout, GridPlacesFillRowsThenTheAddButton)
{
    const QList<QPoint> places = memberGridPlaces(5 * 36 + 8, 9);
    ASSERT_EQ(places.size(), 10); // nine members and the button
    EXPECT_EQ(places.at(0), QPoint(8, 8));
    EXPECT_EQ(places.at(4), QPoint(4 * 36 + 8, 8));
    EXPECT_EQ(places.at(5), QPoint(8, 8 + 36));
    EXPECT_EQ(places.at(9), QPoint(4 * 36 + 8, 8 + 36)); // the button: fifth place of the second row
    // Every place lies inside the grid's height with the bottom margin left over.
    const float height = *memberGridHeight(5 * 36 + 8, 9);
    // 44 + 32 + 8 = 84, the two-row height from the test above. Places and heights share these
    // numbers, so a change to one has to be carried into the other.
    EXPECT_EQ(places.at(9).y() + AvatarSize + 8, int(height));
    // A width of 40 holds no column, so not even the button gets a place.
    EXPECT_TRUE(memberGridPlaces(40, 9).isEmpty());
}

TEST(ActivityPanelLayout, FeedRowIsItsLaidOutLinePlusMargins)
{
    QTextDocument source;
    QTextCursor cursor(&source);
    QTextCharFormat format;
    QFont font;
    font.setPixelSize(13);
    format.setFont(font);
    cursor.insertText(QStringLiteral("Ann changed the query Sales by region in the project"), format);
    const QTextDocumentFragment line(&source);

    // Repeats the row's measurement by hand. The document margin is zeroed because Qt's default
    // margin would add to the height, and the text wraps at 300 - 60 = 240; the row then adds 28
    // of its own.
    QTextDocument measured;
    measured.setDocumentMargin(0);
    measured.setTextWidth(300 - 60);
    QTextCursor(&measured).insertFragment(line);
    EXPECT_EQ(feedRowHeight(line, 300), float(measured.size().height()) + 28);
    // A narrower panel wraps the line onto more lines: a taller row.
    EXPECT_GT(feedRowHeight(line, 120), feedRowHeight(line, 600));
}

// Feed rows leave the list's vertical scroll bar its room: the line ends left of the bar, and a list
// narrower than the bar lays out nothing.
TEST(ActivityPanelLayout, FeedRowsLeaveRoomForTheScrollBar)
{
    struct Case
    {
        double listWidth, scrollBar, rowWidth;
    };
    // The row is the list less the bar, clamped twice: a bar wider than the list gives 0 instead
    // of -5, and a negative bar counts as no bar, so 220 stays 220.
    const Case cases[] = {
        {220, 15, 205}, {300, 16, 284}, {220, 0, 220}, {60, 15, 45}, {10, 15, 0}, {220, -3, 220},
    };
    for (const Case &c : cases) {
        const std::string row = std::to_string(c.listWidth) + " less " + std::to_string(c.scrollBar);
        EXPECT_EQ(feedRowWidth(c.listWidth, c.scrollBar), c.rowWidth) << row;
        const double lineRight = FeedLineLeft + feedLineWidth(c.rowWidth);
        // The line gives up 60 pixels of the row, so a row of 45 has nothing left and its line
        // width stops at 0 instead of going negative.
        if (c.rowWidth > 60) {
            EXPECT_LE(lineRight, c.listWidth - std::max(0.0, c.scrollBar))
                << row << ": the line ends short of the bar";
        } else {
            EXPECT_EQ(feedLineWidth(c.rowWidth), 0) << row << ": no room for a line";
        }
    }
}

TEST(ActivityPanelLayout, MissingFeedRowHeightIsLoggedAndDefaulted)
{
    const QList<float> heights{41.5f, 70.0f};
    // GetCapturedStderr ends the capture it reads, so each call under test needs a CaptureStderr
    // of its own.
    testing::internal::CaptureStderr();
    EXPECT_EQ(feedRowHeightAt(heights, 1), 70.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    // Index 2 is one past the last of the two heights; it yields the default of 60 along with the
    // log line.
    EXPECT_EQ(feedRowHeightAt(heights, 2), 60.0f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: Unexpected activity cell view height"),
              std::string::npos);
}

TEST(ActivityPanelLayout, AGridThatDoesNotFillItsRowIsLogged)
{
    struct Case
    {
        const char *name;
        double width;
        qsizetype members;
        float rowHeight;
        bool fits;
    };
    // At 188 pixels nine members need 84, which matches the row of mode 2 but not the 169 of mode
    // 1. At 43 pixels there is no grid height to match, so the row that mode 2 itself gives is
    // reported as not fitting.
    const Case cases[] = {
        {"the project mode's own row", 188, 9, informationHeight(2, 188, 9), true},
        {"narrower than one column", 43, 9, informationHeight(2, 43, 9), false},
        {"a row of the query mode", 188, 9, informationHeight(1, 188, 9), false},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(memberGridFitsInformationRow(c.width, c.members, c.rowHeight), c.fits) << c.name;
        const bool logged = testing::internal::GetCapturedStderr().find(
                                "Error: Unexpected member info cell view height") != std::string::npos;
        EXPECT_EQ(logged, !c.fits) << c.name;
    }
}

TEST(ActivityPanelLayout, MembersAndTheirNames)
{
    const QJsonObject json = QJsonDocument::fromJson(R"({"project_members": [
        {"user_id": "u1", "first_name": "Ann", "last_name": "Lee", "email": "ann@example.com"},
        {"user_id": "u2", "first_name": "", "last_name": "Roe"},
        {"user_id": "u3"}]})")
                                 .object();
    const QJsonArray members = projectMembers(json);
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(memberDisplayName(members.at(0).toObject()), "Ann Lee");
    // An empty first name leaves no space in front of the last name.
    EXPECT_EQ(memberDisplayName(members.at(1).toObject()), "Roe");
    // With neither name the result is empty; the user_id does not stand in for it.
    EXPECT_EQ(memberDisplayName(members.at(2).toObject()), "");
    EXPECT_TRUE(projectMembers(QJsonObject{{"members", QJsonArray{}}}).isEmpty());
}

} // namespace
