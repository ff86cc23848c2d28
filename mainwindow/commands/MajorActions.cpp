#include "mainwindow/commands/MajorActions.h"

#include "Common/ObjectTypeId.h"
#include "mainwindow/commands/ActionTags.h"
#include "model/TAdmIndex.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSequence.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmTrigger.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmType_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"

#include <QHash>

namespace {

struct TagRow
{
    int tag;
    const char *action;
};

// Tags in hundreds by kind; within a kind 1 open or design, 2 new, 3 drop, 4 rename, 5 refresh.
const TagRow kTags[] = {
    {kTagOpenTable, "OpenTable:"},
    {kTagDesignTable, "DesignTable:"},
    {kTagNewTable, "NewTable:"},
    {kTagDeleteTable, "DeleteTable:"},
    {kTagImportTable, "ImportWizard:"},
    {kTagImportView, "ImportWizard:"},
    {kTagExportTable, "ExportWizard:"},
    {kTagExportView, "ExportWizard:"},
    {kTagExportQuery, "ExportWizard:"},
    {kTagExportMaterializedView, "ExportWizard:"},
    {kTagOpenView, "OpenView:"},
    {kTagDesignView, "DesignView:"},
    {kTagNewView, "NewView:"},
    {kTagDeleteView, "DeleteView:"},
    {kTagDesignStoredProc, "DesignStoredProc:"},
    {kTagNewStoredProc, "NewStoredProc:"},
    {kTagDeleteStoredProc, "DeleteStoredProc:"},
    {kTagExecuteStoredProc, "ExecuteStoredProc:"},
    {kTagDesignEvent, "DesignEvent:"},
    {kTagNewEvent, "NewEvent:"},
    {kTagDeleteEvent, "DeleteEvent:"},
    {kTagTablespaceProperties, "TablespaceProperties:"},
    {kTagNewTablespace, "NewTablespace:"},
    {kTagDropTablespace, "DropTablespace"},
    {kTagRenameTablespace, "RenameTablespace:"},
    {kTagRefreshTablespace, "RefreshTablespace:"},
    {kTagCastProperties, "CastProperties"},
    {kTagNewCast, "NewCast:"},
    {kTagDropCast, "DropCast"},
    {kTagRefreshCast, "RefreshCast:"},
    {kTagLanguageProperties, "LanguageProperties"},
    {kTagNewLanguage, "NewLanguage:"},
    {kTagDropLanguage, "DropLanguage"},
    {kTagRefreshLanguage, "RefreshLanguage:"},
    {kTagAggregateProperties, "AggregateProperties"},
    {kTagNewAggregate, "NewAggregate:"},
    {kTagDropAggregate, "DropAggregate"},
    {kTagRefreshAggregate, "RefreshAggregate:"},
    {kTagConversionProperties, "ConversionProperties"},
    {kTagNewConversion, "NewConversion:"},
    {kTagDropConversion, "DropConversion"},
    {kTagRefreshConversion, "RefreshConversion:"},
    {kTagDomainProperties, "DomainProperties"},
    {kTagNewDomain, "NewDomain:"},
    {kTagDropDomain, "DropDomain"},
    {kTagRefreshDomain, "RefreshDomain:"},
    {kTagRenameLanguage, "RenameExtraObject:"},
    {kTagRenameAggregate, "RenameExtraObject:"},
    {kTagRenameConversion, "RenameExtraObject:"},
    {kTagRenameTriggerFunction, "RenameExtraObject:"},
    {kTagRenameOperatorClass, "RenameExtraObject:"},
    {kTagDesignTriggerFunction, "DesignTriggerFunction:"},
    {kTagNewTriggerFunction, "NewTriggerFunction:"},
    {kTagDeleteTriggerFunction, "DeleteTriggerFunction:"},
    {kTagRefreshTriggerFunction, "RefreshTriggerFunction:"},
    {kTagOperatorProperties, "OperatorProperties"},
    {kTagNewOperator, "NewOperator:"},
    {kTagDropOperator, "DropOperator"},
    {kTagRefreshOperator, "RefreshOperator:"},
    {kTagOperatorClassProperties, "OperatorClassProperties"},
    {kTagNewOperatorClass, "NewOperatorClass:"},
    {kTagDropOperatorClass, "DropOperatorClass"},
    {kTagRefreshOperatorClass, "RefreshOperatorClass:"},
    {kTagSequenceProperties, "SequenceProperties"},
    {kTagNewSequence, "NewSequence:"},
    {kTagDropSequence, "DropSequence"},
    {kTagRefreshSequence, "RefreshSequence:"},
    {kTagTypeProperties, "TypeProperties"},
    {kTagNewType, "NewType:"},
    {kTagDropType, "DropType"},
    {kTagNewObjectType, "NewObjectType:"},
    {kTagNewCollectionType, "NewCollectionType:"},
    {kTagTypeBodyProperties, "TypeBodyProperties"},
    {kTagRefreshType, "RefreshType:"},
    {kTagRenameType, "RenameType:"},
    {kTagDesignSynonym, "DesignSynonym:"},
    {kTagNewSynonym, "NewSynonym:"},
    {kTagDropSynonym, "DropSynonym"},
    {kTagRefreshSynonym, "RefreshSynonym:"},
    {kTagDesignDatabaseLink, "DesignDatabaseLink:"},
    {kTagNewDatabaseLink, "NewDatabaseLink:"},
    {kTagDropDatabaseLink, "DropDatabaseLink"},
    {kTagNewPublicDatabaseLink, "NewPublicDatabaseLink:"},
    {kTagRefreshDatabaseLink, "RefreshDatabaseLink:"},
    {kTagRefreshPublicDatabaseLink, "RefreshPublicDatabaseLink:"},
    {kTagDesignPublicSynonym, "DesignPublicSynonym:"},
    {kTagNewPublicSynonym, "NewPublicSynonym:"},
    {kTagDropPublicSynonym, "DropPublicSynonym"},
    {kTagRefreshPublicSynonym, "RefreshPublicSynonym:"},
    {kTagDesignPackage, "DesignPackage:"},
    {kTagNewPackage, "NewPackage:"},
    {kTagDropPackage, "DropPackage"},
    {kTagExecutePackage, "ExecutePackage:"},
    {kTagDesignPackageBody, "DesignPackageBody:"},
    {kTagRefreshPackage, "RefreshPackage:"},
    {kTagNewTrigger, "NewTrigger:"},
    {kTagDropTrigger, "DropTrigger"},
    {kTagRenameTrigger, "RenameTrigger:"},
    {kTagRefreshTrigger, "RefreshTrigger:"},
    {kTagDesignIndex, "DesignIndex:"},
    {kTagNewIndex, "NewIndex:"},
    {kTagDropIndex, "DropIndex"},
    {kTagRefreshIndex, "RefreshIndex:"},
    {kTagOpenMaterializedView, "OpenMaterializedView:"},
    {kTagDesignMaterializedView, "DesignMaterializedView:"},
    {kTagNewMaterializedView, "NewMaterializedView:"},
    {kTagDropMaterializedView, "DropMaterializedView"},
    {kTagManualRefreshMaterializedView, "ManualRefreshMaterializedView"},
    {kTagRefreshMaterializedView, "RefreshMaterializedView:"},
    {kTagDesignMaterializedViewLog, "DesignMaterializedViewLog:"},
    {kTagOpenMaterializedViewLog, "OpenMaterializedViewLog:"},
    {kTagNewMaterializedViewLog, "NewMaterializedViewLog:"},
    {kTagDropMaterializedViewLog, "DropMaterializedViewLog"},
    {kTagRefreshMaterializedViewLog, "RefreshMaterializedViewLog:"},
    {kTagDesignDirectory, "DesignDirectory:"},
    {kTagNewDirectory, "NewDirectory:"},
    {kTagDropDirectory, "DropDirectory"},
    {kTagRefreshDirectory, "RefreshDirectory:"},
    {kTagDesignJava, "DesignJava:"},
    {kTagNewJava, "NewJava:"},
    {kTagDropJava, "DropJava"},
    {kTagRefreshJava, "RefreshJava:"},
    {kTagNewXMLSchema, "NewXMLSchema:"},
    {kTagDropXMLSchema, "DropXMLSchema"},
    {kTagOpenXMLSchema, "OpenXMLSchema:"},
    {kTagRefreshXMLSchema, "RefreshXMLSchema:"},
    {kTagFlashbackRecycleBinObject, "FlashbackRecycleBinObject:"},
    {kTagPurgeRecycleBinObject, "PurgeRecycleBinObject:"},
    {kTagRefreshRecycleBin, "RefreshRecycleBin:"},
    {kTagDesignServerUser, "DesignServerUser:"},
    {kTagNewServerUser, "NewServerUser:"},
    {kTagDeleteServerUser, "DeleteServerUser:"},
    {kTagRefreshServerUser, "RefreshServerUser:"},
    {kTagDesignServerRole, "DesignServerRole:"},
    {kTagNewServerRole, "NewServerRole:"},
    {kTagDeleteServerRole, "DeleteServerRole:"},
    {kTagRefreshServerRole, "RefreshServerRole:"},
    {kTagDesignDatabaseUser, "DesignDatabaseUser:"},
    {kTagNewDatabaseUser, "NewDatabaseUser:"},
    {kTagDeleteDatabaseUser, "DeleteDatabaseUser:"},
    {kTagRefreshDatabaseUser, "RefreshDatabaseUser:"},
    {kTagDesignDatabaseRole, "DesignDatabaseRole:"},
    {kTagNewDatabaseRole, "NewDatabaseRole:"},
    {kTagDeleteDatabaseRole, "DeleteDatabaseRole:"},
    {kTagRefreshDatabaseRole, "RefreshDatabaseRole:"},
    {kTagRefreshApplicationRole, "RefreshDatabaseRole:"},
    {kTagDesignApplicationRole, "DesignApplicationRole:"},
    {kTagNewApplicationRole, "NewApplicationRole:"},
    {kTagDeleteApplicationRole, "DeleteApplicationRole:"},
    {kTagDesignLinkedServer, "DesignLinkedServer:"},
    {kTagNewLinkedServer, "NewLinkedServer:"},
    {kTagDropLinkedServer, "DropLinkedServer"},
    {kTagRefreshLinkedServer, "RefreshLinkedServer:"},
    {kTagOpenQuery, "OpenQuery:"},
    {kTagDesignQuery, "DesignQuery:"},
    {kTagNewQuery, "NewQuery:"},
    {kTagDeleteQuery, "DeleteQuery:"},
    {kTagDesignPartitionFunc, "DesignPartitionFunc:"},
    {kTagNewPartitionFunc, "NewPartitionFunc:"},
    {kTagDropPartitionFunc, "DropPartitionFunc:"},
    {kTagRefreshPartitionFunc, "RefreshPartitionFunc:"},
    {kTagDesignPartitionScheme, "DesignPartitionScheme:"},
    {kTagNewPartitionScheme, "NewPartitionScheme:"},
    {kTagDropPartitionScheme, "DropPartitionScheme:"},
    {kTagRefreshPartitionScheme, "RefreshPartitionScheme:"},
    {kTagDesignAssembly, "DesignAssembly:"},
    {kTagNewAssembly, "NewAssembly:"},
    {kTagDropAssembly, "DropAssembly:"},
    {kTagRefreshAssembly, "RefreshAssembly:"},
    {kTagOpenBackupDevice, "OpenBackupDevice:"},
    {kTagForeignServerProperties, "ForeignServerProperties"},
    {kTagNewForeignServer, "NewForeignServer:"},
    {kTagInstallExtension, "InstallExtension"},
};

} // namespace

QString MajorActionOfTag(int tag, int selectedType)
{
    if (tag == kTagDesignTrigger) {
        // The trigger kind follows the listed type.
        switch (selectedType) {
        case kTypeIdServerTrigger:
            return QStringLiteral("DesignServerTrigger:");
        case kTypeIdDatabaseTrigger:
            return QStringLiteral("DesignDatabaseTrigger:");
        case kTypeIdTrigger:
            return QStringLiteral("DesignTrigger:");
        default:
            return QString();
        }
    }
    static const QHash<int, QString> byTag = [] {
        QHash<int, QString> map;
        for (const TagRow &row : kTags)
            map.insert(row.tag, QString::fromLatin1(row.action));
        return map;
    }();
    return byTag.value(tag);
}

QString MajorActionFallback(const QString &action)
{
    if (action == QLatin1String("SequenceProperties"))
        return QStringLiteral("NewSequence:");
    if (action == QLatin1String("DomainProperties"))
        return QStringLiteral("NewDomain:");
    return QString();
}

namespace {

template <typename T> bool is(const TAdmObject &object)
{
    return dynamic_cast<const T *>(&object) != nullptr;
}

// Export profiles by the type of what they export.
int exportProfileTag(int exportedType)
{
    switch (exportedType) {
    case 1:
        return kTagExportTable;
    case 4:
        return kTagExportView;
    case 8:
        return kTagExportQuery;
    case 56:
        return kTagExportMaterializedView;
    default:
        return 0;
    }
}

} // namespace

int DoubleClickTagOfObject(const TAdmObject &object)
{
    if (is<TAdmTable>(object))
        return kTagOpenTable;
    if (is<TAdmView>(object))
        return kTagOpenView;
    if (auto *routine = dynamic_cast<const TAdmStoredProc *>(&object))
        return routine->isStoredProc() ? 401 : 0;
    if (typeid(object) == typeid(TAdmQuery))
        return kTagOpenQuery;
    if (is<TAdmSequence>(object))
        return kTagSequenceProperties;
    if (is<TAdmType_oracle>(object))
        return kTagTypeProperties;
    if (is<TAdmTrigger>(object))
        return kTagDesignTrigger;
    if (is<TAdmIndex>(object))
        return kTagDesignIndex;
    if (is<TAdmTablespace>(object))
        return kTagTablespaceProperties;
    if (is<TAdmDatabaseLink>(object))
        return kTagDesignDatabaseLink;
    if (is<TAdmPackage>(object))
        return kTagDesignPackage;
    if (is<TAdmMaterializedView_oracle>(object))
        return kTagOpenMaterializedView;
    if (is<TAdmMaterializedViewLog>(object))
        return kTagDesignMaterializedViewLog;
    if (auto *java = dynamic_cast<const TAdmJava *>(&object))
        // Only a source has a text to design; a class or a resource opens nothing.
        return java->javaType() == QLatin1String("JAVA SOURCE") ? kTagDesignJava : 0;
    if (is<TAdmXMLSchema>(object))
        return kTagOpenXMLSchema;
    if (is<TAdmDirectory>(object))
        return kTagDesignDirectory;
    if (auto *user = dynamic_cast<const TAdmUser *>(&object))
        return user->isServer() ? kTagDesignServerUser : kTagDesignDatabaseUser;
    if (is<TAdmGroup>(object))
        return kTagDesignServerRole;
    if (auto *synonym = dynamic_cast<const TAdmSynonym *>(&object))
        return synonym->isPublic() ? 1721 : 1701;
    if (auto *profile = dynamic_cast<const TAdmProfile *>(&object)) {
        // Import profiles list under 2, 129, 131 and 153; export profiles under 3, 130, 132, 134.
        switch (profile->entityTypeId()) {
        case kTypeIdImportProfile:
        case kTypeIdViewImportProfile:
        case kTypeIdMaterializedViewImportProfile:
        case kTypeIdTableImportProfile:
            return kTagImportTable;
        case kTypeIdTableExportProfile:
            return exportProfileTag(1);
        case kTypeIdViewExportProfile:
            return exportProfileTag(4);
        case kTypeIdMaterializedViewExportProfile:
            return exportProfileTag(56);
        case kTypeIdQueryExportProfile:
            return exportProfileTag(8);
        default:
            return 0;
        }
    }
    return 0;
}
