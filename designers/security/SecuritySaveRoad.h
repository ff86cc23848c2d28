#pragma once

// The save of a user or role designer: the model's CREATE or ALTER statements, then the privilege
// editor's GRANT and REVOKE statements, one by one. A refused first model statement leaves the
// designer as it was; any later refusal stops the rest, keeps what ran and still reloads, so that
// the designer binds to what the server now holds while keeping the user's edits.

#include "designers/common/DesignerSaveRoad.h"

#include <QString>
#include <QStringList>
#include <functional>

enum class SecuritySaveResult { FirstFailed, LaterFailed, Saved };

struct SecuritySaveSteps
{
    std::function<QString(const QString &)> run; // the server's message, empty on success
    std::function<void()> reload;                // the lists of the designer's own server
    std::function<bool(const QString &)> findAndBind;
};

struct SecuritySaveOutcome
{
    SecuritySaveResult result = SecuritySaveResult::Saved;
    StatementRunOutcome run;
    bool found = false; // the saved name was found again and bound
    // A GRANT or REVOKE of the privilege editor reached the server: its pages read again what the
    // server holds. Otherwise they keep the user's edits for the next save.
    bool privilegesRan = true;
};

SecuritySaveOutcome RunSecuritySave(const QStringList &modelStatements, const QStringList &editorStatements,
                                    const QString &savedName, const SecuritySaveSteps &steps);
// The steps after the statements ran elsewhere (on the connection's worker), the first modelCount of
// them the model's: the reload and the lookup, on the main thread; steps.run is not used.
SecuritySaveOutcome FinishSecuritySave(const StatementRunOutcome &run, qsizetype modelCount,
                                       const QString &savedName, const SecuritySaveSteps &steps);
