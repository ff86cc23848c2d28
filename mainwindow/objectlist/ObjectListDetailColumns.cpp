/*
 * Keeps, for each detail-view key, a set of column descriptors and the ordered list of visible
 * identifiers, and moves both between memory and the settings. initialDetailColumns has to run
 * first, because loading, saving and the getters find a kind's own entry only in the hash it
 * fills. Loading then lays the stored widths over the descriptors and replaces the visible lists.
 * Saving writes the widths and launch flags back and leaves a stored "selectedfield" as it was;
 * storeSelectedFields writes that one. The getters return pointers into this state, so callers
 * change it in place.
 */
#include "mainwindow/objectlist/ObjectListDetailColumns.h"

#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "mainwindow/objectlist/ObjectListRules.h"
#include "model/ModelServices.h"
#include "platform/Localized.h"

#include <limits>

const QString identifierKey = QStringLiteral("Identifier");
const QString headerKey = QStringLiteral("Header");
const QString sortFunctionKey = QStringLiteral("SortFunction");
const QString preferredWidthKey = QStringLiteral("PreferredWidth");

namespace {

// The order in which the keys are loaded: the table key last, so that its launch state applies
// after every list is ready.
QStringList LoadOrder()
{
    // A copy of the shared static list, so moving the table key to the end leaves the page order
    // of preferenceKeys untouched.
    QStringList keys = ObjectListDetailColumns::preferenceKeys();
    keys.removeOne(QStringLiteral("korvanemain tabledetailview"));
    keys << QStringLiteral("korvanemain tabledetailview");
    return keys;
}

QStringList FirstOf(const QStringList &list, int count)
{
    // A negative count means no limit: with twelve identifiers, 8 gives the first eight, while -1
    // or 20 gives all twelve.
    return count < 0 || list.size() <= count ? list : list.mid(0, count);
}

// One text column of the pages, in page order: the kinds' rows hold the pages.
QStringList TextsOfPages(const char *OracleObjectKind::Columns::*column)
{
    QStringList list;
    // The pointer to member picks which text is read from each row. Every list built this way
    // follows the row order, so one index names the same page in all of them.
    for (const OracleObjectKind &kind : OracleObjectKindRows())
        list << QString::fromLatin1(kind.columns.*column);
    return list;
}

} // namespace

const QStringList &ObjectListDetailColumns::preferenceKeys()
{
    static const QStringList keys = TextsOfPages(&OracleObjectKind::Columns::preferenceKey);
    return keys;
}

const QStringList &ObjectListDetailColumns::pageTitleKeys()
{
    static const QStringList keys = TextsOfPages(&OracleObjectKind::Columns::titleKey);
    return keys;
}

const QList<int> &ObjectListDetailColumns::pageTypeIds()
{
    // Built in the same row order as preferenceKeys and pageTitleKeys; the three lists are
    // parallel and must stay so.
    static const QList<int> ids = [] {
        QList<int> list;
        for (const OracleObjectKind &kind : OracleObjectKindRows())
            list << kind.typeId;
        return list;
    }();
    return ids;
}

QString ObjectListDetailColumns::detailViewKeyOfType(int typeId)
{
    // Folding comes first so that group ids and functions reach the row of the kind that holds
    // their columns. A kind without a row gives an empty key.
    const int kind = ObjectListKindOf(typeId);
    const OracleObjectKind *row = OracleObjectKindRowOf(kind);
    return row ? QString::fromLatin1(row->columns.preferenceKey) : QString();
}

bool ObjectListDetailColumns::isCommonKey(const QString &key)
{
    static const QStringList common{"korvanemain querydetailview", "korvanemain batchdetailview",
                                    "korvanemain backupdetailview", "korvanemain modeldetailview"};
    return common.contains(key);
}

int ObjectListDetailColumns::defaultVisibleCount(const QString &key)
{
    for (const OracleObjectKind &kind : OracleObjectKindRows()) {
        if (key == QLatin1String(kind.columns.preferenceKey))
            return kind.columns.defaultCount;
    }
    // A key that no row holds also gives -1, which FirstOf takes as "show all columns".
    return -1;
}

int ObjectListDetailColumns::dialogDefaultCount(const QString &key)
{
    // The dialog stores these for the pages the user has not chosen yet: the lists' own, but the
    // routines' page eight where its list shows nine.
    if (key == QLatin1String("korvanemain proceduredetailview"))
        return 8;
    return defaultVisibleCount(key);
}

int ObjectListDetailColumns::defaultButtonCount(const QString &key)
{
    // The Default button: what the dialog stores, but fewer for the saved files' pages.
    static const QHash<QString, int> counts{
        {"korvanemain querydetailview", 4},
        {"korvanemain batchdetailview", 4},
        {"korvanemain modeldetailview", 4},
        {"korvanemain backupdetailview", 3},
    };
    // Keys outside the table fall through two steps: the routines' key gets 8 from
    // dialogDefaultCount, the others get their list's own count.
    return counts.value(key, dialogDefaultCount(key));
}

DetailColumnSet *ObjectListDetailColumns::detailColumnOfKey(const QString &key)
{
    // The result points into m_kinds. It stays usable because entries are inserted only in
    // initialDetailColumns, which fills the hash once; inserting later could move the entries.
    Kind *kind = kindOfKey(key);
    return kind ? &kind->set : nullptr;
}

void ObjectListDetailColumns::initialDetailColumns(
    const std::function<DetailColumnSet(int typeId)> &defaultDetailColumnForType)
{
    // A second call does nothing; otherwise it would throw away the widths and visible lists
    // loaded since the first.
    if (m_initialised)
        return;
    m_initialised = true;
    // The visible list starts empty here and is filled by LoadTableDetailViewSettings.
    for (const OracleObjectKind &kind : OracleObjectKindRows())
        m_kinds.insert(QString::fromLatin1(kind.columns.preferenceKey),
                       Kind{defaultDetailColumnForType(kind.typeId), {}});
    // One fallback entry shared by the kinds without their own, so a change made through a getter
    // for one of them shows in the others too.
    m_default.set = {QVariantMap{{identifierKey, QStringLiteral("name")},
                                 {headerKey, Localized(QStringLiteral("name"))},
                                 {sortFunctionKey, QStringLiteral("SortObjectInsensitivelyBy_name")},
                                 {preferredWidthKey, 200}}};
    m_default.selected = {QStringLiteral("name")};
}

ObjectListDetailColumns::Kind *ObjectListDetailColumns::kindOfKey(const QString &key)
{
    // A lookup with find, since operator[] would insert an empty entry for an unknown key.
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
    // Without an entry of its own, a kind gets the shared "name" column, unless the list rules
    // give it no columns; then the result is null.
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
    // No match gives the largest qsizetype, not -1: a comparison with set.size() detects it, a
    // test for a negative index does not.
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
    // Only a list that lacks "name" is changed: {"owner", "rows"} becomes {"name", "owner",
    // "rows"}.
    if (!target->contains(QStringLiteral("name")))
        target->prepend(QStringLiteral("name"));
}

QVariantMap StoredDetailView(const QString &key)
{
    const QVariantMap entry =
        (ObjectListDetailColumns::isCommonKey(key) ? GetCommonDetailViewsSettings()
                                                   : GetDetailViewsSettingsByServerType(kServerTypeOracle))
            .toMap();
    // Tested with contains, so an entry that is present but empty still wins over the older
    // location.
    if (entry.contains(key))
        return entry.value(key).toMap();
    // The older location.
    return GetUserDefaultValueByServerType(kServerTypeOracle, 1, key).toMap();
}

void StoreDetailView(const QString &key, const QVariantMap &entry)
{
    if (ObjectListDetailColumns::isCommonKey(key)) {
        // The whole dictionary is read, one key replaced and the whole written back, which keeps
        // the entries of the other keys.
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
            // Edits the descriptors in place; an identifier with no stored width keeps its present
            // one.
            for (QVariantMap &descriptor : kind->set) {
                const QString identifier = descriptor.value(identifierKey).toString();
                if (widths.contains(identifier))
                    descriptor.insert(preferredWidthKey, widths.value(identifier).toInt());
            }
        }
        // Presence decides, not content: a stored empty list shows just "name", while a key
        // without the entry gets the kind's default number of columns.
        if (stored.contains(QStringLiteral("selectedfield")))
            SetFieldsToShow(stored.value(QStringLiteral("selectedfield")).toStringList(), &kind->selected);
        else
            kind->selected = FirstOf(getIdentifierArray(kind->set), defaultVisibleCount(key));
        if (withWidths && key == QLatin1String("korvanemain tabledetailview")) {
            // The flags are only ever raised to true, so the caller must set them to false
            // beforehand. Either pointer may be null.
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
        // Starting from the stored entry keeps its "selectedfield", and an entry found only in the
        // older location is written to the current one.
        QVariantMap entry = StoredDetailView(key);
        if (key == QLatin1String("korvanemain tabledetailview")) {
            // The launch flags are stored as 1 or removed altogether; loading reads an absent flag
            // as 0.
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
        // A key with no entry in the hash would have its stored widths replaced by an empty map,
        // hence initialDetailColumns must have run before saving.
        if (const Kind *kind = kindOfKey(key)) {
            for (const QVariantMap &descriptor : kind->set)
                widths.insert(descriptor.value(identifierKey).toString(),
                              descriptor.value(preferredWidthKey));
        }
        entry.insert(QStringLiteral("fieldwidth"), widths);
        (isCommonKey(key) ? common : perType).insert(key, entry);
    }
    // Both dictionaries are replaced whole, holding just the keys of preferenceKeys, and the
    // settings are then synchronized once for both.
    SetCommonDetailViewsSettings(common);
    SetDetailViewsSettingsByServerType(kServerTypeOracle, perType);
    TellUnlessPreferencesWritten(SynchronizeSettings());
}

void ObjectListDetailColumns::storeSelectedFields(int typeId)
{
    const QString key = detailViewKeyOfType(typeId);
    const QStringList *selected = getSelectedFieldArray(typeId);
    // Kinds that have no key have no place in the settings, so their visible list is not stored.
    if (key.isEmpty() || !selected)
        return;
    QVariantMap entry = StoredDetailView(key);
    entry.insert(QStringLiteral("selectedfield"), *selected);
    StoreDetailView(key, entry);
    TellUnlessPreferencesWritten(SynchronizeSettings());
}
