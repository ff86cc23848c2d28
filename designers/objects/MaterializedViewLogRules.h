#pragma once

// The materialized view log designer's form as values and the statements built from it: CREATE for
// a new log, ALTER of what differs from the log as loaded (an option the log has is fixed, so only
// options still enabled are added).

#include "model/oracle/TAdmPhysicalAttributes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class FormatContext;
class TAdmMaterializedViewLog;

struct MaterializedViewLogOption
{
    bool on = false;
    bool enabled = true; // off for an option the log already records
};

struct MaterializedViewLogForm
{
    QString schema; // the master's; empty: the session's own
    QString master;
    MaterializedViewLogOption objectId, primaryKey, rowId, sequence;
    QString newValues; // "", "INCLUDING" or "EXCLUDING"
    QString cache;     // "", "CACHE" or "NOCACHE"
    QString logging;   // "", "LOGGING" or "NOLOGGING"
    QString tablespace;
    bool parallel = false;
    QString degree;
    QStringList filterColumns;       // the ticked ones
    TAdmPhysicalAttributes phyAttrs; // the physical attributes sheet's values
};

// What the log as loaded shows in the form.
MaterializedViewLogForm MaterializedViewLogFormOfModel(TAdmMaterializedViewLog &log);

QString MaterializedViewLogCreateSQL(const MaterializedViewLogForm &form, int32_t version,
                                     const FormatContext *context);
// The empty text when nothing differs from the log as loaded.
QString MaterializedViewLogAlterSQL(const MaterializedViewLogForm &form, TAdmMaterializedViewLog &loaded,
                                    int32_t version, const FormatContext *context);
