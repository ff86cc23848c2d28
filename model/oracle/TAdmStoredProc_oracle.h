#pragma once

// The Oracle stand-alone procedure or function (and a routine of a package): what the dictionary
// lists of it, kept as the catalog texts.

#include "model/DefinitionRead.h"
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

// Where a routine's name stands in its source: the first token after the first PROCEDURE or
// FUNCTION keyword that is no comment, read in the connection's encoding; positions are characters
// of the source text.
struct RoutineNameToken
{
    bool found = false;
    qsizetype start = 0, length = 0;
    QString following; // the token after the name, empty at the end of the text
};

class TAdmStoredProc_oracle : public TAdmStoredProc
{
public:
    static RoutineNameToken FindNameToken(const QString &source, const SQLConnectionBase *connection);
    // The name after the text's last END when it names the routine (END name;): a copy under a new
    // name renames it there too, or the server refuses the copy's body.
    static RoutineNameToken FindEndLabelToken(const QString &source, const QString &name,
                                              const SQLConnectionBase *connection);
    // -1 when the texts before the names and those from the names on are equal once spaces and tabs
    // are trimmed from their ends; else 13. The plain form reads on the holder's connection.
    int compare(const TAdmStoredProc *loaded, const SQLConnectionBase *connection) const;
    int compare(const TAdmStoredProc *loaded) const override;
    // Nothing when the loaded routine is given and equal; else the source, with the schema-qualified
    // name in place of a bare one when asked.
    QString GetAddChangeSQL(const TAdmStoredProc *loaded, const QString &, SQLConnectionBase *connection,
                            bool includeSchemaName) override;
    // The source read again from the dictionary under the first free name of the target schema.
    bool duplicateTo(TAdmObject *target) override;
    // The server's DDL of the routine with the target's schema and the new name in its identity.
    bool runDuplicateSQL(TAdmObjectSpace *schema, const QString &procName) override;
    // DROP type owner.name through the holder.
    bool drop() override;
    // ALTER type owner.name action on the holder's connection; a server error is shown.
    bool runAlterAction(const QString &action) override;
    // Execute alone before 9.0; debug, then execute.
    QStringList GetSupportedPrivs() const override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;
    std::shared_ptr<TAdmStoredProc> copyProc() const override;
    // The source text: "CREATE OR REPLACE\n" (or "CREATE\n") and the stored lines.
    // How the read of the source ended; a cut leaves the definition as it was.
    DefinitionRead obtainObjectDetailWithReplace(bool replace);
    void obtainObjectDetail() override { (void)obtainObjectDetailWithReplace(true); }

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
    QList<QPair<QString, QString>> informationRows();
    SQLConnectionBase *holderConnection() const;

#define KORVANE_ROUTINE_FIELD(getter, Setter) QString m_##getter = QStringLiteral("");
    KORVANE_ORACLE_ROUTINE_TEXTS(KORVANE_ROUTINE_FIELD)
#undef KORVANE_ROUTINE_FIELD
    bool m_valid = false;
};
