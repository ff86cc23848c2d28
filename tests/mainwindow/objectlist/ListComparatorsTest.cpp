// The comparators of the sortable lists: the collation, the value kinds, the shapes, the table and
// event members, the general lists, and the order properties every member keeps.

#include "mainwindow/objectlist/ListComparators.h"
#include "Common/ServerType.h"
#include "ComparatorOrderCheck.h"
#include "model/EntityKinds.h"
#include "model/TAdmEvent.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/FinderCompare.h"
#include "platform/NullValue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Expected orders in these tests depend on the collation language, so the locale is pinned to
// en_US before each test and the empty string is put back afterwards. A test declared without this
// fixture would collate under whatever locale is set at that moment.
class ListComparators : public testing::Test
{
protected:
    void SetUp() override { setFinderCompareLocale(QStringLiteral("en_US")); }
    void TearDown() override { setFinderCompareLocale(QString()); }
};

// Sets nothing but the name, so a test that leaves a member alone compares whatever a new table
// holds there, and the names then have to decide.
std::shared_ptr<TAdmTable_oracle> OracleTable(const QString &name)
{
    auto table = NewModelObject<TAdmTable_oracle>(nullptr);
    table->setName(name);
    return table;
}

std::shared_ptr<TAdmView> PlainView(const QString &name)
{
    auto view = NewModelObject<TAdmView>(nullptr);
    view->setName(name);
    return view;
}

// The names of a list after a stable sort with a comparator and a flag.
template <typename Ptr> QStringList NamesSortedBy(QList<Ptr> list, ListComparator comparator, uintptr_t flag)
{
    // A result of 0 keeps the input order, because the sort is stable. Callers therefore pass
    // lists that are not already in the expected order, otherwise a comparator returning 0 for
    // everything could pass.
    std::stable_sort(list.begin(), list.end(),
                     [&](const Ptr &a, const Ptr &b) { return comparator(a.get(), b.get(), flag) < 0; });
    QStringList names;
    // The list may be typed by a base class without a name, hence the cast. Its result is used
    // directly, so every object passed in must be a TAdmNamedObject.
    for (const Ptr &object : list)
        names << std::dynamic_pointer_cast<TAdmNamedObject>(object)->name();
    return names;
}

// Used where the sign matters and the size does not: a comparison of type ids 1 and 4 may give -1
// or -3 and both count as -1.
int SignOf(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

TEST_F(ListComparators, ValueKinds)
{
    // Two different kinds of nothing: the null marker takes part in collation as the text
    // "<null>", while a default-constructed QVariant is a missing value that sorts even before an
    // empty text.
    const QVariant null = KNullValue(), missing;
    struct Row
    {
        const char *what;
        QVariant left, right;
        ComparedValueKind kind;
        int expected;
    };
    using K = ComparedValueKind;
    // Texts under Object collate digit runs as numbers, so "Release 9" precedes "Release 10" and
    // 12 follows "9". NumberText reads a leading number: "  42abc" is 42, "x" is 0, and
    // 99999999999 is held at 2147483647, which makes it tie. The date kinds put empty text first,
    // then dates in time order, then unparseable text by collation. SignedText has to order
    // numbers of 28 digits, too long for a 64-bit integer.
    const Row rows[] = {
        {"null against text collates <null>", null, QString("abc"), K::Object,
         finderCompare("<null>", "abc")},
        {"two null markers tie", null, null, K::Object, 0},
        {"two missing tie", missing, missing, K::Object, 0},
        {"missing before the empty text", missing, QString(""), K::Object, -1},
        {"numbers by value", QVariant(qint64(5)), QVariant(qint64(5000000000LL)), K::Object, -1},
        {"number against text by description", QVariant(qint64(12)), QString("9"), K::Object, 1},
        {"texts collate", QString("Release 9"), QString("Release 10"), K::Object, -1},
        {"flags", QVariant(false), QVariant(true), K::Scalar, -1},
        {"-1 before 1", QVariant(qint64(-1)), QVariant(qint64(1)), K::Scalar, -1},
        {"singles", QVariant(45.25f), QVariant(45.5f), K::Scalar, -1},
        {"doubles", QVariant(45.5), QVariant(46.0), K::Scalar, -1},
        {"unsigned sizes", QVariant(quint64(10)), QVariant(quint64(9)), K::Scalar, 1},
        {"leading numbers", QString("  42abc"), QString("7"), K::NumberText, 1},
        {"no number is 0", QString("x"), QString("0"), K::NumberText, 0},
        {"negative leading number", QString("-3"), QString("2"), K::NumberText, -1},
        {"beyond 32 bits clamps", QString("99999999999"), QString("2147483647"), K::NumberText, 0},
        {"empty date text first", QString(""), QString("05-JAN-18"), K::ShortDate, -1},
        {"dates in time order", QString("05-JAN-18"), QString("31-DEC-17"), K::ShortDate, 1},
        {"last DDL dates", QString("05-MAR-19"), QString("12-JAN-20"), K::ShortDate, -1},
        {"month case", QString("05-mar-19"), QString("05-MAR-19"), K::ShortDate, 0},
        {"two empty texts tie", QString(""), QString(""), K::ShortDate, 0},
        {"unparseable after parseable", QString("2019/03/05"), QString("05-JAN-18"), K::ShortDate, 1},
        {"parseable before unparseable", QString("05-JAN-18"), QString("2019/03/05"), K::ShortDate, -1},
        {"two unparseable by collation", QString("b date"), QString("a date"), K::ShortDate, 1},
        {"null against a date text", null, QString("05-JAN-18"), K::ShortDate,
         finderCompare("<null>", "05-JAN-18")},
        {"timestamps by year", QString("2018-12-31:23:59:59"), QString("2019-03-05:09:00:00"), K::LongDate,
         -1},
        {"timestamps by hour", QString("2019-03-05:10:00:00"), QString("2019-03-05:09:00:00"), K::LongDate,
         1},
        {"timestamp without the time", QString("2019-03-05"), QString("2019-03-05:09:00:00"), K::LongDate, 1},
        {"negative before positive", QString("-10"), QString("2"), K::SignedText, -1},
        {"-10 before -9", QString("-10"), QString("-9"), K::SignedText, -1},
        {"-5 before -3", QString("-5"), QString("-3"), K::SignedText, -1},
        {"shorter first", QString("7"), QString("12"), K::SignedText, -1},
        {"28 digits after 27", QString(28, u'9'), QString(27, u'9'), K::SignedText, 1},
        {"empty first", QString(""), QString("-10"), K::SignedText, -1},
        {"empty ties", QString(""), QString(""), K::SignedText, 0},
        {"signed null markers tie", null, null, K::SignedText, 0},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(CompareComparedValues(row.left, row.right, row.kind), row.expected) << row.what;
        // Each row is also run with its sides exchanged and must give exactly the negated number;
        // a tie stays 0. This catches a rule that looks at one side alone, such as testing just
        // the left value for null.
        EXPECT_EQ(CompareComparedValues(row.right, row.left, row.kind), -row.expected)
            << row.what << " reversed";
    }

    // Mixes signs and lengths so that no simpler order passes: plain text order would put "-1"
    // before "-10" and "10" before "2".
    QStringList texts{"10", "-1", "2", "0", "-10", "-9"};
    std::stable_sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) {
        return CompareComparedValues(a, b, ComparedValueKind::SignedText) < 0;
    });
    EXPECT_EQ(texts, QStringList({"-10", "-9", "-1", "0", "2", "10"}));
}

TEST_F(ListComparators, Shapes)
{
    auto a = OracleTable("a"), b = OracleTable("b"), a2 = OracleTable("a");
    // With flag 1 the call on (b, a) compares a with b and gives -1; with flag 0 the same
    // arguments give 1.
    EXPECT_EQ(SortTableBy_name(b.get(), a.get(), 1), -1) << "the flag exchanges the names";
    EXPECT_EQ(SortTableBy_name(b.get(), a.get(), 0), 1);

    // Another kind comes first ascending and last descending; kinds stay in type-id order.
    auto t1 = OracleTable("t1"), t2 = OracleTable("t2");
    t1->setStatus("VALID");
    t2->setStatus("INVALID");
    auto v = PlainView("v");
    auto event = NewModelObject<TAdmEvent>(nullptr);
    event->setName("e");
    // The view is not a table, so it has no status to compare. It leads with flag 0 and trails
    // with flag 1, while the tables order by status: INVALID (t2) before VALID (t1), then the
    // reverse.
    const QList<TAdmObjectPtr> list{t1, v, t2};
    EXPECT_EQ(NamesSortedBy(list, &SortTableBy_status, 0), QStringList({"v", "t2", "t1"}));
    EXPECT_EQ(NamesSortedBy(list, &SortTableBy_status, 1), QStringList({"t1", "t2", "v"}));
    const QList<TAdmObjectPtr> others{v, event};
    // The order found with flag 0 becomes the expectation for the next two checks, so the test
    // does not depend on which of the two type ids is smaller. It does require that the flag
    // leaves objects of foreign kinds alone.
    const QStringList kindOrder = NamesSortedBy(others, &SortTableBy_status, 0);
    EXPECT_EQ(NamesSortedBy(others, &SortTableBy_status, 1), kindOrder) << "other kinds keep one order";
    EXPECT_EQ(NamesSortedBy(others, &SortNamedObjectBy_default, 1), kindOrder);

    // Equal values descending: names ascending.
    auto x = OracleTable("x"), y = OracleTable("y");
    x->setStatus("VALID");
    y->setStatus("VALID");
    // The input is y, x on purpose. If equal statuses returned 0, the stable sort would leave y
    // first, and if the flag also exchanged the names y would win again; x first proves an
    // ascending tie-break.
    EXPECT_EQ(NamesSortedBy(QList<TAdmObjectPtr>{y, x}, &SortTableBy_status, 1), QStringList({"x", "y"}));

    // Procedures and functions are one class: no kind order between them.
    auto procedure = TAdmStoredProc::GetInstanceByContext(nullptr);
    auto function = TAdmStoredProc::GetInstanceByContext(nullptr);
    procedure->setProcedureType("PROCEDURE");
    function->setProcedureType("FUNCTION");
    EXPECT_EQ(SortNamedObjectBy_class(procedure.get(), function.get(), 0), 0);
    EXPECT_EQ(SignOf(SortNamedObjectBy_class(a.get(), v.get(), 0)), -1) << "table (1) before view (4)";
    EXPECT_EQ(SignOf(SortNamedObjectBy_class(a.get(), v.get(), 1)), 1) << "the flag exchanges";

    auto second = OracleTable("b");
    // Unlike the status comparator above, the default one keeps the kinds in place under both
    // flags: the view stays last, and only the table names a and b change places.
    const QList<TAdmObjectPtr> mixed{second, v, a};
    EXPECT_EQ(NamesSortedBy(mixed, &SortNamedObjectBy_default, 0), QStringList({"a", "b", "v"}));
    EXPECT_EQ(NamesSortedBy(mixed, &SortNamedObjectBy_default, 1), QStringList({"b", "a", "v"}));
    // Two separate objects with equal names compare as 0, so neither the address nor the identity
    // of an object serves as a last tie-break here.
    EXPECT_EQ(SortTableBy_default(a.get(), a2.get(), 0), 0);

    // The insensitive comparators ignore case and compare character by character, so "a10"
    // precedes "a9" because '1' is below '9', the opposite of the collation used elsewhere. The
    // flag still exchanges the sides: (a9, a10) with flag 1 also gives -1.
    auto lower = OracleTable("abc"), upper = OracleTable("ABC"), a10 = OracleTable("a10"),
         a9 = OracleTable("a9");
    EXPECT_EQ(SortObjectInsensitivelyBy_name(lower.get(), upper.get(), 0), 0);
    EXPECT_EQ(SortObjectInsensitivelyBy_name(a10.get(), a9.get(), 0), -1) << "no digit runs";
    EXPECT_EQ(SortObjectInsensitivelyBy_default(a9.get(), a10.get(), 1), -1);
}

TEST_F(ListComparators, TableMembers)
{
    struct Row
    {
        const char *what;
        ListComparator comparator;
        // Called once for each of the three tables, with the index that also forms its name, so
        // index 1 prepares t1.
        std::function<void(TAdmTable_oracle &, int index)> set;
        QStringList ascending; // of tables named t0, t1, t2 in that order of creation
        QStringList descending;
    };
    // Builds a setter that gives table i the i-th text, so the list needs three entries. Just the
    // two names tested below are known; another name would set nothing, and the row would then
    // compare untouched tables.
    const auto texts = [](const char *getter, QStringList values) {
        return [getter, values](TAdmTable_oracle &t, int i) {
            const QString value = values.at(i);
            if (qstrcmp(getter, "lastAnalyzed") == 0)
                t.setLastAnalyzed(value);
            else if (qstrcmp(getter, "comment") == 0)
                t.setComment(value);
        };
    };
    // Ties are broken by ascending name in both directions, so a descending list is not simply the
    // ascending one reversed. For lastanalyzed, the empty t1 comes first and 31-DEC-17 precedes
    // 05-JAN-18, since dates and not characters are compared. The last three rows set nothing, and
    // the names give t0, t1, t2 under either flag.
    const Row rows[] = {
        {"rows",
         &SortTableBy_rows,
         [](TAdmTable_oracle &t, int i) {
             // The first count does not fit in 32 bits, so the values must be compared at full
             // width. The two fives tie, and t1 stays before t2 even when descending.
             const qint64 counts[] = {5000000000LL, 5, 5};
             t.setRows(QVariant(counts[i]));
         },
         {"t1", "t2", "t0"},
         {"t0", "t1", "t2"}},
        {"lastanalyzed",
         &SortTableBy_lastAnalyzed,
         texts("lastAnalyzed", {"05-JAN-18", "", "31-DEC-17"}),
         {"t1", "t2", "t0"},
         {"t0", "t2", "t1"}},
        {"degree",
         &SortTableBy_degree,
         [](TAdmTable_oracle &t, int i) {
             // The -1 has to sort as a signed number below 1, which puts t1 first; read as
             // unsigned it would come last.
             const int64_t degrees[] = {1, -1, 4};
             t.setDegree(degrees[i]);
         },
         {"t1", "t0", "t2"},
         {"t2", "t0", "t1"}},
        {"tablelock",
         &SortTableBy_tableLock,
         [](TAdmTable_oracle &t, int i) { t.setTableLock(i != 1); },
         {"t1", "t0", "t2"},
         {"t0", "t2", "t1"}},
        {"comment",
         &SortTableBy_comment,
         texts("comment", {"Release 10", "", "Release 9"}),
         {"t1", "t2", "t0"},
         {"t0", "t2", "t1"}},
        {"bufferpool",
         &SortTableBy_bufferPool,
         [](TAdmTable_oracle &t, int i) {
             // The pool is not a member of the table itself but of its attributes, so every table
             // gets an object of its own; a shared one would give all three the last value set.
             auto attributes = std::make_shared<TAdmPhysicalAttributes>();
             attributes->setBufferPool(i == 0 ? "RECYCLE" : "KEEP");
             t.setNormalPhyAttrs(attributes);
         },
         {"t1", "t2", "t0"},
         {"t0", "t1", "t2"}},
        {"null markers tie and the names decide; against a text \"<null>\" is collated",
         &SortTableBy_rows,
         [](TAdmTable_oracle &t, int i) {
             // t0 and t2 hold the null marker and t1 a text, so one row covers both cases: the
             // markers tie and fall back to the names, and against "abc" the marker collates as
             // "<null>", which comes first.
             t.setRows(i == 1 ? QVariant(QStringLiteral("abc")) : KNullValue());
         },
         {"t0", "t2", "t1"},
         {"t1", "t0", "t2"}},
        {"collation ignores the flag",
         &SortTableBy_collation,
         [](TAdmTable_oracle &, int) {},
         {"t0", "t1", "t2"},
         {"t0", "t1", "t2"}},
        {"dataLength holds nothing on Oracle",
         &SortTableBy_dataLength,
         [](TAdmTable_oracle &, int) {},
         {"t0", "t1", "t2"},
         {"t0", "t1", "t2"}},
        {"fillFactor is 0 everywhere",
         &SortTableBy_fillFactor,
         [](TAdmTable_oracle &, int) {},
         {"t0", "t1", "t2"},
         {"t0", "t1", "t2"}},
    };
    for (const Row &row : rows) {
        QList<std::shared_ptr<TAdmTable_oracle>> tables;
        for (int i = 0; i < 3; ++i) {
            tables << OracleTable(QStringLiteral("t%1").arg(i));
            row.set(*tables.last(), i);
        }
        // The tables now stand as t2, t1, t0. Left in creation order, tied tables would come out
        // right through the stability of the sort alone, and a missing name tie-break would go
        // unnoticed.
        std::reverse(tables.begin(), tables.end());
        EXPECT_EQ(NamesSortedBy(tables, row.comparator, 0), row.ascending) << row.what;
        EXPECT_EQ(NamesSortedBy(tables, row.comparator, 1), row.descending) << row.what << " descending";
    }

    // The buffer pool is read through the Oracle physical attributes; no attributes: missing.
    auto plain = OracleTable("p"), pooled = OracleTable("q");
    auto attributes = std::make_shared<TAdmPhysicalAttributes>();
    // A fresh attributes object is enough to make q's buffer pool count as a text, though no pool
    // was set. The table p has no attributes, so its pool is missing and sorts first.
    pooled->setNormalPhyAttrs(attributes);
    EXPECT_EQ(SortTableBy_bufferPool(plain.get(), pooled.get(), 0), -1) << "missing before a text";
}

TEST_F(ListComparators, EventMembers)
{
    QList<std::shared_ptr<TAdmEvent>> events;
    // e0 gets 2, e1 gets 0 and e2 gets 1. A numeric order would give e1, e2, e0; the expected e1,
    // e0, e2 shows that 1 and 2 count as equal and that the name decides between them.
    const uint32_t statuses[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        events << NewModelObject<TAdmEvent>(nullptr);
        events.last()->setName(QStringLiteral("e%1").arg(i));
        events.last()->status = statuses[i];
    }
    EXPECT_EQ(NamesSortedBy(events, &SortEventBy_status, 0), QStringList({"e1", "e0", "e2"}))
        << "a status of zero first, the others by name";
    EXPECT_EQ(NamesSortedBy(events, &SortEventBy_status, 1), QStringList({"e0", "e2", "e1"}));
}

TEST_F(ListComparators, MembersAreCountedAndDistinct)
{
    // The totals are pinned, so adding or removing a table or event comparator means changing the
    // number here as well.
    EXPECT_EQ(ListComparatorCount("table"), 49);
    EXPECT_EQ(ListComparatorCount("event"), 10);
    const QStringList names = ListComparatorNames();
    // Collects the function addresses. Should two names lead to one function, the set ends up
    // smaller than the name list, and looking up a name by its pointer could no longer tell the
    // two apart.
    QSet<quintptr> functions;
    for (const QString &name : names) {
        const ListComparator comparator = ListComparatorNamed(name);
        ASSERT_NE(comparator, nullptr) << name.toStdString();
        EXPECT_EQ(ListComparatorName(comparator), name) << "one function per member";
        functions.insert(quintptr(comparator));
    }
    EXPECT_EQ(functions.size(), names.size());
    EXPECT_NE(&SortTableBy_name, &SortTableBy_group);
    EXPECT_EQ(ListComparatorNamed("SortTableBy_nothing"), nullptr);
}

TEST_F(ListComparators, GeneralLists)
{
    // A null role leaves the member as constructed, which differs from setting an empty text; the
    // owner is set in every case.
    auto project = [](const char *name, const char *role, const char *owner) {
        auto p = NewModelObject<TAdmProject>(nullptr);
        p->setName(name);
        if (role)
            p->setQcxRole(role);
        p->setQcxOwnerKorvaneID(owner);
        return p;
    };
    const QList<std::shared_ptr<TAdmProject>> projects{
        project("Zeta", "member", "o2"), project("Beta", "Owner", "me"), project("Alpha", nullptr, "")};
    EXPECT_EQ(NamesSortedBy(projects, &SortProject, 0), QStringList({"Alpha", "Beta", "Zeta"}));
    EXPECT_EQ(NamesSortedBy(projects, &SortProject, 1), QStringList({"Alpha", "Beta", "Zeta"}));
    // All three share a role, so the owner is compared next: o1 brings c to the front, and a and b
    // follow by name within o2. The names alone would have put a first.
    const QList<std::shared_ptr<TAdmProject>> shared{
        project("b", "member", "o2"), project("c", "member", "o1"), project("a", "member", "o2")};
    EXPECT_EQ(NamesSortedBy(shared, &SortProject, 0), QStringList({"c", "a", "b"})) << "grouped by owner";

    auto oracle = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
    auto other = TAdmServer::GetInstanceByServerType(kServerTypeMySQL);
    ASSERT_TRUE(oracle && other);
    ASSERT_NE(other->serverType(), oracle->serverType());
    oracle->setName("same");
    other->setName("same");
    // With equal names the server type decides. The expectation is worked out from the two type
    // values, so renumbering them does not break the test.
    const int smallerFirst = other->serverType() < oracle->serverType() ? -1 : 1;
    EXPECT_EQ(SortServer(other.get(), oracle.get(), 0), smallerFirst);
    EXPECT_EQ(SortServerByName(other.get(), oracle.get(), 1), smallerFirst) << "the flag swaps names only";

    // Files: the size read from disk, a missing file is 0.
    QTemporaryDir folder;
    // A negative size creates no file but still sets the path, which is how "gone" points at
    // nothing on disk. The temporary folder must live until the sorts are done, because the
    // comparators read sizes from disk.
    const auto file = [&](const char *name, int size) {
        auto query = NewModelObject<TAdmQuery>(nullptr);
        query->setName(name);
        const QString path = folder.filePath(QString::fromLatin1(name));
        if (size >= 0) {
            // The file is closed and flushed when this object goes out of scope at the end of the
            // block, so the full size is on disk before a comparator asks for it.
            QFile out(path);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(size, 'x'));
        }
        query->setPath(path);
        return query;
    };
    const QList<std::shared_ptr<TAdmQuery>> files{file("big", 300), file("gone", -1), file("small", 20)};
    EXPECT_EQ(NamesSortedBy(files, &SortQueryBackupBy_filesize, 0), QStringList({"gone", "small", "big"}));
    EXPECT_EQ(NamesSortedBy(files, &SortModelBy_filesize, 1), QStringList({"big", "small", "gone"}));

    auto t = OracleTable("t");
    auto v = PlainView("v");
    EXPECT_EQ(SignOf(SortAllBy_type(t.get(), v.get(), 0)),
              SignOf(PlainTextCompare(GetTypeNameForEntity(t.get()), GetTypeNameForEntity(v.get()))));
}

// Every member must be a strict weak order for std::stable_sort: antisymmetric and transitive
// over objects of several kinds and values of every kind, in both directions.
TEST_F(ListComparators, EveryMemberIsAntisymmetricAndTransitive)
{
    QList<TAdmObjectPtr> corpus;
    // Chosen to reach every branch of the value kinds: empty text, a case pair, digit runs, real
    // dates, a date-shaped text that is none, and signed numbers.
    const QStringList texts{"", "b", "B", "a10", "a9", "05-JAN-18", "31-DEC-17", "xx-YYY-zz", "-5", "12"};
    for (int i = 0; i < texts.size(); ++i) {
        // Tables 0, 3, 6 and 9 share the name "same", as does one of the views below, so name ties
        // occur within and across kinds.
        auto table = OracleTable(i % 3 == 0 ? QStringLiteral("same") : QStringLiteral("t%1").arg(i));
        table->setStatus(texts.at(i));
        // The different offsets keep the members from moving in step: table 0 gets an empty
        // status, "a10" as comment and "05-JAN-18" as analysis date.
        table->setComment(texts.at((i + 3) % texts.size()));
        table->setLastAnalyzed(texts.at((i + 5) % texts.size()));
        // Mixes null markers (0, 4, 8), missing values (1, 5, 9) and numbers. Tables 2 and 7 both
        // get 4, so equal numbers occur too.
        table->setRows(i % 4 == 0 ? KNullValue() : (i % 4 == 1 ? QVariant() : QVariant(qint64(i * 7 % 5))));
        table->setDegree(i % 3 - 1);
        table->setCache(i % 2);
        table->setFillFactor(texts.at((i + 7) % texts.size()));
        if (i % 2)
            table->setNormalPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
        corpus << table;
    }
    corpus << PlainView("v") << PlainView("same");
    auto event = NewModelObject<TAdmEvent>(nullptr);
    event->setName("e");
    corpus << event;
    auto query = NewModelObject<TAdmQuery>(nullptr);
    query->setName("q");
    corpus << query;

    for (const QString &name : ListComparatorNames()) {
        ExpectStrictWeakOrder(name, corpus);
        // A fatal assertion leaves just the function it stands in, so the loop has to ask for it
        // and stop; otherwise one broken comparator would be followed by the reports of all later
        // ones.
        if (HasFatalFailure())
            return;
    }
}
