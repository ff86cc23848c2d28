#pragma once

// The Oracle stand-alone procedure or function (and a routine of a package): what the dictionary
// lists of it, kept as the catalog texts.

#include "model/TAdmStoredProc.h"

// clang-format off
#define KORVANE_ORACLE_ROUTINE_TEXTS(X) \
    X(aggregate, Aggregate) \
    X(pipelined, Pipelined) \
    X(parallel, Parallel) \
    X(deterministicString, DeterministicString) \
    X(authID, AuthID) \
    X(createDate, CreateDate) \
    X(lastDDLTime, LastDDLTime) \
    X(timestamp, Timestamp) \
    X(implementationTypeOwner, ImplementationTypeOwner) \
    X(implementationTypeName, ImplementationTypeName) \
    X(interface, Interface) \
    X(subprogramID, SubprogramID) \
    X(overload, Overload) \
    X(dataObjectID, DataObjectID) \
    X(status, Status) \
    X(compiledDebug, CompiledDebug)
// clang-format on

class TAdmStoredProc_oracle : public TAdmStoredProc
{
public:
    std::shared_ptr<TAdmStoredProc> copyProc() const override;
    // The source text: "CREATE OR REPLACE\n" (or "CREATE\n") and the stored lines.
    void obtainObjectDetailWithReplace(bool replace);
    void obtainObjectDetail() override { obtainObjectDetailWithReplace(true); }
    // "ALTER PROCEDURE|FUNCTION owner.name action" (COMPILE, COMPILE DEBUG); a failure shows the
    // server's error.
    bool runAlterAction(const QString &action) override;

#define KORVANE_ROUTINE_TEXT(getter, Setter)                                                                 \
    QVariant getter() const override                                                                         \
    {                                                                                                        \
        return m_##getter;                                                                                   \
    }                                                                                                        \
    void set##Setter(const QVariant &value) override                                                         \
    {                                                                                                        \
        m_##getter = value.isNull() ? QStringLiteral("") : value.toString();                                 \
    }
    KORVANE_ORACLE_ROUTINE_TEXTS(KORVANE_ROUTINE_TEXT)
#undef KORVANE_ROUTINE_TEXT
    bool valid() const override
    {
        return m_valid;
    }
    void setValid(const bool &v) override
    {
        m_valid = v;
    }

private:
#define KORVANE_ROUTINE_FIELD(getter, Setter) QString m_##getter = QStringLiteral("");
    KORVANE_ORACLE_ROUTINE_TEXTS(KORVANE_ROUTINE_FIELD)
#undef KORVANE_ROUTINE_FIELD
    bool m_valid = false;
};
