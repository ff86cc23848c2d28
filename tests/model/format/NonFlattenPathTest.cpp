/*
 * Checks paths made of name components, from splitting and joining text to indexing, comparing,
 * hashing and archiving, together with the quoting helpers and path lists built on them.
 * Conversions are mostly tested as round trips, so the writing and the reading side have to change
 * together. Splitting and decoding report success as a bool and deliver the path through a
 * pointer, which is why the tests assert the result before they look at the path.
 */
#include "model/format/NonFlattenPath.h"
#include "model/format/FormatIdent.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(NonFlattenPath, SplitAndJoinUnderQuoteSyntax)
{
    struct Case
    {
        const char *text;
        QStringList components;
    };
    // Inside quotes a separator is plain text and a doubled quote stands for one, so HR."my.t""ab"
    // has two components, the second being my.t"ab. A trailing separator yields an empty last
    // component, whereas empty text yields no component at all.
    const Case cases[] = {
        {"HR.EMP", {"HR", "EMP"}},       {"HR.\"my.t\"\"ab\"", {"HR", "my.t\"ab"}},
        {"\"Größe\".x", {"Größe", "x"}}, {"HR.", {"HR", ""}},
        {"a b.c", {"a b", "c"}},         {"", {}},
    };
    for (const Case &c : cases) {
        NonFlattenPath path;
        // fromUtf8 matters for "Größe", whose letters take more than one byte in the literal.
        ASSERT_TRUE(NonFlattenPath::splitPath(QString::fromUtf8(c.text), ".", &g_PostgresQuoteSyntax, &path))
            << c.text;
        QStringList expected;
        for (const QString &s : c.components)
            expected << s;
        EXPECT_EQ(path.pathComponents(), expected) << c.text;
        // Joining under the same syntax gives text that splits into the same path.
        NonFlattenPath again;
        ASSERT_TRUE(NonFlattenPath::splitPath(path.fullPathUnderSeparator(".", &g_PostgresQuoteSyntax), ".",
                                              &g_PostgresQuoteSyntax, &again));
        EXPECT_EQ(again.pathComponents(), path.pathComponents()) << c.text;
    }
    // A quote left open, text after a closing quote and a lone quote at the end are refused. The
    // null target shows that a caller may ask for the verdict alone on such input.
    for (const char *bad : {"HR.\"EMP", "\"HR\"x.EMP", "HR.\""})
        EXPECT_FALSE(NonFlattenPath::splitPath(bad, ".", &g_PostgresQuoteSyntax, nullptr)) << bad;

    NonFlattenPath plain;
    // Without a quote syntax the text is cut at each separator, and the empty piece between two
    // adjacent ones is kept.
    ASSERT_TRUE(NonFlattenPath::splitPath("a..b", ".", nullptr, &plain));
    EXPECT_EQ(plain.pathComponents(), (QStringList{"a", "", "b"}));
    EXPECT_EQ(NonFlattenPath({"a", "b"}).description(), "a%b");
}

TEST(NonFlattenPath, IndexingCompareEqualityHash)
{
    NonFlattenPath path({"HR", "EMP", "NAME"});
    // Negative indices count from the end: with three components -1 is the last and -3 the first.
    // Reading outside -3 to 2 gives a null string, and writing outside it, as with 7 below,
    // changes nothing.
    EXPECT_EQ(path.pathComponentAtIndex(-1), "NAME");
    EXPECT_EQ(path.pathComponentAtIndex(-3), "HR");
    EXPECT_TRUE(path.pathComponentAtIndex(-4).isNull());
    EXPECT_TRUE(path.pathComponentAtIndex(3).isNull());
    path.setComponentAtIndex(-2, "DEPT");
    path.setComponentAtIndex(7, "ignored");
    EXPECT_EQ(path.pathComponents(), (QStringList{"HR", "DEPT", "NAME"}));
    path.reversePathComponents();
    EXPECT_EQ(path.lastPathComponent(), "HR");
    NonFlattenPath empty;
    empty.deleteLastPathComponent();
    EXPECT_TRUE(empty.lastPathComponent().isNull());

    // The last components are compared first: "A" before "B" decides, although "SCOTT" sorts after
    // "HR". When they match, the path that runs out of components sorts first.
    EXPECT_LT(NonFlattenPath({"SCOTT", "A"}).compare(NonFlattenPath({"HR", "B"})), 0);
    EXPECT_LT(NonFlattenPath({"A"}).compare(NonFlattenPath({"X", "A"})), 0);
    EXPECT_EQ(NonFlattenPath({"A"}).compare(NonFlattenPath({"A"})), 0);

    // A path without components and one with a single empty component both equal the empty string,
    // yet {"x"} does not equal "x".
    EXPECT_TRUE(NonFlattenPath().isEqualToString(""));
    EXPECT_TRUE(NonFlattenPath({""}).isEqualToString(""));
    EXPECT_FALSE(NonFlattenPath({"x"}).isEqualToString("x"));
    EXPECT_FALSE(NonFlattenPath({"a", "b"}).isEqual(NonFlattenPath({"a"})));

    // Equal paths must have equal hashes to work as keys; lengths 0 to 14 are tried, including the
    // empty path.
    for (int n = 0; n < 15; ++n) {
        QStringList parts;
        for (int i = 0; i < n; ++i)
            parts << QString("c%1").arg(i);
        EXPECT_EQ(NonFlattenPath(parts).hash(), NonFlattenPath(QStringList(parts)).hash()) << n;
    }
    EXPECT_NE(NonFlattenPath({"a", "b"}).hash(), NonFlattenPath({"a", "b", "c"}).hash());
}

TEST(NonFlattenPath, ArchiveRoundTrip)
{
    const NonFlattenPath path({"HR", "", "Größe"});
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        path.encodeWithCoder(out);
    }
    // Both streams use the default format version of the running Qt, so they agree without setting
    // one.
    QDataStream in(bytes);
    EXPECT_EQ(NonFlattenPath::initWithCoder(in), path);
}

TEST(HashedTuple, EqualListsAreEqualKeys)
{
    QVariantList source{"HR", 3};
    const HashedTuple a(source);
    const HashedTuple b(QVariantList{"HR", 3});
    // Changed after the tuple was built: the tuple must keep its own values, or its hash would no
    // longer fit them.
    source[0] = "changed";
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(a.allValues().first(), "HR");
    EXPECT_FALSE(a.isEqual(HashedTuple(QVariantList{"HR", 4})));
    EXPECT_EQ(HashedTuple().hash(), 0u);
}

TEST(PascalStrings, WrapAndUnwrap)
{
    EXPECT_EQ(WrapPascalString("it's", '\''), "'it''s'");
    EXPECT_EQ(UnwrapPascalString(WrapPascalString("it's", '\''), '\''), "it's");
    EXPECT_EQ(UnwrapPascalString("''", '\''), "");
    // In turn: a single quote character, a missing opening quote, an inner quote that is not
    // doubled, and a missing closing quote.
    for (const char *bad : {"'", "x'", "'a'b'", "'abc"})
        EXPECT_TRUE(UnwrapPascalString(bad, '\'').isNull()) << bad;
}

TEST(UserDefaultPaths, EncodeDecodeAndCompletion)
{
    const NonFlattenPath path({"HR", "we`ird.name"});
    EXPECT_EQ(EncodedStringFromPath(path), "`HR`.`we``ird.name`");
    NonFlattenPath decoded;
    ASSERT_TRUE(DecodedPathFromString(EncodedStringFromPath(path), &decoded));
    EXPECT_EQ(decoded, path);

    QStringList strings;
    // With true the last component is written bare and the schema is lost; with false the whole
    // path is encoded. Both calls append to the list, so the results stand side by side.
    ComputeStringsFromPaths(strings, {path}, true);
    ComputeStringsFromPaths(strings, {path}, false);
    EXPECT_EQ(strings, (QStringList{"we`ird.name", "`HR`.`we``ird.name`"}));
    QList<NonFlattenPath> paths;
    // The flag works likewise in reverse: with true "a.b" is one component and its full stop is
    // kept, with false the text is decoded, and a component without backquotes is accepted.
    ComputePathsFromStrings(paths, {"a.b"}, true);
    ComputePathsFromStrings(paths, {"`a`.b"}, false);
    EXPECT_EQ(paths, (QList<NonFlattenPath>{NonFlattenPath({"a.b"}), NonFlattenPath({"a", "b"})}));

    // Foreign-key columns completed with the referenced table's schema and table.
    QList<NonFlattenPath> columns{NonFlattenPath({"ID"}), NonFlattenPath({"T", "NO"}),
                                  NonFlattenPath({"X", "Y", "Z"})};
    int64_t position = 0;
    // The return value 0 and position -1 go with a run in which no path was left incomplete. ID
    // lacks two components and gets both, while X.Y.Z has three already and stays as it is.
    EXPECT_EQ(ConstrainedPathsCompletion(columns, -3, 2, {"HR", "DEPT"}, {}, &position), 0);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(columns[0].pathComponents(), (QStringList{"HR", "DEPT", "ID"}));
    // Missing leading components come from the end of the available ones.
    EXPECT_EQ(columns[1].pathComponents(), (QStringList{"DEPT", "T", "NO"}));
    EXPECT_EQ(columns[2], NonFlattenPath({"X", "Y", "Z"}));

    QList<NonFlattenPath> tooShort{NonFlattenPath({"ID"})};
    // One available component cannot fill the gap, so the call returns 1 and leaves the path
    // unaltered; the position pointer may be null.
    EXPECT_EQ(ConstrainedPathsCompletion(tooShort, -4, 1, {"DEPT"}, {}, nullptr), 1);
    EXPECT_EQ(tooShort[0], NonFlattenPath({"ID"}));
}
