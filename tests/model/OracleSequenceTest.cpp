// Sequences without a server: comparison of an edited copy with the sequence as loaded, and the
// CREATE and ALTER statements as golden files (tests/data/oracle-ddl/sequence-*.sql).
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmSequence_oracle.h"

#include <functional>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// The golden statement of a file, without its final line end.
QString golden(const char *file)
{
    QString text = OracleDdlGolden(file);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

class OracleSequence : public ::testing::Test, protected PlainOracleSchema
{
protected:
    OracleSequence() : PlainOracleSchema("SCOTT", 112040) {}
    std::shared_ptr<TAdmSequence> sequence() const
    {
        auto s = TAdmSequence::GetInstanceByContext(connection);
        s->setHolder(schema);
        return s;
    }
    // ORDERS_SEQ as the dictionary listed it.
    std::shared_ptr<TAdmSequence> loaded() const
    {
        auto s = sequence();
        s->setName("ORDERS_SEQ");
        s->setOldName("ORDERS_SEQ");
        s->setIncrementBy("1");
        s->setMaxValue("1000");
        s->setMinValue("1");
        s->setCache("20");
        s->setLastNumber("41");
        s->setHasCache(true);
        return s;
    }
};

TEST_F(OracleSequence, AlterWritesOnlyWhatChanged)
{
    struct Case
    {
        const char *name;
        std::function<void(TAdmSequence &base, TAdmSequence &copy)> edit;
        int compare;
        const char *file; // null: no statement
    };
    const Case cases[] = {
        {"unchanged", [](TAdmSequence &, TAdmSequence &) {}, TAdmCompareUnchanged, nullptr},
        {"increment alone", [](TAdmSequence &, TAdmSequence &c) { c.setIncrementBy("5"); },
         TAdmCompareChanged, "sequence-alter-increment.sql"},
        {"maximum and increment cleared",
         [](TAdmSequence &, TAdmSequence &c) {
             c.setMaxValue("");
             c.setIncrementBy("");
         },
         TAdmCompareChanged, "sequence-alter-clear-maximum.sql"},
        {"cache switched off", [](TAdmSequence &, TAdmSequence &c) { c.setHasCache(false); },
         TAdmCompareChanged, "sequence-alter-cache-off.sql"},
        {"cache switched on with its text unchanged",
         [](TAdmSequence &b, TAdmSequence &c) {
             b.setHasCache(false);
             c.setHasCache(true);
         },
         TAdmCompareChanged, nullptr},
        {"every alterable clause",
         [](TAdmSequence &, TAdmSequence &c) {
             c.setMaxValue("500");
             c.setMinValue("2");
             c.setCycle(true);
             c.setCache("40");
             c.setOrder(true);
         },
         TAdmCompareChanged, "sequence-alter-every-clause.sql"},
        {"start value is not altered", [](TAdmSequence &, TAdmSequence &c) { c.setLastNumber("100"); },
         TAdmCompareUnchanged, nullptr},
        {"order alone", [](TAdmSequence &, TAdmSequence &c) { c.setOrder(true); }, TAdmCompareChanged,
         "sequence-alter-order.sql"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto base = loaded();
        auto copy = base->copySequence();
        ASSERT_TRUE(copy);
        c.edit(*base, *copy);
        EXPECT_EQ(copy->compare(*base), c.compare);
        const QString statement = copy->GetAddChangeSQL(base.get(), QString());
        if (c.file)
            EXPECT_EQ(statement.toStdString(), golden(c.file).toStdString());
        else
            EXPECT_EQ(statement, "") << "no statement for an unchanged sequence";
    }
}

TEST_F(OracleSequence, CreateWritesEveryClause)
{
    auto fresh = sequence();
    EXPECT_TRUE(fresh->isNewDesignItem());
    EXPECT_TRUE(fresh->hasCache()) << "a new sequence caches";
    EXPECT_EQ(fresh->GetAddChangeSQL(nullptr, "ORDERS_SEQ").toStdString(),
              golden("sequence-create-defaults.sql").toStdString());

    auto descending = sequence();
    descending->setName("Mixed Seq");
    descending->setIncrementBy("-2");
    descending->setLastNumber("-10");
    descending->setMaxValue("-1");
    descending->setMinValue("-100");
    descending->setCycle(true);
    descending->setCache("5");
    descending->setOrder(true);
    auto *oracle = static_cast<TAdmSequence_oracle *>(descending.get());
    EXPECT_EQ(oracle->GetAddChangeSQL(nullptr, QString(), false).toStdString(),
              golden("sequence-create-without-schema.sql").toStdString())
        << "no name given: the sequence's own";
}

TEST_F(OracleSequence, CopyIsIndependentAndPanesFollowTheLabels)
{
    auto base = loaded();
    base->setCycle(true);
    auto copy = base->copySequence();
    copy->setMaxValue("2000");
    EXPECT_EQ(base->maxValue(), "1000");
    EXPECT_EQ(copy->holder(), schema);
    EXPECT_EQ(copy->oldName(), "ORDERS_SEQ");
    EXPECT_TRUE(copy->cycle());

    auto *oracle = static_cast<TAdmSequence_oracle *>(base.get());
    const QStringList labels = oracle->getObjectLabels();
    const QVariantList values = oracle->getObjectValues();
    ASSERT_EQ(labels.size(), values.size());
    EXPECT_EQ(values, (QVariantList{"ORDERS_SEQ", "1", "1000", "1", "YES", "NO", "20", "41"}));
    EXPECT_EQ(oracle->GetSupportedPrivs(), (QList<int>{1, 23}));
    EXPECT_FALSE(base->rename("ORDERS_SEQ")) << "the present name";
}

} // namespace
