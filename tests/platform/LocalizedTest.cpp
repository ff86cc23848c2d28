#include "platform/Localized.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(Localized, ParsesQuotedAndBareEntries)
{
    const QByteArray table = "\xEF\xBB\xBF/* header comment */\n"
                             "\"error\" = \"Error\";\n"
                             "// a line comment\n"
                             "\"ok\"=\"OK\";\"cancel\" = \"Cancel\";\n"
                             "\"multi\" = \"line one\\nline \\\"two\\\"\";\n"
                             "bare = Bare value\n"
                             "\"empty\" = \"\";\n";
    const QHash<QString, QString> parsed = ParseStringsTable(table);
    const struct
    {
        const char *key;
        const char *value;
    } rows[] = {
        {"error", "Error"},     {"ok", "OK"},  {"cancel", "Cancel"}, {"multi", "line one\nline \"two\""},
        {"bare", "Bare value"}, {"empty", ""},
    };
    for (const auto &row : rows) {
        ASSERT_TRUE(parsed.contains(row.key)) << row.key;
        EXPECT_EQ(parsed.value(row.key).toStdString(), row.value);
    }
    EXPECT_EQ(parsed.size(), int(std::size(rows)));
}

TEST(Localized, MissingKeyAnswersTheKey)
{
    // The test executable has no bundle resources: every key answers itself.
    EXPECT_EQ(Localized("no such key"), QString("no such key"));
}

// A text without its placeholders (here every key, the table being absent) keeps the arguments, and
// nothing warns of a missing argument.
TEST(Localized, ArgumentsOfAKeyMissingFromTheTableAreAppended)
{
    static QStringList warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { warnings << m; });
    struct Case
    {
        const char *key;
        QStringList arguments;
        const char *text;
    };
    const Case cases[] = {
        {"recordsfetched", {"100"}, "recordsfetched 100"},
        {"recordofinpage", {"3", "100", "2"}, "recordofinpage 3 100 2"},
        {"norecord", {}, "norecord"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LocalizedWithArguments(c.key, c.arguments), QString(c.text));
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList());
}

// Work that lands side by side appends keys to the program's table: a key written twice would
// silently take whichever text comes last.
TEST(Localized, TheProgramsTableNamesEachKeyOnce)
{
    QFile file(qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/resources/en.lproj/Localizable.strings");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray table = file.readAll();
    static const QRegularExpression entry(QStringLiteral("^\"((?:[^\"\\\\]|\\\\.)*)\"\\s*="),
                                          QRegularExpression::MultilineOption);
    QSet<QString> keys;
    QStringList twice;
    for (auto it = entry.globalMatch(QString::fromUtf8(table)); it.hasNext();) {
        const QString key = it.next().captured(1);
        if (keys.contains(key))
            twice << key;
        keys << key;
    }
    EXPECT_EQ(twice, QStringList());
    EXPECT_EQ(ParseStringsTable(table).size(), keys.size());
}

} // namespace
