// The sequence form without a server: the numbers a field lets through, and the statements of
// Save and Save As that follow from the form and the sequence as loaded.
#include "ModelFixtures.h"

#include "designers/objects/SequenceForm.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"

#include <functional>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

TEST(SequenceNumberText, TakesAnOptionalLeadingMinusAndDigitsOnly)
{
    const struct
    {
        const char *typed;
        const char *taken;
    } cases[] = {
        {"", ""},
        {"12", "12"},
        {"-5", "-5"},
        {"007", "007"},
        {"1-2", ""},
        {"1e5", ""},
        {"-", ""},
        {"--1", ""},
        {" 1", ""},
        {"1 ", ""},
        {"+3", ""},
        {"1.5", ""},
        {"9999999999999999999999999999", "9999999999999999999999999999"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SequenceNumberText(c.typed), c.taken) << c.typed;
}

class SequenceFormStatements : public ::testing::Test, protected PlainOracleSchema
{
protected:
    SequenceFormStatements() : PlainOracleSchema("DEMO", 112040) {}
    std::shared_ptr<TAdmSequence> fresh() const
    {
        auto s = TAdmSequence::GetInstanceByContext(connection);
        s->setHolder(schema);
        return s;
    }
    // S1 as the dictionary lists it.
    std::shared_ptr<TAdmSequence> listed() const
    {
        auto s = fresh();
        s->setName("S1");
        s->setIncrementBy("1");
        s->setMinValue("1");
        s->setMaxValue("9999999999999999999999999999");
        s->setCache("20");
        s->setLastNumber("1");
        s->setHasCache(true);
        return s;
    }
};

TEST_F(SequenceFormStatements, ANewSequenceIsCreatedFromItsForm)
{
    struct Case
    {
        const char *name;
        std::function<void(SequenceForm &)> edit;
        const char *create; // with the placeholder name
    } cases[] = {
        {"untouched form", [](SequenceForm &) {},
         "CREATE SEQUENCE \"DEMO\".\"<sequence_name>\" NOMAXVALUE NOMINVALUE NOCYCLE NOORDER"},
        {"every clause",
         [](SequenceForm &f) {
             f.increment = "-2";
             f.startingValue = "100";
             f.maxValue = "100";
             f.minValue = "-50";
             f.cycle = true;
             f.cacheSize = "10";
             f.order = true;
         },
         "CREATE SEQUENCE \"DEMO\".\"<sequence_name>\" INCREMENT BY -2 START WITH 100 MAXVALUE 100 MINVALUE -50 "
         "CYCLE CACHE 10 ORDER"},
        {"1e5 as maximum leaves no maximum", [](SequenceForm &f) { f.maxValue = "1e5"; },
         "CREATE SEQUENCE \"DEMO\".\"<sequence_name>\" NOMAXVALUE NOMINVALUE NOCYCLE NOORDER"},
        {"1-2 as increment leaves the clause out", [](SequenceForm &f) { f.increment = "1-2"; },
         "CREATE SEQUENCE \"DEMO\".\"<sequence_name>\" NOMAXVALUE NOMINVALUE NOCYCLE NOORDER"},
        {"no cache wins over a typed size",
         [](SequenceForm &f) {
             f.cacheSize = "30";
             f.noCache = true;
         },
         "CREATE SEQUENCE \"DEMO\".\"<sequence_name>\" NOMAXVALUE NOMINVALUE NOCYCLE NOCACHE NOORDER"},
        {"cache size only once typed", [](SequenceForm &f) { f.cacheSize = "5"; },
         "CREATE SEQUENCE \"DEMO\".\"<sequence_name>\" NOMAXVALUE NOMINVALUE NOCYCLE CACHE 5 NOORDER"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = fresh();
        auto working = loaded->copySequence();
        SequenceForm form;
        c.edit(form);
        ApplySequenceForm(form, *working);
        EXPECT_EQ(SequenceSaveStatements(*working, *loaded), QStringList{c.create});
        EXPECT_EQ(SequenceCreateStatements(*working, kSequencePlaceholderName), QStringList{c.create});
    }
    auto working = fresh()->copySequence();
    EXPECT_EQ(SequenceCreateStatements(*working, "S1"),
              QStringList{"CREATE SEQUENCE \"DEMO\".\"S1\" NOMAXVALUE NOMINVALUE NOCYCLE NOORDER"});
}

TEST_F(SequenceFormStatements, AnExistingSequenceAltersOnlyWhatTheFormChanged)
{
    struct Case
    {
        const char *name;
        std::function<void(SequenceForm &)> edit;
        const char *alter; // null: no statement
    } cases[] = {
        {"unchanged form", [](SequenceForm &) {}, nullptr},
        {"increment", [](SequenceForm &f) { f.increment = "5"; },
         "ALTER SEQUENCE \"DEMO\".\"S1\" INCREMENT BY 5"},
        {"letters in the increment leave it out", [](SequenceForm &f) { f.increment = "five"; }, nullptr},
        {"maximum emptied", [](SequenceForm &f) { f.maxValue = ""; },
         "ALTER SEQUENCE \"DEMO\".\"S1\" NOMAXVALUE"},
        {"minimum emptied", [](SequenceForm &f) { f.minValue = ""; },
         "ALTER SEQUENCE \"DEMO\".\"S1\" NOMINVALUE"},
        {"no cache", [](SequenceForm &f) { f.noCache = true; }, "ALTER SEQUENCE \"DEMO\".\"S1\" NOCACHE"},
        {"cycle and order",
         [](SequenceForm &f) {
             f.cycle = true;
             f.order = true;
         },
         "ALTER SEQUENCE \"DEMO\".\"S1\" CYCLE ORDER"},
        {"the current value is never altered", [](SequenceForm &f) { f.startingValue = "77"; }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = listed();
        auto working = loaded->copySequence();
        SequenceForm form = SequenceFormOfModel(*loaded);
        c.edit(form);
        ApplySequenceForm(form, *working);
        EXPECT_EQ(SequenceSaveStatements(*working, *loaded), c.alter ? QStringList{c.alter} : QStringList());
    }
}

TEST_F(SequenceFormStatements, ANoCacheSequenceShowsAnEmptyCacheAndAltersNothing)
{
    auto loaded = listed();
    loaded->setCache("0");
    loaded->setHasCache(false);
    const SequenceForm form = SequenceFormOfModel(*loaded);
    EXPECT_TRUE(form.noCache);
    EXPECT_EQ(form.cacheSize, "");
    auto working = loaded->copySequence();
    ApplySequenceForm(form, *working);
    EXPECT_EQ(SequenceSaveStatements(*working, *loaded), QStringList());
}

TEST_F(SequenceFormStatements, ASequenceClearedForSaveAsAltersEveryAttributeThatDiffers)
{
    auto loaded = listed();
    auto working = loaded->copySequence();
    ClearOriginalSequence(*loaded);
    EXPECT_EQ(
        SequenceSaveStatements(*working, *loaded),
        QStringList{"ALTER SEQUENCE \"DEMO\".\"S1\" INCREMENT BY 1 MAXVALUE 9999999999999999999999999999 "
                    "MINVALUE 1 CACHE 20"});
}

} // namespace
