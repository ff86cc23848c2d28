/*
 * Builds the SQL condition of a filter from a flat list of entries whose levels stand for nesting.
 * GetWhereString reads each stored map into an Entry, switches off those that would write nothing,
 * then walks the rest once, adding fragments, conjunctions and closing parentheses as the level
 * moves. FilterFragment writes one criterion and also serves as the test of whether an entry
 * writes anything. The functions share no state.
 */
#include "grid/GridFilter.h"

#include "Common/ServerType.h"
#include "model/format/FormatContext.h"
#include "model/format/FormatIdent.h"

#include <QStringList>

QVariant StoredFilterCriterion(int64_t code)
{
    // The cast wraps a negative code into the unsigned range: -1 is stored as
    // 18446744073709551615.
    return QVariant::fromValue(static_cast<qulonglong>(code));
}

int64_t FilterCriterionFromStored(const QVariant &stored)
{
    // A missing or non-numeric value reads as 0, a code FilterFragment writes nothing for.
    return static_cast<int64_t>(stored.toULongLong());
}

bool FilterCriterionTakesNoValue(int64_t code)
{
    return code == 9 || code == -9 || code == 5 || code == -5;
}

bool FilterCriterionTakesTwoValues(int64_t code)
{
    return code == 4 || code == -4;
}

int64_t DefaultFilterCriterionForType(int typeCode)
{
    return typeCode >= 1 && typeCode <= 9 ? kFilterEqual : kFilterContains;
}

QString FilterFieldText(const QString &fieldName, const FormatContext *connection)
{
    if (connection && connection->serverType() == kServerTypeOracle && fieldName == QLatin1String("ROWID"))
        return fieldName;
    return FormatIdent(fieldName, connection);
}

QString FilterFragment(int64_t code, const QString &field, const QVariantMap &entry,
                       const FormatContext *connection)
{
    const QString v = entry.value(QStringLiteral("value1")).toString();
    const QString w = entry.value(QStringLiteral("value2")).toString();
    // The LIKE patterns below bring their own quotes, so the text is only escaped; the comparisons
    // take a finished literal from FormatValue instead.
    const QString escaped = connection ? connection->EscStr(v) : v;
    const QString like = code < 0 ? QStringLiteral("NOT LIKE") : QStringLiteral("LIKE");
    auto literal = [connection](const QString &text) { return FormatValue(QVariant(text), connection); };
    switch (code) {
    case 1:
    case -1:
        // This form of arg fills all places in one pass, so a %1 inside the typed value stays as
        // typed. The lone percent sign is the LIKE wildcard: abc gives LIKE 'abc%'.
        return QStringLiteral("%1 %2 '%3%' ").arg(field, like, escaped);
    case 2:
    case -2:
        return QStringLiteral("%1 %2 '%%3%' ").arg(field, like, escaped);
    case 3:
    case -3:
        return QStringLiteral("%1 %2 '%%3' ").arg(field, like, escaped);
    case 4:
    case -4:
        return QStringLiteral("%1 %2 %3 AND %4 ")
            .arg(field, code < 0 ? QStringLiteral("NOT BETWEEN") : QStringLiteral("BETWEEN"), literal(v),
                 literal(w));
    case 5:
        return QStringLiteral("%1 = '' ").arg(field);
    case -5:
        return QStringLiteral("%1 <> '' ").arg(field);
    case 6:
        return QStringLiteral("%1 = %2 ").arg(field, literal(v));
    case -6:
        return QStringLiteral("%1 <> %2 ").arg(field, literal(v));
    case 7:
        return QStringLiteral("%1 > %2 ").arg(field, literal(v));
    case -7:
        return QStringLiteral("%1 <= %2 ").arg(field, literal(v));
    case 8:
        return QStringLiteral("%1 < %2 ").arg(field, literal(v));
    case -8:
        return QStringLiteral("%1 >= %2 ").arg(field, literal(v));
    case 9:
        return QStringLiteral("%1 IS NULL ").arg(field);
    case -9:
        return QStringLiteral("%1 IS NOT NULL ").arg(field);
    case kFilterGroup: {
        const QVariant sense = entry.value(QStringLiteral("value1"));
        // Only a value1 that reads as 1 gives a plain group; a missing one or any other value
        // negates it.
        const bool plain = sense.canConvert<qlonglong>() && sense.toLongLong() == 1;
        return plain ? QStringLiteral("( ") : QStringLiteral("NOT ( ");
    }
    case kFilterCustomSQL:
        return v + QLatin1Char(' ');
    default:
        return QString();
    }
}

namespace {

struct Entry
{
    QVariantMap info;
    int64_t code = 0;
    qulonglong level = 0;
    bool active = false;
};

// Index past the members of the entry at i (the following entries at a deeper level).
qsizetype pastMembers(const QList<Entry> &entries, qsizetype i)
{
    // Levels 0, 1, 2, 0 with i = 0 give 3; an entry without members gives i + 1.
    qsizetype j = i + 1;
    while (j < entries.size() && entries[j].level > entries[i].level)
        ++j;
    return j;
}

// Whether the active group at i writes anything: an active member that is no group, or an inner
// active group that does. Members of an inactive inner group do not count.
bool groupHasActiveMember(const QList<Entry> &entries, qsizetype i)
{
    const qsizetype end = pastMembers(entries, i);
    for (qsizetype j = i + 1; j < end;) {
        const Entry &e = entries[j];
        if (!e.active) {
            j = e.code == kFilterGroup ? pastMembers(entries, j) : j + 1;
            continue;
        }
        if (e.code != kFilterGroup || groupHasActiveMember(entries, j))
            return true;
        // Reached only for an active group found empty; its members have been looked at by the
        // nested call.
        j = pastMembers(entries, j);
    }
    return false;
}

// A comparison with no value typed (the fresh entry Clear leaves, ticked) has nothing to compare
// with: written out it would be "= ''", which matches no row on Oracle. "Is empty" says that.
bool comparesWithNothing(const Entry &e)
{
    switch (e.code < 0 ? -e.code : e.code) {
    // One missing end is enough, as BETWEEN needs both.
    case 4:
        return e.info.value(QStringLiteral("value1")).toString().isEmpty() ||
               e.info.value(QStringLiteral("value2")).toString().isEmpty();
    case 6:
    case 7:
    case 8:
        return e.info.value(QStringLiteral("value1")).toString().isEmpty();
    // The LIKE codes stay active without a value: contains then writes LIKE '%%'.
    default:
        return false;
    }
}

} // namespace

FilterCondition GetWhereString(const QVariantList &list, const FormatContext *connection)
{
    QList<Entry> entries;
    for (const QVariant &item : list) {
        Entry e;
        e.info = item.toMap();
        e.code = FilterCriterionFromStored(e.info.value(QStringLiteral("criteria")));
        e.level = e.info.value(QStringLiteral("indent")).toULongLong();
        e.active = e.info.value(QStringLiteral("active")).toBool();
        entries.append(e);
    }
    // An entry that writes nothing (an unknown code, no field) would leave its neighbours' conjunctions
    // side by side: it counts as inactive.
    for (Entry &e : entries) {
        // This pass must come before the one over groups, which judges a group by the final flags
        // of its members.
        if (!e.active || e.code == kFilterGroup)
            continue;
        const bool needsField = e.code != kFilterCustomSQL;
        const QString name = e.info.value(QStringLiteral("fieldname")).toString();
        if ((needsField && name.isEmpty()) || FilterFragment(e.code, name, e.info, connection).isEmpty() ||
            comparesWithNothing(e))
            e.active = false;
    }
    // An empty group counts as inactive: it and its members are passed over.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].active && entries[i].code == kFilterGroup && !groupHasActiveMember(entries, i))
            entries[i].active = false;

    FilterCondition out;
    QString t = QStringLiteral(" ");
    QStringList words;
    qulonglong previous = 0;
    bool skipping = false;
    qulonglong skipLevel = 0;
    bool groupOpened = false;
    QString field;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        if (skipping) {
            // The first entry at the group's own level or above ends the skipping and is itself
            // handled below; deeper ones are dropped even when active.
            if (e.level > skipLevel)
                continue;
            skipping = false;
        }
        if (!e.active) {
            if (e.code == kFilterGroup) {
                skipping = true;
                skipLevel = e.level;
            }
            continue;
        }
        if (groupOpened && previous >= e.level)
            t += QLatin1Char(')');
        // Each level dropped closes one parenthesis and discards the conjunction of that group's
        // last entry, which has nothing left to join. A group with OR at level 0, a member m with
        // AND at level 1 and then c at level 0 write ( m ) OR c. The parentheses balance only if
        // members sit exactly one level below their group.
        if (previous > e.level) {
            for (qulonglong n = previous - e.level; n > 0; --n) {
                t += QLatin1Char(')');
                if (!words.isEmpty())
                    words.removeLast();
            }
            t += QLatin1Char(' ');
        }
        // The word on top belongs to the previous active entry of this level; a group's first
        // member, being deeper, takes none.
        if (previous >= e.level && !words.isEmpty())
            t += words.takeLast() + QLatin1Char(' ');
        if (e.info.contains(QStringLiteral("fieldname")))
            field = FilterFieldText(e.info.value(QStringLiteral("fieldname")).toString(), connection);
        t += FilterFragment(e.code, field, e.info, connection);
        groupOpened = e.code == kFilterGroup;
        // The word is held back until another active entry follows, so inactive entries at the end
        // leave no dangling AND.
        if (i != entries.size() - 1)
            words.append(e.info.value(QStringLiteral("conjunctive")).toULongLong() != 0
                             ? QStringLiteral("OR")
                             : QStringLiteral("AND"));
        out.activeEntry = true;
        previous = e.level;
    }
    // Closes the groups still open: a last entry at level 2 gets two parentheses.
    for (qulonglong n = previous + (groupOpened ? 1 : 0); n > 0; --n)
        t += QLatin1Char(')');
    if (t != QLatin1String(" "))
        out.text = t;
    return out;
}
