/*
 * Turns the tag of a menu item, toolbar item or double click into the name of the action to run. A
 * double-clicked object is first mapped to a tag by its C++ class and, for some classes, by one of
 * its properties. The tag is then looked up together with the listed type id, and a caller whose
 * action answers NO can ask for the one that follows it. The lookup reads a single hash, filled on
 * first use from the rows of the listed kinds and then from the table below, and left unchanged
 * afterwards. Tag 0 and an empty name are the answers for nothing to run.
 */
#include "mainwindow/commands/MajorActions.h"

#include "Common/ObjectTypeId.h"
#include "mainwindow/kinds/ActionTags.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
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

// One tag and the action it runs. Several tags may name the same action, as the import and export
// tags do, but a tag has one action in the lookup, so a second row with the same tag would replace
// the first.
struct TagRow
{
    int tag;
    // A Latin-1 literal, with the trailing colon where the action has one. The colon is part of
    // the name: "DropCast" and "NewCast:" are both spelled in full, and a name that differs by the
    // colon is another action.
    const char *action;
};

// Tags in hundreds by kind; within a kind 1 open or design, 2 new, 3 drop, 4 rename, 5 refresh. The
// listed kinds' Design, New, Drop and Refresh are read from their rows; these are their other commands
// and the other server types' kinds.
const TagRow kTags[] = {
    {kTagOpenTable, "OpenTable:"},
    {kTagImportTable, "ImportWizard:"},
    {kTagImportView, "ImportWizard:"},
    {kTagExportTable, "ExportWizard:"},
    {kTagExportView, "ExportWizard:"},
    {kTagExportQuery, "ExportWizard:"},
    {kTagExportMaterializedView, "ExportWizard:"},
    {kTagOpenView, "OpenView:"},
    {kTagExecuteStoredProc, "ExecuteStoredProc:"},
    {kTagDesignEvent, "DesignEvent:"},
    {kTagNewEvent, "NewEvent:"},
    {kTagDeleteEvent, "DeleteEvent:"},
    {kTagRenameTablespace, "RenameTablespace:"},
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
    {kTagNewObjectType, "NewObjectType:"},
    {kTagNewCollectionType, "NewCollectionType:"},
    {kTagTypeBodyProperties, "TypeBodyProperties"},
    {kTagRenameType, "RenameType:"},
    {kTagExecutePackage, "ExecutePackage:"},
    {kTagDesignPackageBody, "DesignPackageBody:"},
    {kTagRenameTrigger, "RenameTrigger:"},
    {kTagOpenMaterializedView, "OpenMaterializedView:"},
    {kTagManualRefreshMaterializedView, "ManualRefreshMaterializedView"},
    {kTagOpenMaterializedViewLog, "OpenMaterializedViewLog:"},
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

// Looks the tag up in a hash, except for the trigger design tag, whose action cannot be told from
// the tag alone. selectedType is read for that one tag and has no effect on the others.
QString MajorActionOfTag(int tag, int selectedType)
{
    // This test comes before the lookup, so an action that a kind's row gives for this tag is not
    // the one returned.
    if (tag == kTagDesignTrigger) {
        // The trigger kind follows the listed type.
        switch (selectedType) {
        case kTypeIdServerTrigger:
            return QStringLiteral("DesignServerTrigger:");
        case kTypeIdDatabaseTrigger:
            return QStringLiteral("DesignDatabaseTrigger:");
        case kTypeIdTrigger:
            return QStringLiteral("DesignTrigger:");
        // A listed type that is none of the three trigger types runs nothing, rather than falling
        // through to the hash.
        default:
            return QString();
        }
    }
    // Built once, on the first call that gets past the trigger case. Later calls only read it, so
    // a change to the rows after that is not seen here.
    static const QHash<int, QString> byTag = [] {
        QHash<int, QString> map;
        // A listed kind's Design, New, Drop and Refresh are in its row.
        const auto set = [&map](int tag, const char *action) {
            // A kind without a command has a zero tag or a null action there. Skipping those keeps
            // 0 from gaining a row's action, which matters because DoubleClickTagOfObject answers
            // 0 for an object that opens nothing.
            if (tag && action)
                map.insert(tag, QString::fromLatin1(action));
        };
        // The kinds' rows go in first. QHash::insert replaces the value of a key it already holds,
        // so where a tag is in both sources the action from kTags wins.
        for (const OracleObjectKind &kind : OracleObjectKindRows()) {
            set(kind.tags.edit, kind.selectors.edit);
            set(kind.tags.add, kind.selectors.add);
            set(kind.tags.remove, kind.selectors.remove);
            set(kind.tags.refresh, kind.selectors.refresh);
        }
        for (const TagRow &row : kTags)
            map.insert(row.tag, QString::fromLatin1(row.action));
        return map;
    }();
    // A tag that is not in the hash yields a default QString, which is the empty answer for a tag
    // that does nothing.
    return byTag.value(tag);
}

// Gives the action to try after one that answered NO. The chain is one step long:
// "SequenceProperties" leads to "NewSequence:", and asking again with "NewSequence:" gives an
// empty string.
QString MajorActionFallback(const QString &action)
{
    // The comparison is exact, so the name must arrive as the tables spell it, here without a
    // colon.
    if (action == QLatin1String("SequenceProperties"))
        return QStringLiteral("NewSequence:");
    if (action == QLatin1String("DomainProperties"))
        return QStringLiteral("NewDomain:");
    return QString();
}

namespace {

// True for T and for classes derived from it. The cast is made on a pointer because a failed
// pointer cast gives null, while a failed reference cast would throw.
template <typename T> bool is(const TAdmObject &object)
{
    return dynamic_cast<const T *>(&object) != nullptr;
}

} // namespace

// Tries the classes one after another and the first match decides. When adding a class that
// derives from one tested here, put its test before that of its base, or the base's tag is
// returned for it. The result is meant for MajorActionOfTag, which turns it into an action.
int DoubleClickTagOfObject(const TAdmObject &object)
{
    if (is<TAdmTable>(object))
        return kTagOpenTable;
    if (is<TAdmView>(object))
        return kTagOpenView;
    // Only a procedure opens its design. For a function the answer is 0 at once, and the tests
    // below are not reached.
    if (auto *routine = dynamic_cast<const TAdmStoredProc *>(&object))
        return routine->isStoredProc() ? kTagDesignStoredProc : 0;
    // An exact type test, unlike the others: an object of a class derived from TAdmQuery does not
    // match and goes on to the tests below.
    if (typeid(object) == typeid(TAdmQuery))
        return kTagOpenQuery;
    if (is<TAdmSequence>(object))
        return kTagSequenceProperties;
    if (is<TAdmType_oracle>(object))
        return kTagTypeProperties;
    // One tag serves the server, database and schema triggers. MajorActionOfTag separates them by
    // the listed type, so that type has to be passed along with this tag.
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
    // The same class stands for two kinds of user, and isServer() picks the tag and so the design
    // action.
    if (auto *user = dynamic_cast<const TAdmUser *>(&object))
        return user->isServer() ? kTagDesignServerUser : kTagDesignDatabaseUser;
    if (is<TAdmGroup>(object))
        return kTagDesignServerRole;
    if (auto *synonym = dynamic_cast<const TAdmSynonym *>(&object))
        return synonym->isPublic() ? kTagDesignPublicSynonym : kTagDesignSynonym;
    if (auto *profile = dynamic_cast<const TAdmProfile *>(&object)) {
        // Import profiles list under 2, 129, 131 and 153; export profiles under 3, 130, 132, 134.
        switch (profile->entityTypeId()) {
        // The four import kinds share one tag, as the import action does not differ between tables
        // and views in kTags.
        case kTypeIdImportProfile:
        case kTypeIdViewImportProfile:
        case kTypeIdMaterializedViewImportProfile:
        case kTypeIdTableImportProfile:
            return kTagImportTable;
        // Export profiles keep a tag for each kind, though these tags lead to the same action: a
        // view export profile gives kTagExportView, for which kTags names "ExportWizard:".
        case kTypeIdTableExportProfile:
            return kTagExportTable;
        case kTypeIdViewExportProfile:
            return kTagExportView;
        case kTypeIdMaterializedViewExportProfile:
            return kTagExportMaterializedView;
        case kTypeIdQueryExportProfile:
            return kTagExportQuery;
        default:
            return 0;
        }
    }
    // Reached by an object of a class not tested above, for which a double click has no action.
    return 0;
}
