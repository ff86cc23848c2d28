// The one-line definition texts the comparison view shows for either side of a schema object, on
// Oracle objects held in memory.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmSequence.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "model/oracle/TAdmView_oracle.h"
#include "transfer/sync/structure/StructureSyncSQLGenerator.h"

#include <functional>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Taking the pointer as shared_ptr<TAdmObject> fixes the type stored in the QVariant.
// QVariant::fromValue on a pointer to a derived class would store a different type, which a reader
// asking for the base pointer would not find.
QVariant TextsEntity(const std::shared_ptr<TAdmObject> &object)
{
    return QVariant::fromValue(object);
}

// The text of the object on the side asked, the other side holding a plain copy of the same kind.
std::string TextOf(const std::shared_ptr<TAdmObject> &source, const std::shared_ptr<TAdmObject> &target,
                   bool rightTree)
{
    const SyncConnectionPtr connection = PlainConnection(3, 112040);
    DBSynchronizerEx s;
    // A null pointer leaves the URL of that side unset, so a test can ask for the text of a side
    // that has no object.
    if (source)
        s.setUrl1(QVariantList{ConnectionEntity(connection), "S", TextsEntity(source)});
    if (target)
        s.setUrl2(QVariantList{ConnectionEntity(connection), "T", TextsEntity(target)});
    auto generator = StructureSyncSQLGenerator::GetInstanceByServerType(3, nullptr);
    // The marker tells a call that leaves the text alone from one that writes an empty string. A
    // refused call comes back as "NO " plus whatever the text then holds.
    QString text("untouched");
    if (!generator->getObjectValue(&s, rightTree, connection.get(), &text))
        return "NO " + text.toStdString();
    return text.toStdString();
}

// The cache value and the cache flag are set separately, because the text depends on both: "20"
// with the flag gives CACHE 20, "20" without it gives NOCACHE, and an empty value with the flag
// gives no cache clause.
std::shared_ptr<TAdmSequence> Sequence(const QString &cache, bool hasCache)
{
    auto q = TAdmSequence::GetInstanceByContext(PlainConnection(3, 112040));
    q->setName("SQ");
    q->setIncrementBy("2");
    // An empty maximum leaves the MAXVALUE clause out of the expected texts, while the minimum of
    // 1 appears as MINVALUE 1.
    q->setMaxValue("");
    q->setMinValue("1");
    q->setCycle(true);
    q->setHasCache(hasCache);
    q->setCache(cache);
    q->setOrder(false);
    return q;
}

std::shared_ptr<TAdmIndex_oracle> Index(int64_t degree)
{
    // The factory returns the general index type, and the cast gives access to the Oracle class.
    // It yields null if the factory made another kind of index, and the next line would then
    // dereference null.
    auto i = std::dynamic_pointer_cast<TAdmIndex_oracle>(
        TAdmIndex::GetInstanceByContext(PlainConnection(3, 112040)));
    i->setName("IX");
    i->type = 1;
    i->setTableSchema("S");
    i->setTableName("T");
    // The lower-case "b" shows that column names are quoted as they stand and not folded to upper
    // case. The list order is the order in the text: "A" ASC, then "b" DESC.
    i->columns = {QVariantMap{{"column", "A"}, {"order", "ASC"}},
                  QVariantMap{{"column", "b"}, {"order", "DESC"}}};
    // Degree 0 is expected as noparallel, 1 as no clause at all, and 4 as parallel 4. The text
    // before the clause already ends in a space, hence the two spaces in front of it and the
    // trailing one for degree 1.
    i->setDegree(degree);
    return i;
}

// One builder serves table, schema and database triggers. It fills in the properties of all of
// them, so the expected texts also show which ones each kind leaves out.
std::shared_ptr<TAdmTrigger_oracle> Trigger(const QString &base, bool perStatement)
{
    auto t = std::dynamic_pointer_cast<TAdmTrigger_oracle>(
        TAdmTrigger::GetInstanceByContext(PlainConnection(3, 112040)));
    t->setName("TR");
    t->setBaseObjectType(base);
    t->setTableOwner("S");
    t->setTableName("T");
    t->setInsertEvent(true);
    t->setUpdateEvent(true);
    // Table triggers fire BEFORE in the expected texts, schema and database triggers AFTER.
    t->setBefore(base == "TABLE");
    t->setForEachStatement(perStatement);
    t->setEnabled(true);
    // Table triggers are given this list too, but their text names INSERT OR UPDATE instead. For
    // schema and database triggers the entries are joined as LOGON OR DDL, and the insert and
    // update flags do not show.
    t->setUpdateOfColumnList({"LOGON", "DDL"});
    // The two kinds of line break check the folding to one line: both "\n" and "\r\n" must become
    // a single space, giving BEGIN NULL; END;.
    t->setStatement("BEGIN\nNULL;\r\nEND;");
    return t;
}

std::shared_ptr<TAdmView> View(const QString &constraint)
{
    auto v = TAdmView::GetInstanceByContext(PlainConnection(3, 112040));
    v->setName("V");
    v->setText("SELECT A\nFROM T");
    // An empty name must add no CONSTRAINT clause after the query.
    v->setConstraintName(constraint);
    return v;
}

TEST(StructureTexts, DefinitionTextOfEachKind)
{
    const struct
    {
        const char *what;
        // A factory rather than a finished object, so that the left and the right check each
        // render a newly built one.
        std::function<std::shared_ptr<TAdmObject>()> make;
        std::string text;
    } cases[] = {
        {"caching without a value", [] { return Sequence("", true); },
         "SEQUENCE \"SQ\" INCREMENT BY 2 MINVALUE 1 CYCLE NOORDER"},
        {"cache of 20", [] { return Sequence("20", true); },
         "SEQUENCE \"SQ\" INCREMENT BY 2 MINVALUE 1 CYCLE CACHE 20 NOORDER"},
        {"no cache", [] { return Sequence("20", false); },
         "SEQUENCE \"SQ\" INCREMENT BY 2 MINVALUE 1 CYCLE NOCACHE NOORDER"},
        {"degree 0", [] { return Index(0); },
         "NORMAL INDEX \"IX\" on \"S\".\"T\"(\"A\" ASC,\"b\" DESC)  noparallel"},
        {"degree 1", [] { return Index(1); }, "NORMAL INDEX \"IX\" on \"S\".\"T\"(\"A\" ASC,\"b\" DESC) "},
        {"degree 4", [] { return Index(4); },
         "NORMAL INDEX \"IX\" on \"S\".\"T\"(\"A\" ASC,\"b\" DESC)  parallel 4"},
        {"row trigger", [] { return Trigger("TABLE", false); },
         "TRIGGER \"TR\" BEFORE INSERT OR UPDATE ON \"S\".\"T\" FOR EACH ROW ENABLE BEGIN NULL; END;"},
        {"statement trigger", [] { return Trigger("TABLE", true); },
         "TRIGGER \"TR\" BEFORE INSERT OR UPDATE ON \"S\".\"T\" ENABLE BEGIN NULL; END;"},
        {"schema trigger", [] { return Trigger("SCHEMA", true); },
         "TRIGGER \"TR\" AFTER LOGON OR DDL ON \"S\" ENABLE BEGIN NULL; END;"},
        {"database trigger", [] { return Trigger("DATABASE", true); },
         "TRIGGER \"TR\" AFTER LOGON OR DDL ON DATABASE ENABLE BEGIN NULL; END;"},
        {"view", [] { return View(""); }, "VIEW \"V\" SELECT A FROM T"},
        {"view with a constraint", [] { return View("C_V"); }, "VIEW \"V\" SELECT A FROM T CONSTRAINT C_V"},
    };
    for (const auto &c : cases) {
        // The side asked for is rendered: the source on the left, the target on the right.
        EXPECT_EQ(TextOf(c.make(), nullptr, false), c.text) << c.what;
        // The same text is expected from the right side, so the rendering must not depend on which
        // side holds the object.
        EXPECT_EQ(TextOf(nullptr, c.make(), true), c.text) << c.what;
    }
}

TEST(StructureTexts, OtherKindsGiveNoTextAndLeaveItAlone)
{
    auto table = TAdmTable::GetInstanceByContext(PlainConnection(3, 112040));
    table->setName("T");
    // Both sides hold the table here, so the refusal comes from the kind of object and not from a
    // missing side.
    EXPECT_EQ(TextOf(table, table, false), "NO untouched");
    // An object of the side only the other side holds renders as an empty text.
    EXPECT_EQ(TextOf(View(""), nullptr, true), "");
}

} // namespace
