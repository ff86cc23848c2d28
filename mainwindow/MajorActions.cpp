#include "mainwindow/MajorActions.h"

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
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmType_oracle.h"

#include <QHash>

namespace {

struct TagRow
{
    int tag;
    const char *action;
};

// Tags in hundreds by kind; within a kind 1 open or design, 2 new, 3 drop, 4 rename, 5 refresh.
const TagRow kTags[] = {
    {201, "OpenTable:"},
    {203, "DesignTable:"},
    {204, "NewTable:"},
    {205, "DeleteTable:"},
    {211, "ImportWizard:"},
    {306, "ImportWizard:"},
    {212, "ExportWizard:"},
    {307, "ExportWizard:"},
    {2209, "ExportWizard:"},
    {176103, "ExportWizard:"},
    {301, "OpenView:"},
    {302, "DesignView:"},
    {303, "NewView:"},
    {304, "DeleteView:"},
    {401, "DesignStoredProc:"},
    {402, "NewStoredProc:"},
    {403, "DeleteStoredProc:"},
    {407, "ExecuteStoredProc:"},
    {501, "DesignEvent:"},
    {502, "NewEvent:"},
    {503, "DeleteEvent:"},
    {601, "TablespaceProperties:"},
    {602, "NewTablespace:"},
    {603, "DropTablespace"},
    {604, "RenameTablespace:"},
    {605, "RefreshTablespace:"},
    {701, "CastProperties"},
    {702, "NewCast:"},
    {703, "DropCast"},
    {705, "RefreshCast:"},
    {801, "LanguageProperties"},
    {802, "NewLanguage:"},
    {803, "DropLanguage"},
    {805, "RefreshLanguage:"},
    {901, "AggregateProperties"},
    {902, "NewAggregate:"},
    {903, "DropAggregate"},
    {905, "RefreshAggregate:"},
    {1001, "ConversionProperties"},
    {1002, "NewConversion:"},
    {1003, "DropConversion"},
    {1005, "RefreshConversion:"},
    {1101, "DomainProperties"},
    {1102, "NewDomain:"},
    {1103, "DropDomain"},
    {1105, "RefreshDomain:"},
    {804, "RenameExtraObject:"},
    {904, "RenameExtraObject:"},
    {1004, "RenameExtraObject:"},
    {1204, "RenameExtraObject:"},
    {1404, "RenameExtraObject:"},
    {1201, "DesignTriggerFunction:"},
    {1202, "NewTriggerFunction:"},
    {1203, "DeleteTriggerFunction:"},
    {1205, "RefreshTriggerFunction:"},
    {1301, "OperatorProperties"},
    {1302, "NewOperator:"},
    {1303, "DropOperator"},
    {1305, "RefreshOperator:"},
    {1401, "OperatorClassProperties"},
    {1402, "NewOperatorClass:"},
    {1403, "DropOperatorClass"},
    {1405, "RefreshOperatorClass:"},
    {1501, "SequenceProperties"},
    {1502, "NewSequence:"},
    {1503, "DropSequence"},
    {1505, "RefreshSequence:"},
    {1601, "TypeProperties"},
    {1602, "NewType:"},
    {1603, "DropType"},
    {1606, "NewObjectType:"},
    {1607, "NewCollectionType:"},
    {1608, "TypeBodyProperties"},
    {1605, "RefreshType:"},
    {1604, "RenameType:"},
    {1701, "DesignSynonym:"},
    {1702, "NewSynonym:"},
    {1703, "DropSynonym"},
    {1705, "RefreshSynonym:"},
    {1711, "DesignDatabaseLink:"},
    {1712, "NewDatabaseLink:"},
    {1713, "DropDatabaseLink"},
    {1716, "NewPublicDatabaseLink:"},
    {1714, "RefreshDatabaseLink:"},
    {1718, "RefreshPublicDatabaseLink:"},
    {1721, "DesignPublicSynonym:"},
    {1722, "NewPublicSynonym:"},
    {1723, "DropPublicSynonym"},
    {1725, "RefreshPublicSynonym:"},
    {1731, "DesignPackage:"},
    {1732, "NewPackage:"},
    {1733, "DropPackage"},
    {1735, "ExecutePackage:"},
    {1737, "DesignPackageBody:"},
    {1734, "RefreshPackage:"},
    {1742, "NewTrigger:"},
    {1743, "DropTrigger"},
    {1747, "RenameTrigger:"},
    {1748, "RefreshTrigger:"},
    {1750, "DesignIndex:"},
    {1751, "NewIndex:"},
    {1752, "DropIndex"},
    {1754, "RefreshIndex:"},
    {1761, "OpenMaterializedView:"},
    {1762, "DesignMaterializedView:"},
    {1763, "NewMaterializedView:"},
    {1764, "DropMaterializedView"},
    {176102, "ManualRefreshMaterializedView"},
    {1765, "RefreshMaterializedView:"},
    {1771, "DesignMaterializedViewLog:"},
    {1772, "OpenMaterializedViewLog:"},
    {1773, "NewMaterializedViewLog:"},
    {1774, "DropMaterializedViewLog"},
    {1775, "RefreshMaterializedViewLog:"},
    {1781, "DesignDirectory:"},
    {1782, "NewDirectory:"},
    {1783, "DropDirectory"},
    {1784, "RefreshDirectory:"},
    {1785, "DesignJava:"},
    {1786, "NewJava:"},
    {1787, "DropJava"},
    {1788, "RefreshJava:"},
    {1800, "NewXMLSchema:"},
    {1801, "DropXMLSchema"},
    {1805, "OpenXMLSchema:"},
    {1803, "RefreshXMLSchema:"},
    {1810, "FlashbackRecycleBinObject:"},
    {1811, "PurgeRecycleBinObject:"},
    {1812, "RefreshRecycleBin:"},
    {1820, "DesignServerUser:"},
    {1821, "NewServerUser:"},
    {1822, "DeleteServerUser:"},
    {1823, "RefreshServerUser:"},
    {1830, "DesignServerRole:"},
    {1831, "NewServerRole:"},
    {1832, "DeleteServerRole:"},
    {1833, "RefreshServerRole:"},
    {1840, "DesignDatabaseUser:"},
    {1841, "NewDatabaseUser:"},
    {1842, "DeleteDatabaseUser:"},
    {1843, "RefreshDatabaseUser:"},
    {1850, "DesignDatabaseRole:"},
    {1851, "NewDatabaseRole:"},
    {1852, "DeleteDatabaseRole:"},
    {1853, "RefreshDatabaseRole:"},
    {1863, "RefreshDatabaseRole:"},
    {1860, "DesignApplicationRole:"},
    {1861, "NewApplicationRole:"},
    {1862, "DeleteApplicationRole:"},
    {1870, "DesignLinkedServer:"},
    {1871, "NewLinkedServer:"},
    {1872, "DropLinkedServer"},
    {1874, "RefreshLinkedServer:"},
    {2201, "OpenQuery:"},
    {2202, "DesignQuery:"},
    {2203, "NewQuery:"},
    {2204, "DeleteQuery:"},
    {2210, "DesignPartitionFunc:"},
    {2211, "NewPartitionFunc:"},
    {2212, "DropPartitionFunc:"},
    {2213, "RefreshPartitionFunc:"},
    {2214, "DesignPartitionScheme:"},
    {2215, "NewPartitionScheme:"},
    {2216, "DropPartitionScheme:"},
    {2217, "RefreshPartitionScheme:"},
    {2218, "DesignAssembly:"},
    {2219, "NewAssembly:"},
    {2220, "DropAssembly:"},
    {2221, "RefreshAssembly:"},
    {2704, "OpenBackupDevice:"},
    {2901, "ForeignServerProperties"},
    {2902, "NewForeignServer:"},
    {2906, "InstallExtension"},
};

} // namespace

QString MajorActionOfTag(int tag, int selectedType)
{
    if (tag == 1741) {
        // The trigger kind follows the listed type.
        switch (selectedType) {
        case 125:
            return QStringLiteral("DesignServerTrigger:");
        case 124:
            return QStringLiteral("DesignDatabaseTrigger:");
        case 53:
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
        return 212;
    case 4:
        return 307;
    case 8:
        return 2209;
    case 56:
        return 176103;
    default:
        return 0;
    }
}

} // namespace

int DoubleClickTagOfObject(const TAdmObject &object)
{
    if (is<TAdmTable>(object))
        return 201;
    if (is<TAdmView>(object))
        return 301;
    if (auto *routine = dynamic_cast<const TAdmStoredProc *>(&object))
        return routine->isStoredProc() ? 401 : 0;
    if (typeid(object) == typeid(TAdmQuery))
        return 2201;
    if (is<TAdmSequence>(object))
        return 1501;
    if (is<TAdmType_oracle>(object))
        return 1601;
    if (is<TAdmTrigger>(object))
        return 1741;
    if (is<TAdmIndex>(object))
        return 1750;
    if (is<TAdmDatabaseLink>(object))
        return 1711;
    if (is<TAdmPackage>(object))
        return 1731;
    if (is<TAdmMaterializedView_oracle>(object))
        return 1761;
    if (is<TAdmMaterializedViewLog>(object))
        return 1771;
    if (auto *synonym = dynamic_cast<const TAdmSynonym *>(&object))
        return synonym->isPublic() ? 1721 : 1701;
    if (auto *profile = dynamic_cast<const TAdmProfile *>(&object)) {
        // Import profiles list under 2, 129, 131 and 153; export profiles under 3, 130, 132, 134.
        switch (profile->entityTypeId()) {
        case 2:
        case 129:
        case 131:
        case 153:
            return 211;
        case 3:
            return exportProfileTag(1);
        case 130:
            return exportProfileTag(4);
        case 132:
            return exportProfileTag(56);
        case 134:
            return exportProfileTag(8);
        default:
            return 0;
        }
    }
    return 0;
}
