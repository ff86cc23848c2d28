// The table-level clauses of a table's DDL: options, segment attributes, ORGANIZATION EXTERNAL and
// ORGANIZATION INDEX, for a new table (CREATE form) or as the changes against the base table (ALTER
// form). Pure: they read the two tables only. Directory and tablespace names are quoted in both
// forms so that mixed-case names survive a round trip.

#include "access/SQLConnectionBase.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmLocation.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTable_oracle.h"

namespace {

// The clause of attributes against the base's (none: every value that is set).
QString attributesClause(const TAdmPhysicalAttributesPtr &attributes, const TAdmPhysicalAttributesPtr &base)
{
    // Null attributes give an empty string, so callers can append the result without a check.
    if (!attributes)
        return QStringLiteral("");
    return attributes->sqlWithOriginalPhyAttrs(base.get());
}

// -1 DEFAULT, 0 none, n a degree.
QString parallelWord(int64_t degree)
{
    if (degree == 0)
        return QStringLiteral("NOPARALLEL");
    // With PARALLEL alone the server picks the degree: -1 gives PARALLEL, 4 gives PARALLEL 4.
    return degree == -1 ? QStringLiteral("PARALLEL") : QStringLiteral("PARALLEL %1").arg(degree);
}

// QVariantList::value returns an invalid QVariant for an index out of range, and an entry of
// another type converts to a null pointer, so callers test the result before using it.
std::shared_ptr<TAdmLocation> locationAt(const QVariantList &list, qsizetype i)
{
    return list.value(i).value<std::shared_ptr<TAdmLocation>>();
}

} // namespace

// Falls back to the holder's connection when the table has none of its own. The statement
// generators quote through this same context, so a name comes out alike in a clause and in the
// statement around it.
const SQLContext *TAdmTable_oracle::clauseContext() const
{
    return connection() ? connection().get() : holderConnection();
}

// The degree that counts as unchanged. The option, external and index-organized clauses compare
// with it and write no PARALLEL word when it equals degree().
int64_t TAdmTable_oracle::baseDegree(const TAdmTable *base) const
{
    return isNewTable() || !base ? Properties().degree : base->degree();
}

// Returns at most two entries. For an existing table a tablespace change is an entry of its own,
// because PrepareAlterSQL turns each entry into a separate ALTER TABLE; the other options share
// one entry. Moving the table and switching the cache on gives a MOVE TABLESPACE entry and then "
// CACHE". A new table gets a single entry at most, which PrepareAlterSQL relies on when it takes
// the first.
QStringList TAdmTable_oracle::GetTableOptionsSQL(const TAdmTable *base) const
{
    const SQLContext *c = clauseContext();
    const bool isNew = isNewTable() || !base;
    QStringList options;
    QString text;
    // An empty tablespace, logging or compression means "not set" and writes nothing, even where
    // the base has a value.
    if (!tableSpace().isEmpty() && (isNew || tableSpace() != base->tableSpace())) {
        if (isNew)
            text = QStringLiteral(" TABLESPACE ") + FormatIdent(tableSpace(), c);
        else
            options << QStringLiteral("MOVE TABLESPACE ") + FormatIdent(tableSpace(), c);
    }
    const auto append = [&text](const QString &value) { text += QLatin1Char(' ') + value; };
    if (!logging().isEmpty() && (isNew || logging() != base->logging()))
        append(logging());
    if (!compression().isEmpty() && (isNew || compression() != base->compression()))
        append(compression());
    // A flag has no "not set" state, so a new table is measured against false: CACHE can appear in
    // a CREATE, NOCACHE cannot.
    if (cache() != (isNew ? false : base->cache()))
        append(cache() ? QStringLiteral("CACHE") : QStringLiteral("NOCACHE"));
    if (degree() != baseDegree(base))
        append(parallelWord(degree()));
    if (rowMovement() != (isNew ? false : base->rowMovement()))
        append(rowMovement() ? QStringLiteral("ENABLE ROW MOVEMENT")
                             : QStringLiteral("DISABLE ROW MOVEMENT"));
    text += GetNormalPhysicalAttributesSQL(base);
    if (!text.isEmpty())
        options << text;
    return options;
}

QString TAdmTable_oracle::GetNormalPhysicalAttributesSQL(const TAdmTable *base) const
{
    // Testing for a missing base first keeps it from being dereferenced; the null passed on asks
    // for the full set of attributes.
    return attributesClause(normalPhyAttrs(), isNewTable() || !base ? nullptr : base->normalPhyAttrs());
}

QString TAdmTable_oracle::GetOverflowPhysicalAttributesSQL(const TAdmTable *base) const
{
    if (tableTypeID() != kTableTypeIndexOrganized)
        return QStringLiteral("");
    return attributesClause(overflowPhyAttrs(), isNewTable() || !base ? nullptr : base->overflowPhyAttrs());
}

// The CREATE form is one complete ORGANIZATION EXTERNAL clause; the ALTER form is a run of changed
// clauses, each with a leading space. Other table types get an empty string, so it can be called
// for a table of whatever type.
QString TAdmTable_oracle::GetAddChangeExternalPropertiesSQL(const TAdmTable *base) const
{
    if (tableTypeID() != kTableTypeExternal)
        return QStringLiteral("");
    const SQLContext *c = clauseContext();
    const bool isNew = isNewTable() || !base;
    const QVariantList locations = locationList();

    QStringList entries;
    for (qsizetype i = 0; i < locations.size(); ++i) {
        const std::shared_ptr<TAdmLocation> l = locationAt(locations, i);
        if (!l)
            continue;
        // A location without a directory is written as the file alone, and the server then looks
        // in the default directory.
        const QString directory =
            l->directory().isEmpty() ? QStringLiteral("") : FormatIdent(l->directory(), c) + QLatin1Char(':');
        entries << directory + FormatValue(l->locationSpec(), c);
    }
    const QString locationText = entries.isEmpty()
                                     ? QStringLiteral("")
                                     : QStringLiteral(" LOCATION (%1)").arg(entries.join(QLatin1Char(',')));
    // Both values go through a single arg() call, so a "%2" inside the access parameters stays as
    // it is.
    const QString parameters =
        accessParameters().isEmpty()
            ? QStringLiteral("")
            : QStringLiteral(" ACCESS PARAMETERS %1(%2)")
                  .arg(useClobSubquery() ? QStringLiteral("USING CLOB ") : QStringLiteral(""),
                       accessParameters());
    const QString parallel =
        degree() == baseDegree(base) ? QStringLiteral("") : QLatin1Char(' ') + parallelWord(degree());

    if (isNew) {
        const QString reject =
            rejectLimit().isEmpty() ? QStringLiteral("") : QStringLiteral(" REJECT LIMIT ") + rejectLimit();
        // REJECT LIMIT and PARALLEL belong to the table and not to the access driver, so they
        // follow the closing parenthesis.
        return QStringLiteral("ORGANIZATION EXTERNAL (TYPE %1 DEFAULT DIRECTORY %2")
                   .arg(accessDriverType(), FormatIdent(defaultDirectoryName(), c)) +
               parameters + locationText + QLatin1Char(')') + reject + parallel;
    }

    QString result;
    if (defaultDirectoryName() != base->defaultDirectoryName())
        result += QStringLiteral(" DEFAULT DIRECTORY ") + FormatIdent(defaultDirectoryName(), c);
    if (accessParameters() != base->accessParameters() || useClobSubquery() != base->useClobSubquery())
        result += parameters;
    // A cleared limit is written as 0, the server's default, since leaving the clause out would
    // keep the old limit.
    if (rejectLimit() != base->rejectLimit())
        result += QStringLiteral(" REJECT LIMIT ") +
                  (rejectLimit().isEmpty() ? QStringLiteral("0") : rejectLimit());
    const QVariantList baseLocations = base->locationList();
    // Locations are compared by position. One difference, or an entry that cannot be read on
    // either side, is enough to write the list again in full, as LOCATION replaces the whole list.
    bool locationsChanged = locations.size() != baseLocations.size();
    for (qsizetype i = 0; !locationsChanged && i < locations.size(); ++i) {
        const auto mine = locationAt(locations, i), theirs = locationAt(baseLocations, i);
        locationsChanged = !mine || !theirs || mine->compare(*theirs) == TAdmCompareChanged;
    }
    if (locationsChanged)
        result += locationText;
    return result + parallel;
}

QString TAdmTable_oracle::GetAddChangeIndexOrganizedSQL(const TAdmTable *base) const
{
    if (tableTypeID() != kTableTypeIndexOrganized)
        return QStringLiteral("");
    const SQLContext *c = clauseContext();
    const bool isNew = isNewTable() || !base;
    // A negative value means no key compression, 0 compression without a prefix length, and n a
    // prefix of n columns: 2 gives COMPRESS 2. NOCOMPRESS is needed in the ALTER form to turn
    // compression off.
    const QString compressText = keyCompress() < 0
                                     ? (isNew ? QStringLiteral("") : QStringLiteral(" NOCOMPRESS"))
                                 : keyCompress() == 0 ? QStringLiteral(" COMPRESS")
                                                      : QStringLiteral(" COMPRESS %1").arg(keyCompress());
    const QString parallel =
        degree() == baseDegree(base) ? QStringLiteral("") : QLatin1Char(' ') + parallelWord(degree());
    // Built even for an empty threshold, which would read as 0; both uses below test
    // pctThreshold() first.
    const QString threshold = QStringLiteral(" PCTTHRESHOLD %1").arg(pctThreshold().trimmed().toLongLong());
    const QString overflowAttributes = GetOverflowPhysicalAttributesSQL(base);

    if (isNew) {
        QString text = QStringLiteral("ORGANIZATION INDEX");
        if (!tableSpace().isEmpty())
            text += QStringLiteral(" TABLESPACE ") + FormatIdent(tableSpace(), c);
        if (!logging().isEmpty())
            text += QLatin1Char(' ') + logging();
        text += parallel;
        if (mapping())
            text += QStringLiteral(" MAPPING TABLE");
        text += compressText;
        if (!pctThreshold().isEmpty())
            text += threshold;
        text += GetNormalPhysicalAttributesSQL(base);
        // Position decides the meaning: INCLUDING goes before OVERFLOW, while a tablespace,
        // logging or attributes after that word apply to the overflow segment and not to the
        // index.
        if (overflow()) {
            QString part = QStringLiteral(" OVERFLOW");
            if (!lastIndexColumn().isEmpty())
                part = QStringLiteral(" INCLUDING ") + FormatIdent(lastIndexColumn(), c) + part;
            if (!overflowTablespace().isEmpty())
                part += QStringLiteral(" TABLESPACE ") + FormatIdent(overflowTablespace(), c);
            if (!overflowLogging().isEmpty())
                part += QLatin1Char(' ') + overflowLogging();
            text += part + overflowAttributes;
        }
        return text;
    }

    // Set by the changes that rebuild a segment: tablespace, mapping table, key compression and
    // overflow tablespace. However many of them apply, MOVE is written once, at the front.
    bool move = false;
    QString tablespacePart, loggingPart, mappingPart, compressionPart, thresholdPart;
    if (!tableSpace().isEmpty() && tableSpace() != base->tableSpace()) {
        tablespacePart = QStringLiteral(" TABLESPACE ") + FormatIdent(tableSpace(), c);
        move = true;
    }
    if (!logging().isEmpty() && logging() != base->logging())
        loggingPart = QLatin1Char(' ') + logging();
    if (mapping() != base->mapping()) {
        mappingPart = mapping() ? QStringLiteral(" MAPPING TABLE") : QStringLiteral(" NOMAPPING");
        move = true;
    }
    if (keyCompress() != base->keyCompress()) {
        compressionPart = compressText;
        move = true;
    }
    if (!pctThreshold().isEmpty() && pctThreshold() != base->pctThreshold())
        thresholdPart = threshold;

    // The bare word is the starting point when the overflow segment exists already or is not
    // wanted. If nothing was added to it there is no overflow change and it is cleared below; ADD
    // OVERFLOW differs from it and so survives alone.
    const QString plain = QStringLiteral(" OVERFLOW");
    QString part = base->overflow() || !overflow() ? plain : QStringLiteral(" ADD OVERFLOW");
    if (!lastIndexColumn().isEmpty() && lastIndexColumn() != base->lastIndexColumn())
        part = QStringLiteral(" INCLUDING ") + FormatIdent(lastIndexColumn(), c) + part;
    if (!overflowTablespace().isEmpty() && overflowTablespace() != base->overflowTablespace()) {
        part += QStringLiteral(" TABLESPACE ") + FormatIdent(overflowTablespace(), c);
        move = true;
    }
    if (!overflowLogging().isEmpty() && overflowLogging() != base->overflowLogging())
        part += QLatin1Char(' ') + overflowLogging();
    part += overflowAttributes;
    if (part == plain)
        part.clear();

    // MOVE has to lead, as the parts after it are read as its options.
    return (move ? QStringLiteral(" MOVE") : QStringLiteral("")) + tablespacePart + loggingPart + parallel +
           mappingPart + compressionPart + thresholdPart + GetNormalPhysicalAttributesSQL(base) + part;
}
