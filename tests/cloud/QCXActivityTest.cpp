// Activity feeds read from the JSON the sync library hands over: entries, their lines split into
// literal text and tags, the link attributes the side panel reads, avatars, merged pages and the short
// time texts against a fixed clock.

#include "cloud/QCXActivity.h"
#include "cloud/QCXActivityTime.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Text that does not parse gives an empty object, so a typing mistake in a test's JSON shows up as
// an entry without keys and not as a parse failure.
QJsonObject Entry(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The runs of a rich text with their formats, in order.
struct TextRun
{
    QString text;
    QTextCharFormat format;
};
// A fragment cannot be walked directly, so it is inserted into a scratch document and read block
// by block. Qt keeps neighbouring characters of equal format in one piece, so a new run means a
// new format or a new block. Texts and formats are copied out because the document ends with the
// function. Block breaks are not part of any run.
std::vector<TextRun> Runs(const QTextDocumentFragment &fragment)
{
    QTextDocument document;
    QTextCursor(&document).insertFragment(fragment);
    std::vector<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.push_back({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

// The text of the characters that carry the property.
QString Covered(const QTextDocumentFragment &fragment, int property)
{
    // Presence is what counts here: a property that is set but holds an empty text still covers
    // its characters.
    QString covered;
    for (const TextRun &run : Runs(fragment))
        if (run.format.hasProperty(property))
            covered += run.text;
    return covered;
}

TEST(ActivityFeed, PagesGiveEntriesAndTimes)
{
    struct Case
    {
        const char *name, *json;
        qsizetype entries;
        int64_t newest, oldest;
    } cases[] = {
        {"no activities array", R"({"newest_timestamp": 5, "oldest_timestamp": 3})", 0, 5, 3},
        {"no times", R"({"activities": [{"template": "a"}]})", 1, 0, 0},
        {"times as numeric texts", R"({"activities": [], "newest_timestamp": "1700000000123",
                                      "oldest_timestamp": "1600000000000"})",
         0, 1700000000123, 1600000000000},
        {"non-objects skipped", R"({"activities": [1, "x", {"template": "b"}, {"template": "c"}]})", 2, 0, 0},
        {"not JSON", "activities", 0, 0, 0},
    };
    for (const Case &c : cases) {
        // The feed starts with times of 99 and 98, so the cases that expect 0 prove that reading a
        // page overwrites old times even when the page has none.
        QCXActivity feed;
        feed.setNewestTimestamp(99);
        feed.setLastTimestamp(98);
        feed.divideJsonIntoActivityItem(QString::fromUtf8(c.json));
        EXPECT_EQ(feed.items().size(), c.entries) << c.name;
        EXPECT_EQ(feed.newestTimestamp(), c.newest) << c.name;
        EXPECT_EQ(feed.lastTimestamp(), c.oldest) << c.name;
    }
    QCXActivity untouched;
    untouched.setLastTimestamp(7);
    // A null text leaves the feed as it was, unlike the text that is not JSON above, which resets
    // both times to 0.
    untouched.divideJsonIntoActivityItem(QString());
    EXPECT_EQ(untouched.lastTimestamp(), 7) << "a null text does nothing";
    // A timestamp is accepted as a number or as numeric text; another JSON type, such as true,
    // reads as 0.
    EXPECT_EQ(QCXActivityItem(Entry(R"({"timestamp": "1234"})")).timeStamp(), 1234);
    EXPECT_EQ(QCXActivityItem(Entry(R"({"timestamp": 4321})")).timeStamp(), 4321);
    EXPECT_EQ(QCXActivityItem(Entry(R"({"timestamp": true})")).timeStamp(), 0);
}

// A tag runs from a left bracket to the next right bracket, and the text between names the key in
// the entry. In "[[a]" the tag starts at the first bracket, so its key is "[a".
TEST(ActivityFeed, TemplatesSplitIntoLiteralsAndTags)
{
    struct Case
    {
        const char *name, *entry;
        std::vector<std::pair<bool, QString>> segments; // tag?, as written
        // The two texts come from different methods and can differ. For a tag without an object
        // the plain text keeps "[ghost]" while the rich text drops it; for an empty value the rich
        // text falls back to the email address.
        QString plain, rich;
    } cases[] = {
        {"no tags",
         R"({"template": "joined the project"})",
         {{false, "joined the project"}},
         "joined the project",
         "joined the project"},
        {"empty", R"({"template": ""})", {}, "", ""},
        {"missing", R"({})", {}, "", ""},
        {"empty brackets are no tag", R"({"template": "[]"})", {{false, "[]"}}, "[]", "[]"},
        {"two left brackets, one tag",
         R"({"template": "[[a]", "[a": {"tag_details": [{"value": "X"}]}})",
         {{true, "[[a]"}},
         "X",
         "X"},
        {"tags and text",
         R"({"template": "[user] modified the [query].", "user": {"tag_details": [{"value": "Ada"}]},
             "query": {"tag_details": [{"value": "q1"}]}})",
         {{true, "[user]"}, {false, " modified the "}, {true, "[query]"}, {false, "."}},
         "Ada modified the q1.",
         "Ada modified the q1."},
        {"tag without object",
         R"({"template": "[ghost] left"})",
         {{true, "[ghost]"}, {false, " left"}},
         "[ghost] left",
         " left"},
        {"two details joined",
         R"({"template": "[who]", "who": {"tag_details": [{"value": "Ada"}, {"value": "Bob"}]}})",
         {{true, "[who]"}},
         "Ada, Bob",
         "Ada, Bob"},
        {"an empty value shows the address",
         R"({"template": "[who] joined", "who": {"tag_details": [{"value": "", "email": "eve@example.com"}]}})",
         {{true, "[who]"}, {false, " joined"}},
         ",  joined", // the plain text reads values only; a lone separator is kept
         "eve@example.com joined"},
        {"markup stays text",
         R"({"template": "<b>[who]</b>", "who": {"tag_details": [{"value": "<i>A</i>"}]}})",
         {{false, "<b>"}, {true, "[who]"}, {false, "</b>"}},
         "<b><i>A</i></b>",
         "<b><i>A</i></b>"},
    };
    for (const Case &c : cases) {
        const QCXActivityItem item(Entry(c.entry));
        std::vector<std::pair<bool, QString>> segments;
        for (const QCXTemplateItem &segment : item.templateItems())
            segments.emplace_back(segment.isActionText(), segment.sourceString());
        // Segments are compared in order, each with its kind and its source text, brackets
        // included, so joining the source texts gives back the template.
        EXPECT_EQ(segments, c.segments) << c.name;
        EXPECT_EQ(item.getFullTemplate(), c.plain) << c.name;
        // The rich text is compared as plain characters: had a value been read as HTML, its "<i>"
        // would be missing here.
        EXPECT_EQ(item.getFullAttributeTemplate().toPlainText(), c.rich) << c.name;
    }
}

// The value with an action_param becomes a link, while the one after it has none and stays plain.
// Both go through one tag, so a format carried over from the first value would show up on the
// separator or on "Plain".
TEST(ActivityFeed, LinksCarryTheirAttributesOnTheirCharactersOnly)
{
    struct Case
    {
        const char *name, *param;
        bool member; // email and avatar attributes too
    } cases[] = {
        {"query", R"({"action": "query", "query_id": "q-1"})", false},
        {"model", R"({"action": "model"})", false},
        {"connection", R"({"action": "connection", "conn_id": "c-1"})", false},
        {"a member's word", R"({"action": "user"})", true},
        {"no action", R"({"conn_id": "c-1"})", false},
    };
    for (const Case &c : cases) {
        // The action_param of the case replaces %1. Email and avatar path are given in every case,
        // so their absence from the non-member links comes from the action and not from the input.
        const QString entry = QStringLiteral(R"({"template": "see [it] now", "it": {"tag_details": [
            {"value": "Thing", "email": "ada@example.com", "avatar_local_path": "/a.png", "action_param": %1},
            {"value": "Plain"}]}})")
                                  .arg(QString::fromUtf8(c.param));
        const QTextDocumentFragment line =
            QCXActivityItem(Entry(entry.toUtf8().constData())).getFullAttributeTemplate();
        EXPECT_EQ(line.toPlainText(), "see Thing, Plain now") << c.name;
        // Exactly "Thing" has to be covered; a result of "Thing, " would mean that the link
        // reaches into the separator.
        EXPECT_EQ(Covered(line, QCXActionParamProperty), "Thing") << c.name;
        EXPECT_EQ(Covered(line, QCXObjectNameProperty), "Thing") << c.name;
        EXPECT_EQ(Covered(line, QCXEmailProperty), c.member ? "Thing" : "") << c.name;
        EXPECT_EQ(Covered(line, QCXAvatarProperty), c.member ? "Thing" : "") << c.name;
        for (const TextRun &run : Runs(line)) {
            if (run.text == "Thing") {
                // Compared as maps, so the order of the JSON keys does not matter, and the whole
                // action object has to arrive, not just its action.
                EXPECT_EQ(run.format.property(QCXActionParamProperty).toMap(),
                          QJsonDocument::fromJson(c.param).object().toVariantMap())
                    << c.name;
                EXPECT_EQ(run.format.property(QCXObjectNameProperty).toString(), "Thing") << c.name;
                if (c.member) {
                    EXPECT_EQ(run.format.property(QCXEmailProperty).toString(), "ada@example.com");
                    EXPECT_EQ(run.format.property(QCXAvatarProperty).toString(), "/a.png");
                }
                // A format without a foreground also reports black, so this fails if no colour was
                // set at all.
                EXPECT_NE(run.format.foreground().color(), QColor(Qt::black))
                    << c.name << ": a link's colour";
            }
            if (run.text == "Plain") {
                EXPECT_EQ(run.format.foreground().color(), QColor(Qt::black)) << c.name;
            }
        }
    }
    // A member link without address or avatar still carries both, empty; one without a value no name.
    const QTextDocumentFragment bare = QCXActivityItem(Entry(R"({"template": "[m]", "m": {"format": "b",
        "tag_details": [{"email": "x@example.com", "action_param": {"action": "member"}}]}})"))
                                           .getFullAttributeTemplate();
    const std::vector<TextRun> runs = Runs(bare);
    // Stops the test here if the count is wrong, since the lines below index the first run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "x@example.com");
    EXPECT_FALSE(runs[0].format.hasProperty(QCXObjectNameProperty));
    // A missing property would come back as an invalid QVariant, which does not equal one holding
    // an empty string, so this also proves that the property is set.
    EXPECT_EQ(runs[0].format.property(QCXAvatarProperty), QVariant(QString()));
    EXPECT_EQ(runs[0].format.fontWeight(), QFont::Bold) << "format \"b\"";
    // The feed's 12 points are 12 pixels, as every font the program's windows name in points: a line of
    // it is laid out no taller than a 12-pixel font's line.
    QFont twelve(runs[0].format.font());
    twelve.setPixelSize(12);
    // pixelSize() returns -1 for a font sized in points, so the size has to be set in pixels to
    // pass.
    EXPECT_EQ(runs[0].format.font().pixelSize(), 12);
    QTextDocument laid;
    QTextCursor(&laid).insertFragment(bare);
    // Without the document's own margin the height is that of the single line; the extra 1 allows
    // for rounding in the layout.
    laid.setDocumentMargin(0);
    EXPECT_LE(laid.size().height(), QFontMetricsF(twelve).height() + 1);
}

TEST(ActivityFeed, AvatarsAreSquaredOrDefaulted)
{
    // The directory and its pictures are removed when this object goes out of scope, so it has to
    // outlive the reads below.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto picture = [&](const char *name, int width, int height) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    };
    const QString wide = picture("wide.png", 64, 48), square = picture("square.png", 40, 40);
    // This file exists but cannot be decoded. That gives no avatar, whereas a path without a file
    // gives the default one.
    const QString broken = dir.filePath("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    struct Case
    {
        const char *name;
        QString path; // null: no key
        QSize size;   // 0x0: no avatar
        bool isDefault;
    } cases[] = {
        {"64x48 becomes 48x48", wide, {48, 48}, false},
        {"square kept", square, {40, 40}, false},
        {"unreadable: none", broken, {0, 0}, false},
        {"missing file: the default", dir.filePath("gone.png"), QCXActivityItem::defaultAvatar().size(),
         true},
        {"group marker: the default", "QCX_ACTIVITY_GROUP_USER", QCXActivityItem::defaultAvatar().size(),
         true},
        {"no path: none", QString(), {0, 0}, false},
    };
    // If the default were a null image, its size would equal that of no avatar and the cases below
    // could not tell the two apart.
    ASSERT_FALSE(QCXActivityItem::defaultAvatar().isNull());
    for (const Case &c : cases) {
        QJsonObject entry{{"template", "x"}};
        // A null path leaves the key out of the entry, which is how the "no path" case differs
        // from a path to a missing file.
        if (!c.path.isNull())
            entry.insert("avatar_local_path", c.path);
        const QCXActivityItem item(entry);
        EXPECT_EQ(item.avatar().size(), c.size) << c.name;
        // Checked in both directions: the default has to appear where it is expected and nowhere
        // else.
        EXPECT_EQ(item.avatar() == QCXActivityItem::defaultAvatar(), c.isDefault) << c.name;
    }
    // The library downloads a file later: refreshing reads it.
    QCXActivity feed(
        QStringLiteral(R"({"activities": [{"avatar_local_path": "%1"}]})").arg(dir.filePath("late.png")));
    ASSERT_EQ(feed.items().size(), 1);
    // late.png is not written yet, so the entry starts with the default. The picture must be saved
    // after the feed is built and before refreshAvatars() for the change to be seen.
    EXPECT_TRUE(feed.items()[0]->avatar() == QCXActivityItem::defaultAvatar());
    picture("late.png", 30, 20);
    feed.refreshAvatars();
    // The 30x20 picture is squared to its shorter side, as 64x48 became 48x48 above.
    EXPECT_EQ(feed.items()[0]->avatar().size(), QSize(20, 20));
}

// Entries run from newest to oldest: a page added to the end moves only the oldest time, and one
// added to the front moves only the newest.
TEST(ActivityFeed, PagesMergeAtEitherEnd)
{
    QCXActivity feed(
        R"({"activities": [{"template": "b"}], "newest_timestamp": 20, "oldest_timestamp": 10})");
    // Its times, 99 and 1, lie outside the feed's 20 and 10, so taking them over by mistake would
    // show. A page without entries must not move the range, and a null page is accepted and
    // ignored.
    const QCXActivity empty(R"({"activities": [], "newest_timestamp": 99, "oldest_timestamp": 1})");
    feed.addQCXActivityToEnd(&empty);
    feed.addQCXActivityToFront(&empty);
    feed.addQCXActivityToEnd(nullptr);
    EXPECT_EQ(feed.lastTimestamp(), 10) << "an empty page changes nothing";
    EXPECT_EQ(feed.newestTimestamp(), 20);
    const QCXActivity older(
        R"({"activities": [{"template": "c"}], "newest_timestamp": 9, "oldest_timestamp": 5})");
    const QCXActivity newer(
        R"({"activities": [{"template": "a"}], "newest_timestamp": 30, "oldest_timestamp": 21})");
    feed.addQCXActivityToEnd(&older);
    feed.addQCXActivityToFront(&newer);
    QString order;
    for (const auto &item : feed.items())
        order += item->getFullTemplate();
    // The feed began with "b"; the older page puts "c" behind it and the newer one puts "a" before
    // it.
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(feed.lastTimestamp(), 5);
    EXPECT_EQ(feed.newestTimestamp(), 30);
}

// A QDateTime built from a date and a time is in local time, as are the clock times expected
// below, so the cases do not depend on the zone of the machine.
int64_t Ms(const QDateTime &time)
{
    return time.toMSecsSinceEpoch();
}

// The calendar day is decided before the minutes: 23:59 seen at 00:01 is two minutes old but gets
// its date. An entry in the future counts as just now. 30 December 2024 falls in the first ISO
// week of 2025, so a format using the week's year would print 2025. In the last case the entry is
// 59.5 seconds old; dropping its 500 ms makes that a full 60, hence "A minute ago".
TEST(ActivityFeed, TimeTextsAgainstAFixedClock)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(14, 0));
    const QDateTime justAfterMidnight(QDate(2026, 3, 10), QTime(0, 1));
    const QDateTime newYear(QDate(2025, 1, 5), QTime(9, 0));
    struct Case
    {
        const char *name;
        int64_t entryMs;
        QDateTime now;
        QString text;
    } cases[] = {
        {"30 s ago", Ms(now.addSecs(-30)), now, "Just now"},
        {"90 s ago", Ms(now.addSecs(-90)), now, "A minute ago"},
        {"5 min ago", Ms(now.addSecs(-5 * 60)), now, "5 minutes ago"},
        {"3 h ago today", Ms(now.addSecs(-3 * 3600 - 25 * 60)), now, "Today at 10:35"},
        {"yesterday 23:59 seen at 00:01", Ms(QDateTime(QDate(2026, 3, 9), QTime(23, 59))), justAfterMidnight,
         "2026-03-09 23:59"},
        {"later today", Ms(now.addSecs(2 * 3600)), now, "Just now"},
        {"a week ago", Ms(now.addDays(-7)), now, "2026-03-03 14:00"},
        {"30 December 2024 is dated 2024", Ms(QDateTime(QDate(2024, 12, 30), QTime(8, 15))), newYear,
         "2024-12-30 08:15"},
        {"milliseconds dropped", Ms(now.addSecs(-60)) + 500, now, "A minute ago"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QCXActivityTime::getTimeDiff(c.entryMs, c.now), c.text) << c.name;
}

// A placeholder at the start leaves the text after it, and one at the end leaves the text before
// it, with the space kept. A placeholder with text on both sides gives an empty result, as does a
// text without braces, so a translated text has to keep its placeholder at one end.
TEST(ActivityFeed, PlaceholderRule)
{
    const std::pair<QString, QString> cases[] = {
        {"{n} minutes ago", " minutes ago"},
        {"Today at {time}", "Today at "},
        {"no braces", ""},
        {"in {the} middle", ""},
        {"", ""},
    };
    for (const auto &[text, converted] : cases)
        EXPECT_EQ(QCXActivityTime::convertString(text), converted) << text.toStdString();
}

TEST(ActivityFeed, PanelLineHasTheTimeBelowInGrey)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(14, 0));
    // The cast to qint64 picks the matching QJsonValue constructor; int64_t can be a different
    // type of the same size, for which the call would be ambiguous.
    const QCXActivityItem item(
        QJsonObject{{"template", "[who] joined"},
                    {"timestamp", qint64(Ms(now.addSecs(-10)))},
                    {"who", QJsonObject{{"tag_details", QJsonArray{QJsonObject{{"value", "Ada"}}}}}}});
    const QTextDocumentFragment line = QCXActivityTime::lineForItem(item, now);
    // The break between the entry and its time reads as a newline in plain text, whichever kind of
    // break the document holds.
    EXPECT_EQ(line.toPlainText(), "Ada joined\nJust now");
    const std::vector<TextRun> runs = Runs(line);
    // back() on an empty vector is undefined, so the test stops here if there are no runs.
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().text, "Just now");
    EXPECT_EQ(runs.back().format.foreground().color(), QColor(Qt::gray));
    // pointSize() returns -1 for a font sized in pixels, so the time's size has to be set in
    // points, unlike the entry text, which is checked in pixels above.
    EXPECT_EQ(runs.back().format.font().pointSize(), 10);
}

} // namespace
