// The generic answers of connections, object spaces, catalogs and schemas for what depends on the
// kind of database: the value each one gives, and that only the operations meant to log do.
#include "ModelFixtures.h"

#include "model/TAdmCatalog.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmSchema_oracle.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvane::test;

namespace {

// Answers rendered as text, so that one table holds every kind of value.
QString describe(bool value)
{
    return value ? "YES" : "NO";
}
QString describe(int value)
{
    return QString::number(value);
}
QString describe(qsizetype value)
{
    return QString::number(value);
}
QString describe(const QString &value)
{
    return value.isNull() ? "nil" : "\"" + value + "\"";
}
QString describe(const QVariant &value)
{
    return "number " + value.toString();
}
QString describe(const QVariantMap &value)
{
    return value.isEmpty() ? "empty dictionary" : "dictionary";
}
template <class T> QString describe(const std::shared_ptr<T> &value)
{
    return value ? "object" : "nil";
}
template <class T> QString describe(T *value)
{
    return value ? "object" : "nil";
}
template <class T> QString describe(const QList<T> &value)
{
    return value.isEmpty() ? "empty list" : QString("list of %1").arg(value.size());
}

// What one call printed to the system log.
QString logOf(const std::function<void()> &call)
{
    testing::internal::CaptureStderr();
    call();
    return QString::fromStdString(testing::internal::GetCapturedStderr());
}

// A catalog whose database opens, to see that opening on a type goes through OpenCatalog.
class OpeningCatalog : public TAdmCatalog
{
public:
    bool OpenCatalog() override
    {
        ++opened;
        return true;
    }
    int opened = 0;
};

// A MySQL-like space that records how its events were asked for.
class EventSpace : public TAdmObjectSpace
{
public:
    void GetEventsAndReloadCategories(bool reload) override { reloads.append(reload); }
    QList<bool> reloads;
};

class NeutralInterfaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Oracle connection class: its own answers are not the ones looked at here.
        server = TAdmServer::GetInstanceByServerType(3);
        ASSERT_TRUE(server);
        space = NewModelObject<TAdmObjectSpace>(nullptr);
        catalog = NewModelObject<TAdmCatalog>(nullptr);
        schema = NewModelObject<TAdmSchema>(nullptr);
        ASSERT_TRUE(space && catalog && schema);
    }

    ScriptedConnections connections;
    TAdmServerPtr server;
    std::shared_ptr<TAdmObjectSpace> space;
    std::shared_ptr<TAdmCatalog> catalog;
    std::shared_ptr<TAdmSchema> schema;
};

TEST_F(NeutralInterfaces, AnswerTheirNeutralValueAndLogOnlyWhereAsked)
{
    struct Case
    {
        const char *selector;
        std::function<QString()> answer;
        QString expected;
        const char *logLine; // null: the call is silent
    };
    const Case cases[] = {
        // connection
        {"FindUserByName:host:", [&] { return describe(server->FindUserByName("scott", "localhost")); },
         "nil", nullptr},
        {"getAvailablePrincipals:", [&] { return describe(server->getAvailablePrincipals(113)); },
         "empty list", nullptr},
        {"catalogs", [&] { return describe(server->catalogs()); }, "empty list", nullptr},
        {"FindUserByDisplayName:", [&] { return describe(server->FindUserByDisplayName("SCOTT")); }, "nil",
         nullptr},
        {"attachDatabase:securityScopedBookmark:password:",
         [&] { return describe(server->attachDatabase("/tmp/a.db", nullptr, "")); }, "NO", nullptr},
        {"linkedServers", [&] { return describe(server->linkedServers()); }, "empty list", nullptr},
        // object space
        {"parent", [&] { return describe(space->parent()); }, "nil", nullptr},
        {"savepath", [&] { return describe(space->savepath()); }, "\"\"", nullptr},
        {"Activate", [&] { return describe(space->Activate()); }, "NO", nullptr},
        {"GetTables", [&] { return describe(space->GetTables()); }, "NO", nullptr},
        {"FindView:inEntityArray:",
         [&] {
             auto view = NewModelObject<TAdmNamedObject>(nullptr);
             view->setName("V");
             return describe(space->FindView("V", {view}));
         },
         "nil", nullptr},
        {"synonyms", [&] { return describe(space->synonyms()); }, "empty list", nullptr},
        {"GetIndexDetails:showError:", [&] { return describe(space->GetIndexDetails(false, true)); }, "\"\"",
         nullptr},
        {"indexOfOperatorWith:array:", [&] { return describe(space->indexOfOperatorWith(nullptr, {})); },
         "-1", nullptr},
        {"eventsNotInCategories", [&] { return describe(space->eventsNotInCategories()); }, "empty list",
         nullptr},
        {"isAttached", [&] { return describe(space->isAttached()); }, "NO", nullptr},
        {"FindPureIndex:withObject:", [&] { return describe(space->FindPureIndex("I", "T")); }, "nil",
         nullptr},
        // catalog
        {"recoveryModel", [&] { return describe(catalog->recoveryModel()); }, "-1", nullptr},
        {"isReadOnly", [&] { return describe(catalog->isReadOnly()); }, "NO", nullptr},
        {"userAccess", [&] { return describe(catalog->userAccess()); }, "0", nullptr},
        {"lastSystemObjectOid", [&] { return describe(catalog->lastSystemObjectOid()); }, "number 0",
         nullptr},
        {"acl", [&] { return describe(catalog->acl()); }, "empty dictionary", nullptr},
        {"lc_collate", [&] { return describe(catalog->lc_collate()); }, "\"\"", nullptr},
        {"OpenCatalog", [&] { return describe(catalog->OpenCatalog()); }, "NO", nullptr},
        {"GetSchemaAndTypeDict:", [&] { return describe(catalog->GetSchemaAndTypeDict(false)); },
         "empty dictionary", nullptr},
        {"filegroups", [&] { return describe(catalog->filegroups()); }, "empty list", nullptr},
        // schema
        {"parent", [&] { return describe(schema->parent()); }, "nil", "parent implemented in subclasses."},
        {"DropEntity:type:", [&] { return describe(schema->DropEntity("\"T\"", "table")); }, "NO", nullptr},
        {"IsObjectGottenForExtraSelectedType:",
         [&] { return describe(schema->IsObjectGottenForExtraSelectedType(56)); }, "YES", nullptr},
        {"getMySQLCharset", [&] { return describe(schema->getMySQLCharset()); }, "nil", nullptr},
        {"owner", [&] { return describe(schema->owner()); }, "\"\"", nullptr},
        {"databaseFilePath", [&] { return describe(schema->databaseFilePath()); }, "\"\"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector);
        QString answer;
        const QString log = logOf([&] { answer = c.answer(); });
        EXPECT_EQ(answer, c.expected);
        if (c.logLine) {
            EXPECT_EQ(log.count('\n'), 1) << log.toStdString();
            EXPECT_TRUE(log.endsWith(QString(": ") + c.logLine + "\n")) << log.toStdString();
        } else {
            EXPECT_EQ(log, "");
        }
    }
}

TEST_F(NeutralInterfaces, SettersChangeNothing)
{
    catalog->setRecoveryModel(3);
    catalog->setIsReadOnly(true);
    catalog->setOwner("postgres");
    schema->setDatabaseFilePath("/tmp/main.db");
    server->setSaveEncryptPassword(true);
    EXPECT_EQ(catalog->recoveryModel(), -1);
    EXPECT_FALSE(catalog->isReadOnly());
    EXPECT_EQ(catalog->owner(), "");
    EXPECT_EQ(schema->databaseFilePath(), "");
    EXPECT_FALSE(server->saveEncryptPassword());
}

TEST_F(NeutralInterfaces, EmptyListsAreNewOnEveryCall)
{
    QList<TAdmTablePtr> first = space->tables();
    first.append(TAdmTablePtr());
    EXPECT_TRUE(space->tables().isEmpty());

    QList<TAdmNamedObjectPtr> triggers = catalog->triggers();
    triggers.append(NewModelObject<TAdmNamedObject>(nullptr));
    EXPECT_TRUE(catalog->triggers().isEmpty());

    // Given out-lists are replaced, missing ones are skipped.
    QList<TAdmNamedObjectPtr> procedures{NewModelObject<TAdmNamedObject>(nullptr)};
    space->splitStoredProcsIntoProcedures(&procedures, nullptr);
    EXPECT_TRUE(procedures.isEmpty());
}

TEST_F(NeutralInterfaces, OpeningOnATypeFollowsOpenCatalog)
{
    auto opening = NewModelObject<OpeningCatalog>(nullptr);
    for (const int typeId : {-1, 0, 1, 8, 36, 56, 999}) {
        SCOPED_TRACE(typeId);
        EXPECT_FALSE(catalog->OpenCatalogOnType(typeId));
        EXPECT_TRUE(opening->OpenCatalogOnType(typeId));
    }
    EXPECT_EQ(opening->opened, 7);
}

TEST_F(NeutralInterfaces, EventsLoadWithCategories)
{
    auto events = NewModelObject<EventSpace>(nullptr);
    events->GetEvents();
    EXPECT_EQ(events->reloads, QList<bool>{true});
}

TEST_F(NeutralInterfaces, StandardFieldTypesAreOneListInOrder)
{
    const QStringList expected{"int",   "integer", "bigint",    "real", "double",
                               "float", "decimal", "numeric",   "char", "varchar",
                               "date",  "time",    "timestamp", "blob", "text"};
    const QStringList &first = TAdmObjectSpace::getStandardFieldTypes();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(&first, &TAdmObjectSpace::getStandardFieldTypes());
}

// The Oracle classes still answer through the interfaces they override.
TEST_F(NeutralInterfaces, OracleOverridesAnswerThroughTheInterfaces)
{
    TAdmServerPtr oracle = TAdmServer::GetInstanceByServerType(3);
    oracle->setSavepath("/tmp/saved");
    auto oracleSchema = NewModelObject<TAdmSchema_oracle>(oracle->sqlConnection());
    oracleSchema->setServer(oracle);
    oracle->AddSchema(oracleSchema);

    const TAdmObjectSpaceExtendedAbstractInterface &spaceInterface = *oracleSchema;
    const TAdmServerExtendedAbstractInterface &serverInterface = *oracle;
    QString log = logOf([&] {
        EXPECT_EQ(spaceInterface.savepath(), "/tmp/saved");
        EXPECT_EQ(spaceInterface.parent(), oracle.get());
        EXPECT_EQ(serverInterface.schemas(), QList<TAdmObjectSpacePtr>{oracleSchema});
    });
    EXPECT_EQ(log, "");
}

} // namespace
