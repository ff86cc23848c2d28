// The cloud client's shared functions and the records that name a synced container.

#include "cloud/QCXCenterShared.h"
#include "access/SQLConnection.h"
#include "cloud/QCXCenterSyncData.h"
#include "model/TAdmProject.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Text(const char *text)
{
    return text ? std::string(text) : std::string("(null)");
}

TEST(QCXCenterShared, SizesAreShownInTheirLargestUnitBelow1024UpToTB)
{
    const struct
    {
        uint64_t bytes;
        const char *text;
    } cases[] = {{0, "0 bytes"},
                 {512, "512 bytes"},
                 {1023, "1023 bytes"},
                 {1024, "1.00 KB"},
                 {1536, "1.50 KB"},
                 {1048575, "1024.00 KB"},
                 {1048576, "1.00 MB"},
                 {1099511627776ULL, "1.00 TB"},
                 {1125899906842624ULL, "1024.00 TB"}};
    for (const auto &c : cases)
        EXPECT_EQ(formatSize(c.bytes).toStdString(), c.text) << c.bytes;
}

TEST(QCXCenterShared, OnlySimplifiedChineseHasItsOwnLanguageNumber)
{
    const struct
    {
        const char *identifier;
        int number;
    } cases[] = {{"zh-Hans", 3}, {"zh_Hans_CN", 3}, {"zh-Hant", 0}, {"zh_Hant_TW", 0},
                 {"zh_CN", 0},   {"en_US", 0},      {"", 0},        {"de-Hans", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(getLanguageEnum(c.identifier), c.number) << c.identifier;
}

TEST(QCXCenterShared, TheSystemVersionAndBytesAreWrittenAsTheServiceReadsThem)
{
    const struct
    {
        const char *osRelease;
        const char *version;
    } cases[] = {{"NAME=\"Debian\"\nVERSION_ID=\"12\"\n", "12.0.0"},
                 {"VERSION_ID=22.04\nID=ubuntu\n", "22.4.0"},
                 {"VERSION_ID=\"3.18.4\"", "3.18.4"},
                 {"ID=arch\n", "0.0.0"}};
    for (const auto &c : cases)
        EXPECT_EQ(OSVersionFromOsRelease(c.osRelease).toStdString(), c.version) << c.osRelease;
    EXPECT_EQ(hexStringForData(QByteArray("\x00\x0f\xab\xff", 4)), "000FABFF");
    EXPECT_EQ(hexStringForData(QByteArray()), "");
    const QString address = getMacAddress();
    EXPECT_TRUE(address.count(':') == 5 || address.endsWith("failure")) << address.toStdString();
}

TEST(QCXCenterShared, ErrorNumbersReadAsTheProgramsTexts)
{
    EXPECT_EQ(QCXGetErrMessage(8), Localized("qcxhostcallbackmissing"));
    EXPECT_NE(QCXGetErrMessage(8), "qcxhostcallbackmissing") << "the table has its text";
    EXPECT_EQ(QCXGetErrMessage(-1000), Localized("qcxnosyncservice"));
    EXPECT_EQ(QCXGetErrMessage(987654), Localized("qcxerrunknown"));
}

// Each refusal of a project name is shown as a text of the program, never as its key.
TEST(QCXCenterShared, EveryRefusalOfAProjectNameHasItsText)
{
    const QString names[] = {" ", "a/b", "x|y", "a:b"};
    TAdmProjectPtr mine = TAdmProject::initWithAdmObject();
    mine->setName("Mine");
    mine->setQcxOwnerUserUUID("me");
    const QString taken = TAdmProject::checkNewProjectName("Mine", {mine}, "me");
    ASSERT_FALSE(taken.isEmpty());
    EXPECT_NE(Localized(taken), taken) << taken.toStdString();
    for (const QString &name : names) {
        for (const QString &key :
             {TAdmProject::checkNewProjectName(name, {}, "me"), TAdmProject::checkProjectRename(name)}) {
            ASSERT_FALSE(key.isEmpty()) << name.toStdString();
            EXPECT_NE(Localized(key), key) << key.toStdString();
        }
    }
}

TEST(QCXCenterShared, AFolderIsMadeWithItsParentsUnlessSomethingIsThere)
{
    QTemporaryDir dir;
    const QString deep = dir.path() + "/a/b/c";
    EXPECT_TRUE(createDirectoryAtPath(deep));
    EXPECT_TRUE(QDir(deep).exists());
    QFile file(dir.path() + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(createDirectoryAtPath(file.fileName())) << "a file is something";
    EXPECT_FALSE(createDirectoryAtPath(file.fileName() + "/below")) << "no folder under a file";
}

TEST(QCXCenterSyncData, LevelObjectsNameTheirConnectionDatabaseSchemaAndProject)
{
    TAdmServerPtr connection = TAdmServer::GetInstanceByServerType(3);
    connection->setName("ORCL");
    connection->setQcxUUIDTmp("C-1");
    connection->setQcxProjectUUIDTmp("P-1");
    connection->qcxCommitTmp();
    auto schema = TAdmSchema::GetInstanceByContext(connection->sqlConnection());
    schema->setName("SCOTT");
    schema->setServer(connection);
    TAdmProjectPtr project = TAdmProject::initWithAdmObject();
    project->setQcxProjectUUID("P-2");

    const struct
    {
        const char *name;
        const TAdmObject *object;
        std::string uuid;
        int64_t type;
        std::string server, catalog, schema, project;
    } cases[] = {
        {"project", project.get(), "(null)", 0, "(null)", "(null)", "(null)", "P-2"},
        {"connection", connection.get(), "C-1", 3, "ORCL", "(null)", "(null)", "P-1"},
        {"schema under its connection", schema.get(), "C-1", 3, "ORCL", "default", "SCOTT", "P-1"},
        {"nothing", nullptr, "(null)", 0, "(null)", "(null)", "(null)", "(null)"},
    };
    for (const auto &c : cases) {
        const auto data = QCXCenterSyncData::syncDataByLevelObject(c.object);
        EXPECT_EQ(Text(data->uuid()), c.uuid) << c.name;
        EXPECT_EQ(data->serverType(), c.type) << c.name;
        EXPECT_EQ(Text(data->serverName()), c.server) << c.name;
        EXPECT_EQ(Text(data->catalogName()), c.catalog) << c.name;
        EXPECT_EQ(Text(data->schemaName()), c.schema) << c.name;
        EXPECT_EQ(Text(data->projectUUID()), c.project) << c.name;
    }

    const auto query = QCXCenterQuerySyncData::querySyncDataByLevelObject(schema);
    EXPECT_EQ(query.holder, schema);
    EXPECT_EQ(query.schema, schema);
    EXPECT_EQ(query.server, connection);
    EXPECT_EQ(query.catalog, nullptr);

    const auto given = QCXCenterSyncData::syncDataWithUUID(QString(), 5, "", QString(), "s", QString());
    EXPECT_EQ(given->uuid(), nullptr) << "no text is no text";
    ASSERT_NE(given->serverName(), nullptr) << "an empty text is a text";
    EXPECT_STREQ(given->serverName(), "");
    EXPECT_EQ(given->catalogName(), nullptr);
    EXPECT_STREQ(given->schemaName(), "s");
}

} // namespace
