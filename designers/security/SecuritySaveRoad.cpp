#include "designers/security/SecuritySaveRoad.h"

SecuritySaveOutcome RunSecuritySave(const QStringList &modelStatements, const QStringList &editorStatements,
                                    const QString &savedName, const SecuritySaveSteps &steps)
{
    SecuritySaveOutcome outcome;
    outcome.run = RunStatementsInOrder(modelStatements + editorStatements, steps.run);
    if (!outcome.run.succeeded() && outcome.run.failedAt == 0 && !modelStatements.isEmpty()) {
        outcome.result = SecuritySaveResult::FirstFailed;
        return outcome;
    }
    outcome.result = outcome.run.succeeded() ? SecuritySaveResult::Saved : SecuritySaveResult::LaterFailed;
    steps.reload();
    outcome.found = steps.findAndBind(savedName);
    return outcome;
}
