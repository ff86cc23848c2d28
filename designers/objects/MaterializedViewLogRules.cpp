/*
 * Turns a materialized view log into form values, and form values into a single CREATE or ALTER
 * statement. CREATE writes each clause the form asks for. ALTER compares the form with the log as
 * loaded and gathers only the clauses that differ, so an empty gathering means there is no
 * statement to run. The helpers titled and recordedClause return either nothing or text with its
 * own leading space, which lets the callers join clauses without separators.
 */
#include "designers/objects/MaterializedViewLogRules.h"

#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmMaterializedViewLog.h"

namespace {

// Versions are compared as plain numbers: 80500 gives SNAPSHOT LOG, while 81000 and 90200 give
// MATERIALIZED VIEW LOG.
QString keyword(int32_t version)
{
    return version >= 81000 ? QStringLiteral("MATERIALIZED VIEW LOG") : QStringLiteral("SNAPSHOT LOG");
}

// "OBJECT ID,PRIMARY KEY,ROWID,SEQUENCE" for the options on (and, in ALTER, still enabled).
QString optionList(const MaterializedViewLogForm &form, bool onlyEnabled)
{
    // The pairs point into the form passed in, and their order here is the order of the words in
    // the statement.
    const std::pair<const MaterializedViewLogOption *, const char *> options[] = {
        {&form.objectId, "OBJECT ID"},
        {&form.primaryKey, "PRIMARY KEY"},
        {&form.rowId, "ROWID"},
        {&form.sequence, "SEQUENCE"},
    };
    QStringList words;
    // With OBJECT ID on but disabled and SEQUENCE on and enabled, CREATE gets "OBJECT ID,SEQUENCE"
    // and ALTER gets "SEQUENCE" alone.
    for (const auto &[option, word] : options)
        if (option->on && (!onlyEnabled || option->enabled))
            words << QString::fromLatin1(word);
    return words.join(QLatin1Char(','));
}

QString columnList(const QStringList &columns, const FormatContext *context)
{
    QStringList written;
    // A name that starts with a double quote is taken as already quoted and written unchanged;
    // formatting is applied to the others only.
    for (const QString &column : columns)
        written << (column.startsWith(QLatin1Char('"')) ? column : FormatIdent(column, context));
    return written.join(QLatin1Char(','));
}

// " <word> <options> (<columns>)" with whichever part there is; empty with neither.
QString recordedClause(const char *word, const QString &options, const QString &columns)
{
    if (options.isEmpty() && columns.isEmpty())
        return {};
    // For ADD with the option ROWID and the columns A,B this gives " ADD ROWID (A,B)"; without
    // options it is " ADD (A,B)".
    QString clause = QStringLiteral(" %1").arg(QLatin1String(word));
    if (!options.isEmpty())
        clause += QLatin1Char(' ') + options;
    if (!columns.isEmpty())
        clause += QStringLiteral(" (%1)").arg(columns);
    return clause;
}

// The master as the statements name it: in its schema, whichever login designs the log.
QString masterOf(const MaterializedViewLogForm &form, const FormatContext *context)
{
    const QString master = SmartFormatIdent(form.master, context);
    return form.schema.isEmpty() ? master
                                 : SmartFormatIdent(form.schema, context) + QLatin1Char('.') + master;
}

QString titled(const QString &title)
{
    return title.isEmpty() ? QString() : QLatin1Char(' ') + title;
}

} // namespace

MaterializedViewLogForm MaterializedViewLogFormOfModel(TAdmMaterializedViewLog &log)
{
    MaterializedViewLogForm form;
    form.schema = log.holder() ? log.holder()->name() : QString();
    form.master = log.name();
    // An option the log records is ticked and locked; one it lacks is unticked and free to be
    // added.
    const auto fixed = [](bool has) { return MaterializedViewLogOption{has, !has}; };
    form.objectId = fixed(log.objectId());
    form.primaryKey = fixed(log.primaryKey());
    form.rowId = fixed(log.rowId());
    form.sequence = fixed(log.sequence());
    form.newValues = log.newValues() ? QStringLiteral("INCLUDING") : QStringLiteral("EXCLUDING");
    form.cache = log.cache() ? QStringLiteral("CACHE") : QStringLiteral("NOCACHE");
    form.logging = log.logging();
    form.tablespace = log.tablespaceName();
    // Degree 1 means not parallel. Degree 4 ticks the box and shows "4"; a value such as -1 ticks
    // the box and leaves the degree empty, a pairing the ALTER statement relies on to see no
    // change.
    form.parallel = log.degree() != 1;
    form.degree = log.degree() >= 2 ? QString::number(log.degree()) : QString();
    form.filterColumns = log.filterColumns();
    // Copied by value, so changes to the form's attributes do not reach the loaded log. The log
    // must have attributes, as the pointer is dereferenced.
    form.phyAttrs = *log.phyAttrs();
    return form;
}

QString MaterializedViewLogCreateSQL(const MaterializedViewLogForm &form, int32_t version,
                                     const FormatContext *context)
{
    QString sql = QStringLiteral("CREATE %1 ON %2").arg(keyword(version), masterOf(form, context));
    if (!form.tablespace.isEmpty())
        sql += QStringLiteral(" TABLESPACE %1").arg(SmartFormatIdent(form.tablespace, context));
    sql += titled(form.logging) + titled(form.cache) + form.phyAttrs.sqlWithOriginalPhyAttrs(nullptr);
    // What the user chose: the degree typed with the box on, no parallel clause with it off.
    if (form.parallel) {
        // Empty or non-numeric text converts to 0, so it gives a bare PARALLEL, as does 1; "4"
        // gives PARALLEL 4.
        const int degree = form.degree.toInt();
        sql += degree >= 2 ? QStringLiteral(" PARALLEL %1").arg(degree) : QStringLiteral(" PARALLEL");
    }
    sql += recordedClause("WITH", optionList(form, false), columnList(form.filterColumns, context));
    if (!form.newValues.isEmpty())
        sql += QStringLiteral(" %1 NEW VALUES").arg(form.newValues);
    return sql;
}

QString MaterializedViewLogAlterSQL(const MaterializedViewLogForm &form, TAdmMaterializedViewLog &loaded,
                                    int32_t version, const FormatContext *context)
{
    QString clauses;
    // An empty choice adds nothing even when it differs from the log, because titled returns no
    // text for it.
    if (form.logging != loaded.logging())
        clauses += titled(form.logging);
    if (!form.cache.isEmpty() && (form.cache == QLatin1String("CACHE")) != loaded.cache())
        clauses += titled(form.cache);
    clauses += form.phyAttrs.sqlWithOriginalPhyAttrs(loaded.phyAttrs());
    // A loaded degree of 1 is already serial, so an unticked box needs no clause then.
    if (!form.parallel && loaded.degree() != 1) {
        clauses += QStringLiteral(" NOPARALLEL");
    } else if (form.parallel) {
        const int degree = form.degree.toInt();
        // An empty degree converts to 0 and would never equal -1, hence the second test. With 4
        // loaded, typing 8 gives PARALLEL 8 and clearing the field gives a bare PARALLEL.
        const bool unchanged = degree == loaded.degree() || (form.degree.isEmpty() && loaded.degree() == -1);
        if (!unchanged)
            clauses += degree > 0 ? QStringLiteral(" PARALLEL %1").arg(degree) : QStringLiteral(" PARALLEL");
    }
    QStringList added;
    // Only additions are gathered: with A loaded and A,B ticked, the list is B. A loaded column
    // that is no longer ticked yields no clause.
    for (const QString &column : form.filterColumns)
        if (!loaded.filterColumns().contains(column))
            added << column;
    clauses += recordedClause("ADD", optionList(form, true), columnList(added, context));
    if (!form.newValues.isEmpty() && (form.newValues == QLatin1String("INCLUDING")) != loaded.newValues())
        clauses += QStringLiteral(" %1 NEW VALUES").arg(form.newValues);
    if (clauses.isEmpty())
        return {};
    return QStringLiteral("ALTER %1 ON %2").arg(keyword(version), masterOf(form, context)) + clauses;
}
