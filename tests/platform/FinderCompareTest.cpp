// The Finder-like collation: digit runs by value, canonical and width equivalence, case and accents
// significant, missing texts first.

#include "platform/FinderCompare.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>

TEST(FinderCompare, CollationRules)
{
    setFinderCompareLocale(QStringLiteral("en_US"));
    const QString eAcute = QString(QChar(0x00E9));
    const QString eCombining = QStringLiteral("e") + QChar(0x0301);
    const QString fullWidthA = QString(QChar(0xFF21));
    struct Row
    {
        QString left, right;
        int expected; // 2: any non-zero
    };
    const Row rows[] = {
        {"a2", "a10", -1},       {"file9", "file10", -1}, {"file10", "file9", 1},
        {eAcute, eCombining, 0}, {fullWidthA, "A", 0},    {QStringLiteral("x") + fullWidthA + "1", "xA1", 0},
        {"a", "A", 2},           {"e", eAcute, 2},        {"Release 9", "Release 10", -1},
        {"a-b", "ab", 2},        {"", "a", -1},           {"same", "same", 0},
    };
    const auto checkRow = [](const Row &row) {
        const int order = finderCompare(row.left, row.right);
        if (row.expected == 2)
            EXPECT_NE(order, 0) << row.left.toStdString() << " / " << row.right.toStdString();
        else
            EXPECT_EQ(order, row.expected) << row.left.toStdString() << " / " << row.right.toStdString();
        EXPECT_EQ(finderCompare(row.right, row.left), -order) << "antisymmetric";
        // The sort keys order the texts the same way.
        const QByteArray left = finderSortKey(row.left), right = finderSortKey(row.right);
        EXPECT_EQ(left < right ? -1 : (right < left ? 1 : 0), order)
            << "keys of " << row.left.toStdString() << " / " << row.right.toStdString();
    };
    // Inside a key scope the answers are the same, compared on keys made once.
    for (const bool scoped : {false, true}) {
        std::optional<FinderSortKeyScope> keys;
        if (scoped)
            keys.emplace();
        for (const Row &row : rows) {
            SCOPED_TRACE(scoped ? "in a key scope" : "without a scope");
            checkRow(row);
            checkRow(row); // a second time from the scope's keys
        }
    }

    const QString empty = QStringLiteral("");
    EXPECT_EQ(finderCompare(nullptr, nullptr), 0);
    EXPECT_EQ(finderCompare(nullptr, &empty), -1);
    EXPECT_EQ(finderCompare(&empty, nullptr), 1);

    // Another thread has its own collator with the same rules.
    int fromThread = 2;
    std::thread([&] { fromThread = finderCompare(QStringLiteral("a2"), QStringLiteral("a10")); }).join();
    EXPECT_EQ(fromThread, -1);
    setFinderCompareLocale(QString());
}

// Unicode values without locale rules: case first by value, digits as characters, canonical forms
// equal, a prefix first, and characters beyond the basic plane by code point (not by UTF-16 unit).
TEST(FinderCompare, PlainTextComparison)
{
    const QString beyondBasicPlane = QString::fromUcs4(U"\U0001F600");
    struct Row
    {
        QString left, right;
        int expected;
    };
    const Row rows[] = {
        {"B", "a", -1},
        {"a10", "a9", -1},
        {QString(QChar(0x00C9)), QStringLiteral("E") + QChar(0x0301), 0},
        {"abc", "abcd", -1},
        {"", "", 0},
        {QString(QChar(0xFF21)), beyondBasicPlane, -1},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(PlainTextCompare(row.left, row.right), row.expected)
            << row.left.toStdString() << " / " << row.right.toStdString();
        EXPECT_EQ(PlainTextCompare(row.right, row.left), -row.expected);
    }
}

TEST(FinderCompare, AKeyScopeFollowsALocaleChangeAndEndsWithItsOutermostScope)
{
    const QString aUmlaut = QString(QChar(0x00E4));
    setFinderCompareLocale(QStringLiteral("de_DE"));
    {
        const FinderSortKeyScope outer;
        EXPECT_EQ(finderCompare(aUmlaut, QStringLiteral("z")), -1) << "German: ä sorts with a";
        {
            const FinderSortKeyScope inner;
            setFinderCompareLocale(QStringLiteral("sv_SE"));
            EXPECT_EQ(finderCompare(aUmlaut, QStringLiteral("z")), 1)
                << "Swedish: ä after z, keys made again";
        }
        EXPECT_EQ(finderCompare(QStringLiteral("z"), aUmlaut), -1)
            << "the outer scope compares under the new locale too";
    }
    EXPECT_EQ(finderCompare(aUmlaut, QStringLiteral("z")), 1) << "without a scope";
    setFinderCompareLocale(QString());
}
