/*
 * Turns foreign-key settings into the values and the SQL that a value picker works with, and back
 * again. Settings are a map of string lists; PickerKeyFromSettings parses them into a PickerKey,
 * from which the title, the fields to search and the stored form are taken. Native and foreign
 * columns belong together by position, so neither list of a key may be reordered on its own. No
 * state is kept between calls.
 */
#include "grid/ForeignKeyPicker.h"

#include "Common/ServerType.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/format/FormatContext.h"
#include "model/format/FormatIdent.h"
#include "platform/SystemLog.h"

#include <algorithm>

namespace {

// A missing key yields an empty list, so a caller that must tell missing from empty checks
// contains() first.
QStringList stringsOf(const QVariantMap &settings, const char *key)
{
    return settings.value(QLatin1String(key)).toStringList();
}

QList<NonFlattenPath> pathsOf(const QStringList &strings)
{
    QList<NonFlattenPath> paths;
    ComputePathsFromStrings(paths, strings, false);
    return paths;
}

QStringList stringsOfPaths(const QList<NonFlattenPath> &paths)
{
    QStringList strings;
    ComputeStringsFromPaths(strings, paths, false);
    return strings;
}

// Works on a copy, so the column path stays whole: HR.DEPARTMENTS.DEPARTMENT_ID gives
// HR.DEPARTMENTS.
NonFlattenPath tableOf(const NonFlattenPath &column)
{
    NonFlattenPath table = column;
    table.deleteLastPathComponent();
    return table;
}

} // namespace

bool IsValidKeySettings(const QVariantMap &settings)
{
    if (!settings.contains(QStringLiteral("native_fields")) ||
        !settings.contains(QStringLiteral("foreign_fields")))
        return false;
    const QStringList foreign = stringsOf(settings, "foreign_fields");
    // With the foreign list not empty and the sizes equal, the native list cannot be empty either.
    return !foreign.isEmpty() && foreign.size() == stringsOf(settings, "native_fields").size();
}

bool CompareKeySettings(const QVariantMap &a, const QVariantMap &b)
{
    for (const QVariantMap *s : {&a, &b})
        if (!s->contains(QStringLiteral("native_fields")) || !s->contains(QStringLiteral("foreign_fields")))
            return false;
    QStringList na = stringsOf(a, "native_fields"), nb = stringsOf(b, "native_fields");
    QStringList fa = stringsOf(a, "foreign_fields"), fb = stringsOf(b, "foreign_fields");
    if (na.size() != nb.size() || fa.size() != fb.size())
        return false;
    // Only the local copies are sorted. Duplicates still count: A, A, B differs from A, B, B.
    na.sort();
    nb.sort();
    fa.sort();
    fb.sort();
    return na == nb && fa == fb;
}

bool ConcatTableToFields(const NonFlattenPath &table, QList<NonFlattenPath> &fields)
{
    QStringList leading = table.pathComponents();
    if (leading.size() > 2)
        leading = leading.mid(leading.size() - 2);
    // A complete field path is one component longer than the table part: 3 under HR.DEPARTMENTS, 2
    // under a bare DEPARTMENTS.
    const qsizetype wanted = leading.size() + 1;
    bool wellFormed = true;
    for (NonFlattenPath &f : fields) {
        const qsizetype have = static_cast<qsizetype>(f.numComponents());
        // One path that is too long does not keep the others from being completed; it only turns
        // the result to false.
        if (have > wanted) {
            wellFormed = false;
            continue;
        }
        // Only the missing front is added. Under HR.DEPARTMENTS, ID gets both components,
        // DEPARTMENTS.ID gets HR alone, and a path of three stays as it is.
        if (have < wanted)
            f = NonFlattenPath(leading.mid(0, wanted - have) + f.pathComponents());
    }
    if (!wellFormed)
        SystemLog(
            QStringLiteral("*** Internal error: Malformed field-paths passed to path handling routine."));
    return wellFormed;
}

// Writes no "show_fields", so PickerKeyFromSettings will show and search the referenced columns
// themselves.
QVariantMap GetKeySettingsFromKeyDef(const TAdmForeignKeyDef &key)
{
    QList<NonFlattenPath> foreign;
    for (const QString &name : key.referenceFields)
        foreign.append(NonFlattenPath({name}));
    ConcatTableToFields(key.referTable, foreign);
    return {{QStringLiteral("native_fields"), key.fieldNames},
            {QStringLiteral("foreign_fields"), stringsOfPaths(foreign)}};
}

QStringList nativeFieldNamesOfKeySettings(const QVariantMap &settings)
{
    return stringsOf(settings, "native_fields");
}

PickerKey PickerKeyFromSettings(const QVariantMap &settings)
{
    PickerKey key;
    key.nativeFieldNames = stringsOf(settings, "native_fields");
    // A path of one component names no table and is dropped; tableOf() would have nothing left to
    // return for it.
    const auto qualified = [](const QList<NonFlattenPath> &paths) {
        QList<NonFlattenPath> kept;
        for (const NonFlattenPath &p : paths)
            if (p.numComponents() > 1)
                kept.append(p);
        return kept;
    };
    key.lookupFields = qualified(pathsOf(stringsOf(settings, "foreign_fields")));
    const QList<NonFlattenPath> shown = qualified(pathsOf(stringsOf(settings, "show_fields")));
    // The lookup fields go first, so the first table, the one the picker lists, comes from them
    // whenever there are any. The cast gives both pointers the one type a braced list needs.
    for (const QList<NonFlattenPath> *list :
         {static_cast<const QList<NonFlattenPath> *>(&key.lookupFields), &shown})
        for (const NonFlattenPath &p : *list)
            if (!key.allReferedTables.contains(tableOf(p)))
                key.allReferedTables.append(tableOf(p));
    key.readableFields = shown.isEmpty() ? key.lookupFields : shown;
    return key;
}

QVariantMap KeySettingsFromPickerKey(const PickerKey &key)
{
    return {{QStringLiteral("native_fields"), key.nativeFieldNames},
            {QStringLiteral("foreign_fields"), stringsOfPaths(key.lookupFields)},
            {QStringLiteral("show_fields"), stringsOfPaths(key.readableFields)}};
}

// With several tables the part before the parenthesis stays empty and each column carries its full
// path, as in "(A, B) - (HR.T.X, HR.U.Y)".
QString PickerTitle(const PickerKey &key)
{
    const auto dotted = [](const NonFlattenPath &p) { return p.fullPathUnderSeparator(QStringLiteral(".")); };
    QString table;
    QStringList columns;
    const bool oneTable = key.allReferedTables.size() == 1;
    if (oneTable)
        table = dotted(key.allReferedTables.first());
    for (const NonFlattenPath &f : key.lookupFields)
        columns << (oneTable ? f.lastPathComponent() : dotted(f));
    // One arg() call with all three strings replaces in a single pass, so a percent sign in a name
    // is not taken for a place marker.
    return QStringLiteral("(%1) - %2(%3)")
        .arg(key.nativeFieldNames.join(QStringLiteral(", ")), table, columns.join(QStringLiteral(", ")));
}

QString PickerListingQuery(const NonFlattenPath &table, const QList<NonFlattenPath> &searchFields,
                           const QString &filterText, const NonFlattenPath &orderField, bool descending,
                           int limit, const FormatContext *connection)
{
    const bool oracle = connection && connection->serverType() == kServerTypeOracle;
    QString where;
    if (!filterText.isEmpty() && !searchFields.isEmpty()) {
        QString pattern = filterText;
        // The backslash must be doubled first; done later, it would also double the ones put
        // before % and _. The text 5%_a\b becomes 5\%\_a\\b.
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        pattern.replace(QLatin1Char('\''), QStringLiteral("''"));
        QStringList conditions;
        // The first and last percent signs are the LIKE wildcards around %2, so the text abc gives
        // LIKE '%abc%'.
        for (const NonFlattenPath &f : searchFields)
            conditions
                << QStringLiteral("%1 LIKE '%%2%' ESCAPE '\\'").arg(FormatIdent2(f, connection), pattern);
        where = QStringLiteral(" WHERE (%1)").arg(conditions.join(QStringLiteral(" OR ")));
    }
    const QString order = orderField.numComponents() == 0
                              ? QString()
                              : QStringLiteral(" ORDER BY %1%2")
                                    .arg(FormatIdent2(orderField, connection),
                                         descending ? QStringLiteral(" DESC") : QString());
    const QString select =
        QStringLiteral("SELECT * FROM %1%2%3").arg(FormatIdent2(table, connection), where, order);
    if (limit <= 0)
        return select;
    // Oracle numbers rows before ORDER BY sorts them, so a ROWNUM condition beside the ORDER BY
    // would sort an arbitrary few. Passing both strings to one arg() also keeps a %2 typed as
    // filter text from being replaced by the limit.
    if (oracle)
        return QStringLiteral("SELECT * FROM (%1) WHERE ROWNUM <= %2").arg(select, QString::number(limit));
    return QStringLiteral("%1 LIMIT %2").arg(select, QString::number(limit));
}
