/*
 * Turns the text and options of a synchronisation form into a run of the record delegate.
 * ParseTablePairs reads the typed pairs, DataSynchronizeRefusal decides whether a choice can run,
 * ConfigureRecordSync copies it into the delegate, and RunRecordSync makes the synchronizer and
 * walks it. The delegate must be configured before the run, because RunRecordSync passes on only
 * the two paths and the connection.
 */
#include "transfer/sync/DataSynchronizeChoice.h"

#include "platform/Localized.h"
#include "transfer/sync/DBRecordsSyncDelegate.h"
#include "transfer/sync/DBSynchronizer.h"

#include <QRegularExpression>

int32_t DataSynchronizeChoice::mode() const
{
    // Insert and delete without update give 2 | 4 = 6; with no kind chosen the result is 0, which
    // DataSynchronizeRefusal turns down.
    return (update ? SyncModeModify : 0) | (insert ? SyncModeInsert : 0) | (remove ? SyncModeDelete : 0);
}

QStringList DataSynchronizeChoice::targetPath() const
{
    if (databaseLink.isEmpty())
        return {targetSchema};
    return {databaseLink, targetSchema};
}

QList<QPair<QString, QString>> ParseTablePairs(const QString &text)
{
    // Blanks and equals signs in a row count as one separator, so "EMP = EMP2" splits just as
    // "EMP=EMP2" does.
    static const QRegularExpression separators(QStringLiteral("[\\s=]+"));
    QList<QPair<QString, QString>> pairs;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList names = line.trimmed().split(separators, Qt::SkipEmptyParts);
        // A lone name is paired with itself, EMP giving (EMP, EMP); names after the second are
        // dropped.
        if (!names.isEmpty())
            pairs.append({names.first(), names.value(1, names.first())});
    }
    return pairs;
}

QString DataSynchronizeRefusal(const DataSynchronizeChoice &choice)
{
    // The first refused rule wins: with both schemas empty the user reads about the missing
    // source, not about equal schemas.
    const struct
    {
        bool refused;
        const char *key;
    } rules[] = {
        {choice.sourceConnection.isEmpty() || choice.sourceSchema.isEmpty(), "datasyncnosource"},
        {choice.targetSchema.isEmpty(), "datasyncnotarget"},
        {choice.databaseLink.isEmpty() &&
             choice.sourceSchema.compare(choice.targetSchema, Qt::CaseSensitive) == 0,
         "datasyncsameschema"},
        {choice.mode() == 0, "datasyncnomode"},
        {!choice.apply && choice.scriptPath.isEmpty(), "datasyncnooutput"},
    };
    for (const auto &rule : rules)
        if (rule.refused)
            return Localized(QString::fromLatin1(rule.key));
    return QString();
}

void ConfigureRecordSync(DBRecordsSyncDelegate &delegate, const DataSynchronizeChoice &choice)
{
    delegate.setSynchronizeMode(choice.mode());
    delegate.setSynchronizeInBothDirection(choice.bothDirections);
    delegate.setDoSynchronize(choice.apply);
    delegate.setCommitsOnError(choice.commitOnError);
    QVariantList pairs;
    // Flattened in order: (A, B) and (C, D) become A, B, C, D.
    for (const auto &[source, target] : choice.tablePairs)
        pairs << source << target;
    delegate.setTablesCorrespondences(pairs);
}

bool RunRecordSync(DBRecordsSyncDelegate &delegate, const DataSynchronizeChoice &choice,
                   SQLConnectionBase *connection)
{
    std::shared_ptr<DBSynchronizer> main =
        delegate.createNewDBSynchronizer(choice.sourcePath(), connection, choice.targetPath(), connection);
    if (!main)
        return false;
    main->synchronizeWithoutReordering();
    main.reset(); // closes the run's connections
    delegate.noteRunEnded();
    return true;
}
