// Comparison of an edited index with the index as loaded (or of two schemas' indexes), the CREATE,
// DROP and ALTER INDEX statements between them, and the index's drop and rename. Comparison and statements
// are pure: they read both indexes and never talk to the server.

#include "access/SQLConnectionBase.h"
#include "model/EntityKinds.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h" // SmartFormatIdentWithDot

#include <QSet>

namespace {

QString entryText(const QVariant &entry, const char *key)
{
    return entry.toMap().value(QLatin1String(key)).toString();
}

QString parallelClause(int64_t degree)
{
    if (degree == 1)
        return QStringLiteral(" NOPARALLEL");
    return degree >= 2 ? QStringLiteral(" PARALLEL %1").arg(degree) : QStringLiteral(" PARALLEL");
}

QString compressClause(int64_t compress)
{
    return compress >= 1 ? QStringLiteral(" COMPRESS %1").arg(compress) : QStringLiteral(" COMPRESS");
}

bool hasReverse(int32_t type)
{
    return type != 5 && type != 6;
}

} // namespace

const SQLContext *TAdmIndex_oracle::formatContext() const
{
    return connection() ? static_cast<const SQLContext *>(connection().get()) : getSQLContext().get();
}

int TAdmIndex_oracle::compare(const TAdmIndex_oracle *other, bool sync, bool phyAttr) const
{
    if (!IsIndexTypeSupport(type))
        return TAdmCompareUnchanged;
    if (!other)
        return TAdmCompareChanged;
    const TAdmIndex_oracle &o = *other;
    if (!sync && owner() != o.owner())
        return TAdmCompareChanged;
    if (type != o.type)
        return TAdmCompareChanged;

    // With sync, two indexes that each live in their table's schema count as in the same schema.
    const auto sameSchema = [&](const QString &mine, const QString &theirs) {
        return mine == theirs || (sync && mine == owner() && theirs == o.owner());
    };
    const auto sameEntry = [&](const QVariant &a, const QVariant &b) {
        return sameSchema(entryText(a, "schema"), entryText(b, "schema")) &&
               entryText(a, "table") == entryText(b, "table") &&
               entryText(a, "column") == entryText(b, "column");
    };
    const auto sameEntries = [&](const QVariantList &a, const QVariantList &b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!sameEntry(a[i], b[i]))
                return false;
        return true;
    };
    const bool sameTable = sameSchema(tableSchema(), o.tableSchema()) && tableName() == o.tableName();

    switch (type) {
    case 6:
        if (!sameTable || columns.size() != 1 || o.columns.isEmpty() ||
            entryText(columns[0], "column") != entryText(o.columns[0], "column") ||
            indextypeSchema() != o.indextypeSchema() || indextypeName() != o.indextypeName() ||
            indextypeParameters() != o.indextypeParameters())
            return TAdmCompareChanged;
        break;
    case 7:
        if (!sameTable)
            return TAdmCompareChanged;
        break;
    default:
        if ((!isJoin() && o.isJoin()) || !sameTable)
            return TAdmCompareChanged;
        if (o.isJoin()) {
            if (!sameEntries(joinColumns(), o.joinColumns()) ||
                !sameEntries(joinLeftColumns(), o.joinLeftColumns()) ||
                !sameEntries(joinRightColumns(), o.joinRightColumns()))
                return TAdmCompareChanged;
        } else {
            if (columns.size() != o.columns.size())
                return TAdmCompareChanged;
            for (qsizetype i = 0; i < columns.size(); ++i)
                if (entryText(columns[i], "column") != entryText(o.columns[i], "column") ||
                    (type != 5 && entryText(columns[i], "order") != entryText(o.columns[i], "order")))
                    return TAdmCompareChanged;
        }
        break;
    }
    if (buildOptions() != o.buildOptions())
        return TAdmCompareChanged;

    if (unusable() != o.unusable() || (phyAttr && type != 6 && tablespace() != o.tablespace()) ||
        (type != 6 && compress() != o.compress()) || degree() != o.degree() ||
        (hasReverse(type) && reverse() != o.reverse()) || (type != 6 && logging() != o.logging()) ||
        (version() >= 110000 && o.version() >= 110000 && visibility() != o.visibility()))
        return TAdmCompareChangedLightly;
    if (phyAttr) {
        const TAdmPhysicalAttributes &a = phyAttrs(), &b = o.phyAttrs();
        if (a.pctFree() != b.pctFree() || a.iniTrans() != b.iniTrans() ||
            (version() < 100000 && o.version() < 100000 && a.maxTrans() != b.maxTrans()) ||
            (!a.nextExtent().isEmpty() && a.nextExtent() != b.nextExtent()) ||
            a.minExtents() != b.minExtents() || a.maxExtents() != b.maxExtents() ||
            a.pctIncrease() != b.pctIncrease() || a.bufferPool() != b.bufferPool() ||
            a.freelists() != b.freelists())
            return TAdmCompareChangedLightly;
    }
    return name() != o.name() ? TAdmCompareChangedLightly : TAdmCompareUnchanged;
}

QString TAdmIndex_oracle::joinTarget() const
{
    const SQLContext *c = formatContext();
    const auto tableOf = [c](const QVariant &entry) {
        return SmartFormatIdentWithDot(entryText(entry, "schema"), c) +
               SmartFormatIdent(entryText(entry, "table"), c);
    };
    const auto columnOf = [&](const QVariant &entry) {
        return tableOf(entry) + QLatin1Char('.') + SmartFormatIdent(entryText(entry, "column"), c);
    };
    QString from, where;
    QSet<QString> listed;
    const auto addTable = [&](const QVariant &entry) {
        const QString table = tableOf(entry);
        if (listed.contains(table))
            return;
        listed.insert(table);
        from += (from.isEmpty() ? QStringLiteral("FROM") : QStringLiteral(",")) + QLatin1Char(' ') + table;
    };
    for (qsizetype i = 0; i < joinLeftColumns().size(); ++i) {
        const QVariant left = joinLeftColumns()[i], right = joinRightColumns().value(i);
        addTable(left);
        addTable(right);
        where += (i == 0 ? QStringLiteral("WHERE") : QStringLiteral(" AND")) + QLatin1Char(' ') +
                 columnOf(left) + QStringLiteral(" = ") + columnOf(right);
    }
    return from + QLatin1Char(' ') + where;
}

QString TAdmIndex_oracle::createStatement(const QString &prefix, const QString &indexName,
                                          bool withSchema) const
{
    const SQLContext *c = formatContext();
    const int32_t v = version();
    const QString tablePrefix = withSchema ? SmartFormatIdentWithDot(tableSchema(), c) : QStringLiteral("");
    QString target;
    if (type == 7) {
        target = QStringLiteral("CLUSTER ") + tablePrefix + SmartFormatIdent(tableName(), c);
    } else {
        target = tablePrefix + SmartFormatIdent(tableName(), c) + QStringLiteral(" (") +
                 getListFromColumns() + QLatin1Char(')');
        if (isJoin())
            target += QLatin1Char(' ') + joinTarget();
    }

    QString options;
    if (type == 6) {
        options += QStringLiteral(" INDEXTYPE IS ") +
                   (withSchema ? SmartFormatIdentWithDot(indextypeSchema(), c) : QStringLiteral("")) +
                   SmartFormatIdent(indextypeName(), c);
        // The parameters are a string literal: a quote in them must not end it.
        if (!indextypeParameters().isEmpty())
            options +=
                QStringLiteral(" PARAMETERS (") + FormatValue(indextypeParameters(), c) + QLatin1Char(')');
    }
    if (v >= 110000 && unusable())
        options += QStringLiteral(" UNUSABLE");
    if (type != 6 && !tablespace().isEmpty())
        options += QStringLiteral(" TABLESPACE ") + SmartFormatIdent(tablespace(), c);
    if (v >= 81000 && type != 6 && compress() >= 0)
        options += compressClause(compress());
    if (degree() != 1)
        options += parallelClause(degree());
    if ((type == 1 || type == 2) && m_buildOptions.online)
        options += QStringLiteral(" ONLINE");
    if (hasReverse(type) && reverse())
        options += QStringLiteral(" REVERSE");
    if (v < 100000 && type != 6 && m_buildOptions.computeStatistics)
        options += QStringLiteral(" COMPUTE STATISTICS");
    if (type != 6 && !logging().isEmpty())
        options += QLatin1Char(' ') + logging();
    if ((type == 1 || type == 2 || type == 7) && m_buildOptions.noSort)
        options += QStringLiteral(" NOSORT");
    if (v >= 110000 && type != 6 && !visibility().isEmpty())
        options += QLatin1Char(' ') + visibility();
    if (type != 6)
        options += phyAttrs().sqlWithOriginalPhyAttrs(nullptr);

    const QString kind = type == 2   ? QStringLiteral("UNIQUE ")
                         : type == 5 ? QStringLiteral("BITMAP ")
                                     : QString("");
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4%5").arg(kind, prefix, indexName, target, options);
}

QStringList TAdmIndex_oracle::getAddChangeSQL(const TAdmIndex_oracle *loaded, const QString &newName,
                                              uint32_t options) const
{
    QStringList statements;
    const int32_t v = version();
    if (!IsIndexTypeSupport(type) || (isJoin() && v < 90000))
        return statements;
    const int result = compare(loaded);
    const SQLContext *c = formatContext();
    const bool withSchema = options & IndexSQLGenerateOptions::includeSchemaName;
    const QString prefix = withSchema ? SmartFormatIdentWithDot(owner(), c) : QStringLiteral("");
    const QString indexName = SmartFormatIdent(newName, c);
    const QString alter = QStringLiteral("ALTER INDEX ") + prefix + indexName;

    if (result == TAdmCompareChanged) {
        if ((options & IndexSQLGenerateOptions::includeDropStatement) && loaded && !name().isEmpty() &&
            name() == newName) {
            // The server knows the index by the name and owner it was loaded with, not by a rename
            // or a new owner still to be written; an empty comparand (a removed index) has neither.
            const bool named = !loaded->name().isEmpty();
            const QString dropPrefix =
                withSchema && named ? SmartFormatIdentWithDot(loaded->owner(), c) : prefix;
            statements << QStringLiteral("DROP INDEX ") + dropPrefix +
                              (named ? SmartFormatIdent(loaded->name(), c) : indexName);
        }
        if (options & IndexSQLGenerateOptions::includeCreateOrAlterStatements) {
            statements << createStatement(prefix, indexName, withSchema);
            if (v < 110000 && unusable())
                statements << alter + QStringLiteral(" UNUSABLE");
        }
        return statements;
    }
    if (result != TAdmCompareChangedLightly ||
        !(options & IndexSQLGenerateOptions::includeCreateOrAlterStatements))
        return statements;

    const TAdmIndex_oracle &o = *loaded;
    if (name() != oldname && name() == newName)
        statements << QStringLiteral("ALTER INDEX ") + prefix + SmartFormatIdent(oldname, c) +
                          QStringLiteral(" RENAME TO ") + indexName;
    const QString parallel = parallelClause(degree());
    const bool pctFreeChanged =
        !phyAttrs().pctFree().isEmpty() && phyAttrs().pctFree() != o.phyAttrs().pctFree();
    const bool rebuild =
        (o.unusable() && !unusable()) ||
        (type != 6 &&
         ((!tablespace().isEmpty() && tablespace() != o.tablespace()) || compress() != o.compress() ||
          (hasReverse(type) && reverse() != o.reverse()) || logging() != o.logging() || pctFreeChanged));
    if (rebuild) {
        QString clauses;
        if (hasReverse(type) && reverse() != o.reverse())
            clauses += reverse() ? QStringLiteral(" REVERSE") : QStringLiteral(" NOREVERSE");
        if (type != 6 && !tablespace().isEmpty() && tablespace() != o.tablespace())
            clauses += QStringLiteral(" TABLESPACE ") + SmartFormatIdent(tablespace(), c);
        if (v >= 81000 && type != 6 && compress() != o.compress())
            clauses += compress() == -1 ? QStringLiteral(" NOCOMPRESS") : compressClause(compress());
        if (type != 6 && logging() != o.logging())
            clauses += QLatin1Char(' ') + logging();
        clauses += parallel;
        if ((type == 1 || type == 2) && m_buildOptions.online)
            clauses += QStringLiteral(" ONLINE");
        if (v < 100000 && type != 6 && m_buildOptions.computeStatistics)
            clauses += QStringLiteral(" COMPUTE STATISTICS");
        if (type != 6 && pctFreeChanged)
            clauses += phyAttrs().sqlWithOriginalPhyAttrs(&o.phyAttrs());
        statements << alter + QStringLiteral(" REBUILD") + clauses;
    }
    if (unusable() && (!o.unusable() || rebuild))
        statements << alter + QStringLiteral(" UNUSABLE");
    if (v >= 110000 && !visibility().isEmpty() && visibility() != o.visibility())
        statements << alter + QLatin1Char(' ') + visibility();
    if (degree() != o.degree() && !rebuild)
        statements << alter + parallel;
    if (!rebuild && type != 6) {
        const QString clause = phyAttrs().sqlWithOriginalPhyAttrs(&o.phyAttrs());
        if (!clause.isEmpty())
            statements << alter + clause;
    }
    return statements;
}

bool TAdmIndex_oracle::drop()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema && schema->DropEntity(ObjectIdentityInSchema(name(), schema.get()), QStringLiteral("index"),
                                        QStringLiteral(""));
}

bool TAdmIndex_oracle::rename(const QString &newName)
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (!schema || newName == name())
        return false;
    return schema->RenameEntity(ObjectIdentityInSchema(name(), schema.get()), QStringLiteral("index"),
                                newName, QStringLiteral(""));
}
