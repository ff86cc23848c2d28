#include "designers/common/DesignerSaveRoad.h"

StatementRunOutcome RunStatementsInOrder(const QStringList &statements,
                                         const std::function<QString(const QString &)> &run)
{
    StatementRunOutcome outcome;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const QString message = run(statements[i]);
        if (!message.isEmpty()) {
            outcome.failedAt = static_cast<int>(i);
            outcome.message = message;
            return outcome;
        }
    }
    return outcome;
}

DesignerSaveOutcome RunDesignerSave(const QStringList &statements, const QString &savedName,
                                    const DesignerSaveSteps &steps)
{
    return FinishDesignerSave(RunStatementsInOrder(statements, steps.run), savedName, steps);
}

DesignerSaveOutcome FinishDesignerSave(const StatementRunOutcome &run, const QString &savedName,
                                       const DesignerSaveSteps &steps)
{
    DesignerSaveOutcome outcome;
    outcome.run = run;
    if (!outcome.run.succeeded()) {
        outcome.result = DesignerSaveResult::StatementFailed;
        return outcome;
    }
    // The shown list is the holder's only when the main window shows the holder.
    const QString shownFailure = steps.refreshMainList();
    const bool selected = steps.holderIsSelected();
    outcome.reloadError = selected ? shownFailure : steps.reloadHolderList();
    // A main window that has not reloaded the shown list yet, or whose read failed, is not trusted: the
    // holder's own list is read once more before the name counts as gone.
    bool found = steps.findAndBind(savedName);
    if (selected && (!found || outcome.listUnread())) {
        outcome.reloadError = steps.reloadHolderList();
        found = steps.findAndBind(savedName);
    }
    if (!found)
        outcome.result = DesignerSaveResult::NotFoundAgain;
    return outcome;
}
