#include "mainwindow/objectlist/ObjectListDetailColumns.h"

#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "mainwindow/objectlist/ObjectListRules.h"

#include <limits>

const QString identifierKey = QStringLiteral("Identifier");
const QString headerKey = QStringLiteral("Header");
const QString sortFunctionKey = QStringLiteral("SortFunction");
const QString preferredWidthKey = QStringLiteral("PreferredWidth");

namespace {

struct KeyRow
{
    int typeId;
    const char *titleKey;
    const char *key;
    int defaultCount; // -1: all
};

// Page order of the Customize Columns dialog.
const QList<KeyRow> &KeyRows()
{
    static const QList<KeyRow> rows{
        {1, "table", "korvanemain tabledetailview", 8},
        {4, "view", "korvanemain viewdetailview", 4},
        {5, "function", "korvanemain proceduredetailview", 9},
        {8, "query", "korvanemain querydetailview", -1},
        {64, "directory", "korvanemain directorydetailview", -1},
        {50, "publicdatabaselink", "korvanemain publicdatabaselinkdetailview", -1},
        {49, "publicsynonym", "korvanemain publicsynonymdetailview", -1},
        {19, "tablespace", "korvanemain tablespacedetailview", 8},
        {48, "databaselink", "korvanemain databaselinkdetailview", -1},
        {55, "index", "korvanemain indexdetailview", 8},
        {70, "java", "korvanemain javadetailview", 3},
        {56, "materializedview", "korvanemain materializedviewdetailview", 8},
        {57, "materializedviewlog", "korvanemain materializedviewlogdetailview", 8},
        {51, "package", "korvanemain packagedetailview", -1},
        {22, "sequence", "korvanemain sequencedetailview", -1},
        {41, "synonym", "korvanemain synonymdetailview", -1},
        {53, "trigger", "korvanemain triggerdetailview", 7},
        {23, "type", "korvanemain typedetailview", 8},
        {72, "xmlschema", "korvanemain xmlschemadetailview", -1},
        {73, "recyclebin", "korvanemain recyclebindetailview", 8},
        {113, "user", "korvanemain serveruserdetailview", -1},
        {114, "role", "korvanemain serverroledetailview", -1},
    };
    return rows;
}

// The order in which the keys are loaded: the table key last, so that its launch state applies
// after every list is ready.
QStringList LoadOrder()
{
    QStringList keys = ObjectListDetailColumns::preferenceKeys();
    keys.removeOne(QStringLiteral("korvanemain tabledetailview"));
    keys << QStringLiteral("korvanemain tabledetailview");
    return keys;
}

QStringList FirstOf(const QStringList &list, int count)
{
    return count < 0 || list.size() <= count ? list : list.mid(0, count);
}

// One text column of the pages, in page order.
QStringList TextsOfPages(const char *KeyRow::*column)
{
    QStringList list;
    for (const KeyRow &row : KeyRows())
        list << QString::fromLatin1(row.*column);
    return list;
}

} // namespace

const QStringList &ObjectListDetailColumns::preferenceKeys()
{
    static const QStringList keys = TextsOfPages(&KeyRow::key);
    return keys;
}

const QStringList &ObjectListDetailColumns::pageTitleKeys()
{
    static const QStringList keys = TextsOfPages(&KeyRow::titleKey);
    return keys;
}

const QList<int> &ObjectListDetailColumns::pageTypeIds()
{
    static const QList<int> ids = [] {
        QList<int> list;
        for (const KeyRow &row : KeyRows())
            list << row.typeId;
        return list;
    }();
    return ids;
}

QString ObjectListDetailColumns::detailViewKeyOfType(int typeId)
{
    const int kind = ObjectListKindOf(typeId);
    for (const KeyRow &row : KeyRows()) {
        if (row.typeId == kind)
            return QString::fromLatin1(row.key);
    }
    return QString();
}

bool ObjectListDetailColumns::isCommonKey(const QString &key)
{
    static const QStringList common{"korvanemain querydetailview", "korvanemain batchdetailview",
                                    "korvanemain backupdetailview", "korvanemain modeldetailview"};
    return common.contains(key);
}

int ObjectListDetailColumns::defaultVisibleCount(const QString &key)
{
    for (const KeyRow &row : KeyRows()) {
        if (key == QLatin1String(row.key))
            return row.defaultCount;
    }
    return -1;
}

int ObjectListDetailColumns::dialogDefaultCount(const QString &key)
{
    // The pages' Default button chooses what their lists show before the user chose.
    for (const KeyRow &row : KeyRows()) {
        if (key == QLatin1String(row.key))
            return row.defaultCount;
    }
    static const QHash<QString, int> counts{
        {"korvanemain batchdetailview", 4},
        {"korvanemain modeldetailview", 4},
        {"korvanemain backupdetailview", 3},
    };
    return counts.value(key, -1);
}

DetailColumnSet *ObjectListDetailColumns::detailColumnOfKey(const QString &key)
{
    Kind *kind = kindOfKey(key);
    return kind ? &kind->set : nullptr;
}

void ObjectListDetailColumns::initialDetailColumns(
    const std::function<DetailColumnSet(int typeId)> &defaultDetailColumnForType)
{
    if (m_initialised)
        return;
    m_initialised = true;
    for (const KeyRow &row : KeyRows())
        m_kinds.insert(QString::fromLatin1(row.key), Kind{defaultDetailColumnForType(row.typeId), {}});
    m_default.set = {QVariantMap{{identifierKey, QStringLiteral("name")},
                                 {headerKey, QStringLiteral("name")},
                                 {sortFunctionKey, QStringLiteral("SortObjectInsensitivelyBy_name")},
                                 {preferredWidthKey, 200}}};
    m_default.selected = {QStringLiteral("name")};
}

ObjectListDetailColumns::Kind *ObjectListDetailColumns::kindOfKey(const QString &key)
{
    const auto it = m_kinds.find(key);
    return it != m_kinds.end() ? &*it : nullptr;
}

ObjectListDetailColumns::Kind *ObjectListDetailColumns::kindOfType(int typeId)
{
    if (Kind *kind = kindOfKey(detailViewKeyOfType(typeId))) {
        // Types have their own columns only once the resources give a set.
        if (ObjectListKindOf(typeId) == 23 && kind->set.isEmpty())
            return &m_default;
        return kind;
    }
    return ObjectListColumnsOfKind(typeId).isEmpty() ? nullptr : &m_default;
}

DetailColumnSet *ObjectListDetailColumns::getSelectedDetailColumn(int typeId)
{
    Kind *kind = kindOfType(typeId);
    return kind ? &kind->set : nullptr;
}

QStringList *ObjectListDetailColumns::getSelectedFieldArray(int typeId)
{
    Kind *kind = kindOfType(typeId);
    return kind ? &kind->selected : nullptr;
}

qsizetype ObjectListDetailColumns::indexOfColumn(const DetailColumnSet &set, const QString &identifier)
{
    for (qsizetype i = 0; i < set.size(); ++i) {
        if (set.at(i).value(identifierKey).toString() == identifier)
            return i;
    }
    return std::numeric_limits<qsizetype>::max();
}

QStringList ObjectListDetailColumns::getIdentifierArray(const DetailColumnSet &set)
{
    QStringList identifiers;
    for (const QVariantMap &descriptor : set)
        identifiers << descriptor.value(identifierKey).toString();
    return identifiers;
}

void ObjectListDetailColumns::SetFieldsToShow(const QStringList &list, QStringList *target)
{
    *target = list;
    if (!target->contains(QStringLiteral("name")))
        target->prepend(QStringLiteral("name"));
}

QVariantMap StoredDetailView(const QString &key)
{
    const QVariantMap entry =
        (ObjectListDetailColumns::isCommonKey(key) ? GetCommonDetailViewsSettings()
                                                   : GetDetailViewsSettingsByServerType(kServerTypeOracle))
            .toMap();
    if (entry.contains(key))
        return entry.value(key).toMap();
    // The older location.
    return GetUserDefaultValueByServerType(kServerTypeOracle, 1, key).toMap();
}

void StoreDetailView(const QString &key, const QVariantMap &entry)
{
    if (ObjectListDetailColumns::isCommonKey(key)) {
        QVariantMap common = GetCommonDetailViewsSettings().toMap();
        common.insert(key, entry);
        SetCommonDetailViewsSettings(common);
    } else {
        QVariantMap perType = GetDetailViewsSettingsByServerType(kServerTypeOracle).toMap();
        perType.insert(key, entry);
        SetDetailViewsSettingsByServerType(kServerTypeOracle, perType);
    }
}

void ObjectListDetailColumns::LoadTableDetailViewSettings(bool withWidths, bool *detailAtLaunch,
                                                          bool *diagramAtLaunch)
{
    for (const QString &key : LoadOrder()) {
        Kind *kind = kindOfKey(key);
        if (!kind)
            continue;
        const QVariantMap stored = StoredDetailView(key);
        if (withWidths) {
            const QVariantMap widths = stored.value(QStringLiteral("fieldwidth")).toMap();
            for (QVariantMap &descriptor : kind->set) {
                const QString identifier = descriptor.value(identifierKey).toString();
                if (widths.contains(identifier))
                    descriptor.insert(preferredWidthKey, widths.value(identifier).toInt());
            }
        }
        if (stored.contains(QStringLiteral("selectedfield")))
            SetFieldsToShow(stored.value(QStringLiteral("selectedfield")).toStringList(), &kind->selected);
        else
            kind->selected = FirstOf(getIdentifierArray(kind->set), defaultVisibleCount(key));
        if (withWidths && key == QLatin1String("korvanemain tabledetailview")) {
            if (stored.value(QStringLiteral("diagramatlaunch")).toInt() != 0 && diagramAtLaunch)
                *diagramAtLaunch = true;
            if (stored.value(QStringLiteral("visibleatlaunch")).toInt() != 0 && detailAtLaunch)
                *detailAtLaunch = true;
        }
    }
}

void ObjectListDetailColumns::SaveTableDetailView(bool detail, bool diagram)
{
    QVariantMap common, perType;
    for (const QString &key : preferenceKeys()) {
        QVariantMap entry = StoredDetailView(key);
        if (key == QLatin1String("korvanemain tabledetailview")) {
            if (detail)
                entry.insert(QStringLiteral("visibleatlaunch"), 1);
            else
                entry.remove(QStringLiteral("visibleatlaunch"));
            if (diagram)
                entry.insert(QStringLiteral("diagramatlaunch"), 1);
            else
                entry.remove(QStringLiteral("diagramatlaunch"));
        }
        QVariantMap widths;
        if (const Kind *kind = kindOfKey(key)) {
            for (const QVariantMap &descriptor : kind->set)
                widths.insert(descriptor.value(identifierKey).toString(),
                              descriptor.value(preferredWidthKey));
        }
        entry.insert(QStringLiteral("fieldwidth"), widths);
        (isCommonKey(key) ? common : perType).insert(key, entry);
    }
    SetCommonDetailViewsSettings(common);
    SetDetailViewsSettingsByServerType(kServerTypeOracle, perType);
    SynchronizeSettings();
}

void ObjectListDetailColumns::storeSelectedFields(int typeId)
{
    const QString key = detailViewKeyOfType(typeId);
    const QStringList *selected = getSelectedFieldArray(typeId);
    if (key.isEmpty() || !selected)
        return;
    QVariantMap entry = StoredDetailView(key);
    entry.insert(QStringLiteral("selectedfield"), *selected);
    StoreDetailView(key, entry);
    SynchronizeSettings();
}
