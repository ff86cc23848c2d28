// The Data Transfer window's choice as a profile and its refusals, without a widget.
#include "transfer/DataTransferChoice.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

namespace {

// Gives a choice whose source is always schema DEMO on connection demo, so the two arguments alone
// decide whether source and target coincide; every field not set here keeps its default.
DataTransferChoice ToSchema(const QString &connection, const QString &schema)
{
    DataTransferChoice choice;
    choice.sourceConnection = "demo";
    choice.sourceSchema = "DEMO";
    choice.targetConnection = connection;
    choice.targetSchema = schema;
    return choice;
}

TEST(DataTransferChoice, RefusesWhatCannotRun)
{
    // The target is empty here too, yet the refusal expected below is the missing path: with
    // toFile set, an absent target schema is not what gets reported.
    DataTransferChoice toFile = ToSchema("", "");
    toFile.toFile = true;
    // The target is complete, so the cleared source schema is the one thing left to refuse.
    DataTransferChoice noSource = ToSchema("demo", "COPY");
    noSource.sourceSchema.clear();
    const struct
    {
        const char *name;
        DataTransferChoice choice;
        const char *refusalKey; // none: it runs
    } cases[] = {
        {"another schema of the same connection", ToSchema("demo", "COPY"), nullptr},
        {"the same schema of another connection", ToSchema("other", "DEMO"), nullptr},
        {"the same schema of the same connection", ToSchema("demo", "DEMO"), "datatransfersameschema"},
        {"no target schema", ToSchema("demo", ""), "datatransfernotarget"},
        {"no source schema", noSource, "datatransfernosource"},
        {"a file without a path", toFile, "datatransfernofile"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null key stands for an empty refusal text; it must not reach Localized.
        EXPECT_EQ(DataTransferRefusal(c.choice).toStdString(),
                  c.refusalKey ? Localized(c.refusalKey).toStdString() : std::string());
    }
}

TEST(DataTransferChoice, ProfileCarriesTargetListsAndOptions)
{
    DataTransferChoice choice = ToSchema("second", "COPY");
    // The leading false turns off "all" for tables, so the two names count.
    choice.objects[DataTransferChoice::Tables] = {false, {"DEPT", "EMP"}};
    // Only the names are set; the "all" flag keeps its default of true, so the profile must carry
    // an empty sequence list.
    choice.objects[DataTransferChoice::Sequences].chosen = {"IGNORED_WHILE_ALL"};
    choice.dropBeforeCreate = false;
    choice.ignoreLargeObjects = true;
    const TAdmDataTransferProfilePtr profile = DataTransferProfile(choice);
    EXPECT_TRUE(profile->isToServer());
    EXPECT_FALSE(profile->isToFile());
    EXPECT_EQ(profile->toServerConnectionName(), "second");
    EXPECT_EQ(profile->toServerDatabaseName(), "COPY");
    EXPECT_EQ(profile->sourceDatabaseName(), "DEMO");
    EXPECT_FALSE(profile->isSelectAllTables());
    // Stops the test on a wrong size, since at(1) below needs two entries.
    ASSERT_EQ(profile->sourceTables().size(), 2);
    EXPECT_EQ(profile->sourceTables().at(1).lastPathComponent(), "EMP");
    EXPECT_TRUE(profile->isSelectAllSequences());
    EXPECT_TRUE(profile->sourceSequences().isEmpty());
    EXPECT_TRUE(profile->isSelectAllViews() && profile->isSelectAllProcs() && profile->isSelectAllFuncs());
    EXPECT_FALSE(profile->isDropTableBeforeCreate());
    EXPECT_TRUE(profile->isIgnoreBLOB());
    EXPECT_TRUE(profile->isUseTransaction()) << "the default";

    // The server target stays filled in, so isToServer() being false shows that the file flag
    // decides.
    choice.toFile = true;
    choice.filePath = "/tmp/x.sql";
    const TAdmDataTransferProfilePtr file = DataTransferProfile(choice);
    EXPECT_TRUE(file->isToFile());
    EXPECT_FALSE(file->isToServer());
    EXPECT_EQ(file->toFilePath(), "/tmp/x.sql");
    EXPECT_EQ(file->toFileEncoding(), kStringEncodingUTF8);
}

} // namespace
