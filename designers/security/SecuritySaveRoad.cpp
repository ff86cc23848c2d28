/*
 * Runs a security designer's statements in order, classes the outcome by the index at which the
 * run stopped, then reloads and rebinds unless the first model statement was refused.
 */
#include "designers/security/SecuritySaveRoad.h"

#include "designers/common/DesignerSaveRoad.h"

SecuritySaveOutcome RunSecuritySave(const QStringList &modelStatements, const QStringList &editorStatements,
                                    const QString &savedName, const SecuritySaveSteps &steps)
{
    return FinishSecuritySave(RunStatementsInOrder(modelStatements + editorStatements, steps.run),
                              modelStatements.size(), savedName, steps);
}

SecuritySaveOutcome FinishSecuritySave(const StatementRunOutcome &run, qsizetype modelCount,
                                       const QString &savedName, const SecuritySaveSteps &steps)
{
    SecuritySaveOutcome outcome;
    outcome.run = run;
    // With two model statements, a stop at index 2 means the first privilege statement was refused
    // and none ran; a stop at 3 means one did.
    outcome.privilegesRan = run.succeeded() || run.failedAt > modelCount;
    if (!outcome.run.succeeded() && outcome.run.failedAt == 0 && modelCount > 0) {
        outcome.result = SecuritySaveResult::FirstFailed;
        return outcome;
    }
    outcome.result = outcome.run.succeeded() ? SecuritySaveResult::Saved : SecuritySaveResult::LaterFailed;
    steps.reload();
    outcome.found = steps.findAndBind(savedName);
    return outcome;
}
