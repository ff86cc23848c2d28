/*
 * Turns a DataTransferChoice into either a refusal text or the profile of one run. One table,
 * indexed by object kind, holds the dictionary's type name and the two profile setters of each
 * kind, so the lookup and the profile loop share the same order. The refusal is meant to be asked
 * first: building the profile checks nothing and takes empty names as they are.
 */
#include "transfer/DataTransferChoice.h"

#include "platform/Localized.h"

namespace {
using P = TAdmDataTransferProfile;

// Per kind: the dictionary type, the profile's all flag and its list.
struct KindSettings
{
    const char *objectType;
    void (*setAll)(P &, bool);
    void (*setList)(P &, const QList<NonFlattenPath> &);
};

using Paths = QList<NonFlattenPath>;
// Indexed by DataTransferChoice::Kind, so the rows must stay in the enum's order. The lambdas
// capture nothing, which lets them convert to the plain function pointers of the struct.
const KindSettings kKinds[DataTransferChoice::KindCount] = {
    {"TABLE", [](P &p, bool all) { p.setSelectAllTables(all); },
     [](P &p, const Paths &l) { p.setSourceTables(l); }},
    {"VIEW", [](P &p, bool all) { p.setSelectAllViews(all); },
     [](P &p, const Paths &l) { p.setSourceViews(l); }},
    {"PROCEDURE", [](P &p, bool all) { p.setSelectAllProcs(all); },
     [](P &p, const Paths &l) { p.setSourceProcs(l); }},
    {"FUNCTION", [](P &p, bool all) { p.setSelectAllFuncs(all); },
     [](P &p, const Paths &l) { p.setSourceFuncs(l); }},
    {"SEQUENCE", [](P &p, bool all) { p.setSelectAllSequences(all); },
     [](P &p, const Paths &l) { p.setSourceSequences(l); }},
};
} // namespace

// The kind indexes the table unchecked: KindCount itself is already one past the end.
const char *DataTransferObjectType(DataTransferChoice::Kind kind)
{
    return kKinds[kind].objectType;
}

// The first failing check decides the text, so the source is complained about before the target.
// Schema names are compared with case: "HR" and "hr" on one connection count as two schemas.
QString DataTransferRefusal(const DataTransferChoice &choice)
{
    if (choice.sourceConnection.isEmpty() || choice.sourceSchema.isEmpty())
        return Localized(QStringLiteral("datatransfernosource"));
    // A file run returns here, so target fields still filled in the window cannot refuse it.
    if (choice.toFile)
        return choice.filePath.isEmpty() ? Localized(QStringLiteral("datatransfernofile")) : QString();
    if (choice.targetConnection.isEmpty() || choice.targetSchema.isEmpty())
        return Localized(QStringLiteral("datatransfernotarget"));
    // Dropping before creating would drop the very tables being read.
    if (choice.targetConnection == choice.sourceConnection &&
        choice.targetSchema.compare(choice.sourceSchema, Qt::CaseSensitive) == 0)
        return Localized(QStringLiteral("datatransfersameschema"));
    return QString();
}

TAdmDataTransferProfilePtr DataTransferProfile(const DataTransferChoice &choice)
{
    TAdmDataTransferProfilePtr profile = TAdmDataTransferProfile::GetInstanceByDataTransferType(2);
    profile->setSourceConnectionName(choice.sourceConnection);
    profile->setSourceDatabaseName(choice.sourceSchema);
    for (int kind = 0; kind < DataTransferChoice::KindCount; ++kind) {
        const DataTransferChoice::Objects &objects = choice.objects[size_t(kind)];
        kKinds[kind].setAll(*profile, objects.all);
        QList<NonFlattenPath> paths;
        // With the all flag set the names in chosen are ignored and the list stays empty.
        // Otherwise EMP chosen in schema HR becomes the two-part path HR, EMP.
        if (!objects.all) {
            for (const QString &name : objects.chosen)
                paths.append(NonFlattenPath(QStringList{choice.sourceSchema, name}));
        }
        kKinds[kind].setList(*profile, paths);
    }
    // Only the chosen destination is written to the profile; the other one's fields stay as the
    // new instance has them.
    if (choice.toFile) {
        profile->setToFile(true);
        profile->setToFilePath(choice.filePath);
        profile->setToFileEncoding(choice.fileEncoding);
    } else {
        profile->setToServer(true);
        profile->setToServerConnectionName(choice.targetConnection);
        profile->setToServerDatabaseName(choice.targetSchema);
    }
    profile->setContinueOnError(choice.continueOnError);
    profile->setDropTableBeforeCreate(choice.dropBeforeCreate);
    profile->setLockTables(choice.lockTables);
    profile->setIncludeSchemaNameInStatements(choice.includeSchemaName);
    profile->setCreateTable(choice.createTables);
    profile->setCreateRecord(choice.createRecords);
    profile->setCreateIndexes(choice.createIndexes);
    profile->setCreateTriggers(choice.createTriggers);
    profile->setIncludeForeignKeys(choice.includeForeignKeys);
    profile->setIncludeUniques(choice.includeUniques);
    profile->setIncludeChecks(choice.includeChecks);
    profile->setUseCompleteInsert(choice.completeInsert);
    profile->setIgnoreBLOB(choice.ignoreLargeObjects);
    profile->setUseTransaction(choice.useTransaction);
    return profile;
}
