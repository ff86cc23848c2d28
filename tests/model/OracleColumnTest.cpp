// Oracle columns: type numbers, type texts by server version, definitions, MODIFY clauses and the
// comparison of an edited copy with the column as loaded.
#include "ModelFixtures.h"

#include "model/TAdmFieldDef.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvane::test;

namespace {

struct ColumnSpec
{
    const char *type;
    int32_t length = 0;
    int16_t scale = 0;
    const char *unit = "";
    int32_t day = 0, year = 0, fraction = 0;
    const char *owner = "";
    const char *udt = "";
};

TAdmFieldDefPtr column(const ColumnSpec &spec, int version = 112040, const char *name = "C")
{
    auto c = TAdmFieldDef::GetInstanceByContext(PlainConnection(3, version));
    c->setName(name);
    c->setType(spec.type);
    c->setLength(spec.length, false);
    c->setDecimals(spec.scale, false);
    c->setSizeUnit(spec.unit);
    c->setDayPrecision(spec.day);
    c->setYearPrecision(spec.year);
    c->setFractionalSecondPrecision(spec.fraction);
    c->setTypeSchema(spec.owner);
    c->setUserDefinedType(spec.udt);
    return c;
}

TEST(OracleColumn, TypeNumbers)
{
    struct Case
    {
        const char *type;
        int32_t uddt, oracle, bind;
        bool national;
    };
    const Case cases[] = {
        {"NUMERIC", 9, 16, 2, false},
        {"DECIMAL", 9, 16, 2, false},
        {"NCHAR VARYING", 30, 17, 1, true},
        {"integer", 3, -1, -1, false},
        {"(USER-DEFINED)", -1, 24, 108, false},
        {"BOOLEAN", -1, -1, -1, false},
        {"TIMESTAMP WITH LOCAL TIME ZONE", 11, 21, 188, false},
        {"LONG VARCHAR", 34, 12, 94, false},
        {"NCLOB", 34, 15, 112, true},
        {"UROWID", 29, 22, 11, false},
        {"BINARY_FLOAT", 7, 2, 21, false},
        {"INTERVAL DAY TO SECOND", 17, 10, 190, false},
    };
    for (const Case &c : cases) {
        auto col = column({c.type});
        EXPECT_EQ(col->typeUDDT(), c.uddt) << c.type;
        EXPECT_EQ(col->GetOracleFieldNumber(), c.oracle) << c.type;
        EXPECT_EQ(col->OracleInternalTypeID(), c.bind) << c.type;
        EXPECT_EQ(col->isNCharType(), c.national) << c.type;
        EXPECT_EQ(col->type(), QString(c.type)) << "the stored type text is not changed";
    }
}

TEST(OracleColumn, TypeTexts)
{
    struct Case
    {
        ColumnSpec spec;
        int version;
        const char *text;
    };
    const Case cases[] = {
        {{"VARCHAR2", 20, 0, "CHAR"}, 90000, "VARCHAR2(20 CHAR)"},
        {{"VARCHAR2", 20, 0, "CHAR"}, 81700, "VARCHAR2(20)"},
        {{"VARCHAR2", 0, 0, "CHAR"}, 112040, "VARCHAR2"},
        {{"CHAR", 1, 0, "BYTE"}, 112040, "CHAR(1 BYTE)"},
        {{"VARCHAR2", 20}, 112040, "VARCHAR2(20)"},
        {{"NVARCHAR2", 20, 0, "CHAR"}, 112040, "NVARCHAR2(20)"},
        {{"NCHAR", 10, 0, "CHAR"}, 112040, "NCHAR(10)"},
        {{"NUMBER", 10, 0}, 112040, "NUMBER(10,0)"},
        {{"NUMBER", 0, 2}, 112040, "NUMBER"},
        {{"FLOAT", 126}, 112040, "FLOAT(126)"},
        {{"INTEGER", 38}, 112040, "INTEGER"},
        {{"RAW", 16}, 112040, "RAW(16)"},
        {{"DATE", 7}, 112040, "DATE"},
        {{"TIMESTAMP WITH LOCAL TIME ZONE", 0, 0, "", 0, 0, 6}, 112040, "TIMESTAMP(6) WITH LOCAL TIME ZONE"},
        {{"TIMESTAMP WITH LOCAL TIME ZONE"}, 112040, "TIMESTAMP WITH LOCAL TIME ZONE"},
        {{"TIMESTAMP", 0, 0, "", 0, 0, 3}, 112040, "TIMESTAMP(3)"},
        {{"INTERVAL DAY TO SECOND", 0, 0, "", 0, 0, 3}, 112040, "INTERVAL DAY TO SECOND(3)"},
        {{"INTERVAL DAY TO SECOND", 0, 0, "", 2, 0, 6}, 112040, "INTERVAL DAY(2) TO SECOND(6)"},
        {{"INTERVAL YEAR TO MONTH", 0, 0, "", 0, 4}, 112040, "INTERVAL YEAR(4) TO MONTH"},
        {{"(USER-DEFINED)", 0, 0, "", 0, 0, 0, "HR", "ADDRESS_T"}, 112040, "\"HR\".\"ADDRESS_T\""},
        {{"(USER-DEFINED)", 0, 0, "", 0, 0, 0, "", "ADDRESS_T"}, 112040, "\"ADDRESS_T\""},
        {{"BOOLEAN", 1}, 112040, "BOOLEAN"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(column(c.spec, c.version)->typeWithLengthAndModifiers(), QString(c.text)) << c.text;
}

using Edit = std::function<void(TAdmFieldDef &)>;

TEST(OracleColumn, DefinitionsAndModifyClauses)
{
    struct Case
    {
        const char *name;
        ColumnSpec spec;
        Edit edit;
        bool omitNullability;
        const char *definition;
        const char *modify; // status 13, loaded as nullable
    };
    const auto notNull = [](TAdmFieldDef &c) { c.setAllowNull(false); };
    const auto nullable = [](TAdmFieldDef &c) { c.setAllowNull(true); };
    const Case cases[] = {
        {"nullable plain timestamp",
         {"TIMESTAMP"},
         nullable,
         false,
         "\"C\" TIMESTAMP NULL",
         "MODIFY \"C\" TIMESTAMP"},
        {"nullable timestamp with zone",
         {"TIMESTAMP WITH TIME ZONE"},
         nullable,
         false,
         "\"C\" TIMESTAMP WITH TIME ZONE",
         "MODIFY \"C\" TIMESTAMP WITH TIME ZONE"},
        {"nullable varchar2",
         {"VARCHAR2", 10},
         nullable,
         false,
         "\"C\" VARCHAR2(10)",
         "MODIFY \"C\" VARCHAR2(10)"},
        {"not null",
         {"NUMBER", 5, 0},
         notNull,
         false,
         "\"C\" NUMBER(5,0) NOT NULL",
         "MODIFY \"C\" NUMBER(5,0) NOT NULL"},
        {"plain timestamp not null by its key",
         {"TIMESTAMP", 0, 0, "", 0, 0, 6},
         [](TAdmFieldDef &c) {
             c.setAllowNull(false);
             c.setPrimaryKeyOrder(1);
         },
         false,
         "\"C\" TIMESTAMP(6)",
         "MODIFY \"C\" TIMESTAMP(6) NOT NULL"},
        {"plain timestamp not null",
         {"TIMESTAMP", 0, 0, "", 0, 0, 6},
         notNull,
         false,
         "\"C\" TIMESTAMP(6) NOT NULL",
         "MODIFY \"C\" TIMESTAMP(6) NOT NULL"},
        {"not null without nullability",
         {"NUMBER", 5, 0},
         notNull,
         true,
         "\"C\" NUMBER(5,0)",
         "MODIFY \"C\" NUMBER(5,0) NOT NULL"},
        {"default null wins",
         {"VARCHAR2", 10},
         [](TAdmFieldDef &c) {
             c.setAllowNull(true);
             c.setDefaultValue("x", false);
             c.setDefaultNull(true);
         },
         false,
         "\"C\" VARCHAR2(10) DEFAULT NULL",
         "MODIFY \"C\" VARCHAR2(10) DEFAULT NULL"},
        {"typed default is quoted",
         {"VARCHAR2", 10},
         [](TAdmFieldDef &c) {
             c.setAllowNull(true);
             c.setDefaultValue("it's", false);
         },
         false,
         "\"C\" VARCHAR2(10) DEFAULT 'it''s'",
         "MODIFY \"C\" VARCHAR2(10) DEFAULT 'it''s'"},
        {"dictionary default is an expression",
         {"DATE"},
         [](TAdmFieldDef &c) {
             c.setAllowNull(true);
             c.setDefaultValue("SYSDATE", true);
         },
         false,
         "\"C\" DATE DEFAULT SYSDATE",
         "MODIFY \"C\" DATE DEFAULT SYSDATE"},
    };
    for (const Case &c : cases) {
        auto col = column(c.spec);
        col->setOriginalKey("C");
        col->setAllowNullOriginally(true);
        c.edit(*col);
        EXPECT_EQ(col->getFieldDefinition(true, nullptr, c.omitNullability), QString(c.definition)) << c.name;
        EXPECT_EQ(col->getAlterSQL(nullptr, 13), QString(c.modify)) << c.name;
    }
}

TEST(OracleColumn, ModifyNamesTheLoadedColumnAndRepeatsTheDefault)
{
    auto col = column({"VARCHAR2", 30}, 112040, "NEW_NAME");
    col->setOriginalKey("OLD_NAME");
    col->setAllowNullOriginally(false);
    col->setAllowNull(false);
    col->setDefaultValue("'a'", true);
    EXPECT_EQ(col->getAlterSQL(nullptr, 13), "MODIFY \"OLD_NAME\" VARCHAR2(30) DEFAULT 'a'")
        << "only the length changed: the default is repeated, the nullability is not";
    EXPECT_EQ(col->getAlterSQL(nullptr, 29), "MODIFY \"OLD_NAME\" DEFAULT 'a'");
    col->setAllowNull(true);
    EXPECT_EQ(col->getAlterSQL(nullptr, 29), "MODIFY \"OLD_NAME\" DEFAULT 'a' NULL");
}

TEST(OracleColumn, CompareWithTheColumnAsLoaded)
{
    struct Case
    {
        const char *name;
        ColumnSpec loaded;
        Edit edit;
        int result;
    };
    const Case cases[] = {
        {"unchanged copy", {"NUMBER", 10, 2}, [](TAdmFieldDef &) {}, -1},
        {"name and comment are not compared",
         {"NUMBER", 10, 2},
         [](TAdmFieldDef &c) {
             c.setName("OTHER");
             c.setComment("note");
         },
         -1},
        {"length", {"VARCHAR2", 10}, [](TAdmFieldDef &c) { c.setLength(20, false); }, 13},
        {"length 0 of the edit compares equal",
         {"VARCHAR2", 10},
         [](TAdmFieldDef &c) { c.setLength(0, false); },
         -1},
        {"scale", {"NUMBER", 10, 2}, [](TAdmFieldDef &c) { c.setDecimals(3, false); }, 13},
        {"type", {"NUMBER", 10, 2}, [](TAdmFieldDef &c) { c.setType("FLOAT"); }, 13},
        {"nullability", {"DATE"}, [](TAdmFieldDef &c) { c.setAllowNull(!c.isAllowNull()); }, 13},
        {"stored default", {"DATE"}, [](TAdmFieldDef &c) { c.setDefaultValue("SYSDATE", true); }, 13},
        {"fraction", {"TIMESTAMP"}, [](TAdmFieldDef &c) { c.setFractionalSecondPrecision(3); }, 13},
        {"size unit", {"VARCHAR2", 10, 0, "BYTE"}, [](TAdmFieldDef &c) { c.setSizeUnit("CHAR"); }, 13},
        {"type owner",
         {"(USER-DEFINED)", 0, 0, "", 0, 0, 0, "HR", "T"},
         [](TAdmFieldDef &c) { c.setTypeSchema("X"); },
         13},
    };
    for (const Case &c : cases) {
        auto loaded = column(c.loaded);
        auto edited = loaded->copy();
        c.edit(*edited);
        EXPECT_EQ(edited->compare(*loaded, nullptr), c.result) << c.name;
    }
    auto self = column({"DATE"});
    EXPECT_EQ(self->compare(*self, nullptr), -1);
}

TEST(OracleColumn, CopiesAndArchivesKeepEveryOracleProperty)
{
    auto col = column({"TIMESTAMP WITH TIME ZONE", 0, 0, "", 2, 3, 6, "HR", "T"});
    col->setAdvancedSetting(true);
    col->setAllowNull(false);
    col->setDefaultValue("SYSTIMESTAMP", true);
    col->setOriginalKey("C");
    col->setChangeStatus(13);
    auto restored = TAdmFieldDef::GetInstanceByContext(PlainConnection(3, 112040));
    restored->initWithCoder(col->encodeWithCoder());
    for (const TAdmFieldDefPtr &other : {col->copy(), restored}) {
        EXPECT_EQ(other->encodeWithCoder(), col->encodeWithCoder());
        EXPECT_EQ(other->compare(*col, nullptr), -1);
        EXPECT_EQ(other->typeWithLengthAndModifiers(), "TIMESTAMP(6) WITH TIME ZONE");
        EXPECT_EQ(other->getFieldDefinition(true, nullptr, false),
                  col->getFieldDefinition(true, nullptr, false));
    }
    EXPECT_EQ(col->GetSupportedPrivs(), QList<int>({16, 19, 29}));
}

// Conversion for a transfer to another connection: only between connections of one server type,
// and old MySQL servers take long VARCHARs as BLOBs.
TEST(OracleColumn, ConversionForAnotherConnection)
{
    struct Case
    {
        int sourceType, targetType, targetVersion;
        const char *type;
        int32_t length;
        bool converted;
        const char *typeAfter;
    };
    const Case cases[] = {
        {3, 3, 90000, "VARCHAR2", 300, true, "VARCHAR2"}, {3, 1, 50002, "varchar", 300, false, "varchar"},
        {1, 3, 112040, "varchar", 300, false, "varchar"}, {1, 1, 50002, "varchar", 256, true, "blob"},
        {1, 1, 50001, "varchar", 4000, true, "blob"},     {1, 1, 50002, "varchar", 255, true, "varchar"},
        {1, 1, 50003, "varchar", 300, true, "varchar"},   {1, 1, 50002, "VARCHAR", 300, true, "VARCHAR"},
        {2, 2, 50002, "varchar", 300, true, "varchar"},
    };
    for (const Case &c : cases) {
        auto col = TAdmFieldDef::GetInstanceByContext(PlainConnection(c.sourceType, 40100));
        col->setType(c.type);
        col->setLength(c.length, false);
        const auto source = col->getSQLContext();
        const auto target = PlainConnection(c.targetType, c.targetVersion);
        const TAdmFieldDefPtr converted = col->convertByContext(target);
        const QString label = QString("%1 -> %2/%3 %4(%5)")
                                  .arg(c.sourceType)
                                  .arg(c.targetType)
                                  .arg(c.targetVersion)
                                  .arg(c.type)
                                  .arg(c.length);
        EXPECT_EQ(converted, c.converted ? col : nullptr) << qPrintable(label);
        EXPECT_EQ(col->getSQLContext(), c.converted ? target : source) << qPrintable(label);
        EXPECT_EQ(col->type(), QString(c.typeAfter)) << qPrintable(label);
        EXPECT_EQ(col->getLength(), c.length) << qPrintable(label);
        EXPECT_FALSE(col->isMySQLMariaDBMixedTypeWithSource(source.get(), target.get())) << qPrintable(label);
    }
    auto unbound = TAdmFieldDef::GetInstanceByContext(nullptr);
    EXPECT_EQ(unbound->convertByContext(PlainConnection(3, 112040)), nullptr);
}

} // namespace
