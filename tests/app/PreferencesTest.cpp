/*
 * Checks how the static Preferences getters turn a raw map into colours, fonts and an autosave
 * delay, and what they return when an entry is missing or unreadable. The getters take the map as
 * an argument, so each case builds its own. The encoding list is different: it is kept between
 * calls, and a combo box is filled from it.
 */
#include "app/Preferences.h"

#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

TEST(Preferences, EmptyDictionaryGivesTheBuiltInValues)
{
    const QVariantMap none;
    EXPECT_EQ(Preferences::getSyntaxCommonColor(none), QColor(66, 66, 66));
    EXPECT_EQ(Preferences::getSyntaxKeywordColor(none), QColor(41, 121, 255));
    // name() leaves out the alpha channel, so only red, green and blue are compared here.
    EXPECT_EQ(Preferences::getSyntaxCommentColor(none).name(), QColor(128, 128, 128).name());
    EXPECT_EQ(Preferences::getSyntaxStringColor(none), QColor(255, 23, 68));
    EXPECT_EQ(Preferences::getSyntaxNumberColor(none), QColor(0, 200, 83));
    EXPECT_EQ(Preferences::getSyntaxBackgroundColor(none), QColor(Qt::white));
    EXPECT_EQ(Preferences::getSyntaxObjectListFont(none), QApplication::font());
    EXPECT_EQ(Preferences::getSyntaxGridFont(none).pointSize(), 11);
    EXPECT_TRUE(Preferences::getSyntaxFont(none).fixedPitch() ||
                !Preferences::getSyntaxFont(none).family().isEmpty());
    EXPECT_EQ(Preferences::getAutosaveDelay(none), 30.0);
}

TEST(Preferences, StoredColoursAndFontsDecodeAndBadDataFallsBack)
{
    QFont stored("DejaVu Sans Mono", 17);
    // Each value is stored under both a colour key and a font key, so a row states both results.
    // Hex 10, 20 and 30 are 16, 32 and 48, and the leading ff in the data form is alpha. A value
    // that does not decode gives the default colour or 11 points.
    const struct
    {
        const char *name;
        QVariant value;
        QColor expectedColor;      // for "colorSyntaxKeyword"
        int expectedGridPointSize; // for "gridFontSyntax"
    } rows[] = {
        {"text forms", "#102030", QColor(16, 32, 48), 11},
        {"data forms", QByteArray("#ff102030"), QColor(16, 32, 48), 11},
        {"garbage data", QByteArray("\x04\x0bstreamtyped\x81\xe8\x03", 16),
         Preferences::getDefaultSyntaxKeywordColor(), 11},
        {"number", 42, Preferences::getDefaultSyntaxKeywordColor(), 11},
        {"font text", stored.toString(), Preferences::getDefaultSyntaxKeywordColor(), 17},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QVariantMap prefs{{"colorSyntaxKeyword", row.value}, {"gridFontSyntax", row.value}};
        EXPECT_EQ(Preferences::getSyntaxKeywordColor(prefs), row.expectedColor);
        EXPECT_EQ(Preferences::getSyntaxGridFont(prefs).pointSize(), row.expectedGridPointSize);
    }
}

TEST(Preferences, AutosaveDelaySteps)
{
    // The results are 0, 15, 30, 60 and 300. A delay between steps goes down, so 59.9 gives 30 and
    // 299 gives 60; a positive one below 15 goes up to 15, a negative one becomes 0, and 3600 is
    // capped at 300.
    const struct
    {
        double stored, delay;
    } rows[] = {{20, 15}, {5, 15},  {45, 30}, {120, 60},  {3600, 300}, {-1, 0},    {60, 60},
                {0, 0},   {15, 15}, {30, 30}, {300, 300}, {14.5, 15},  {59.9, 30}, {299, 60}};
    for (const auto &row : rows)
        EXPECT_EQ(Preferences::getAutosaveDelay({{"AutosaveDelay", row.stored}}), row.delay) << row.stored;
}

TEST(Preferences, EncodingListIsUniqueSortedAndBuiltOnce)
{
    const QList<StringEncodingInfo> platform = {
        {30, "macintosh", "Western (Mac OS Roman)", "MACINTOSH"},
        {4, "utf-8", "Unicode (UTF-8)", "UTF-8"},
        {0x80000A03, "big5", "Big 5", "BIG5"},
        {99, "utf-8", "a second utf-8", "UTF-8"},
        {98, "", "No IANA name", "UTF-8"},
        {10, "utf-16", "Unicode (UTF-16)", "UTF-16"},
        {11, "windows-1251", "", "CP1251"},
        {12, "windows-1252", "", "CP1252"},
    };
    const QList<MySQLEncoding> list = Preferences::encodingListFrom(platform);
    QStringList names;
    for (const MySQLEncoding &e : list)
        names << e.name;
    // Eight entries give seven names, since the second utf-8 is dropped. An entry with an empty
    // IANA name goes by its display name. Sorting ignores case and compares digits as numbers,
    // which puts utf-8 before utf-16.
    EXPECT_EQ(names, (QStringList{"big5", "macintosh", "No IANA name", "utf-8", "utf-16", "windows-1251",
                                  "windows-1252"}));
    EXPECT_EQ(list.at(names.indexOf("utf-8")).encoding, StringEncoding(4)) << "the first of a name stays";

    QComboBox popUp;
    // Must stay a reference: the address comparison below proves that both calls return the same
    // list, and a copy would break it.
    const QList<MySQLEncoding> &first = Preferences::getAllEncodings(&popUp, "5");
    EXPECT_EQ(popUp.count(), first.size());
    // ASSERT ends the test here, because at() with an index of -1 would be out of range.
    ASSERT_GE(popUp.currentIndex(), 0);
    EXPECT_EQ(first.at(popUp.currentIndex()).encoding, StringEncoding(5));
    // No encoding has this number, so the earlier selection must be cleared, not kept.
    const QList<MySQLEncoding> &second = Preferences::getAllEncodings(&popUp, "123456");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(popUp.currentIndex(), -1);
}

} // namespace
