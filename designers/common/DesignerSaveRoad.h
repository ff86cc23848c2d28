#pragma once

// The save road every designer follows: its statements run one by one in order, an empty server
// message is success and the first failure stops the rest; after success the main window's list of
// the kind is refreshed, the holder's own list reloaded when the main window shows another one, and
// the designer looks the saved name up and binds itself to the object found.

#include <QString>
#include <QStringList>
#include <functional>

struct StatementRunOutcome
{
    int failedAt = -1; // the index of the statement the server refused, -1 when all ran
    QString message;   // the server's message of that statement
    bool succeeded() const { return failedAt < 0; }
};

// run answers the server's message of one statement, empty on success.
StatementRunOutcome RunStatementsInOrder(const QStringList &statements,
                                         const std::function<QString(const QString &)> &run);

struct DesignerSaveSteps
{
    std::function<QString(const QString &)> run;
    // The two reads of the list answer their failure, empty when every row arrived.
    std::function<QString()> refreshMainList;         // the main window's refresh action of the kind
    std::function<bool()> holderIsSelected;           // the main window shows the holder's list
    std::function<QString()> reloadHolderList;        // reloads it without reporting errors
    std::function<bool(const QString &)> findAndBind; // NO when the name is not in the holder's list
};

enum class DesignerSaveResult { Saved, StatementFailed, NotFoundAgain };

struct DesignerSaveOutcome
{
    DesignerSaveResult result = DesignerSaveResult::Saved;
    StatementRunOutcome run;
    // After statements that all ran: the failure of the list read the lookup went by. The list then
    // says nothing of the object (not found, or found as an older read left it), and the designer keeps
    // what the Save sent instead.
    QString reloadError;
    bool listUnread() const { return !reloadError.isEmpty(); }
};

DesignerSaveOutcome RunDesignerSave(const QStringList &statements, const QString &savedName,
                                    const DesignerSaveSteps &steps);
// The steps after the statements ran (they ran elsewhere, on the connection's worker): the lists and
// the lookup, on the main thread; steps.run is not used.
DesignerSaveOutcome FinishDesignerSave(const StatementRunOutcome &run, const QString &savedName,
                                       const DesignerSaveSteps &steps);
