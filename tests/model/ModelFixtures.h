#pragma once

// Shared fixtures of the object model tests: connections on the scripted socket double, an Oracle
// schema on a plain connection, a reversible saved-password store, and a catcher that answers the
// model's error alerts (with the check of an action that fails with one).

#include "support/access/ScriptedSocket.h"

#include <QStringList>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

class SavedPasswordStore;
class TAdmSchema;

namespace korvane::test {

// A closed connection base of the server type (no socket behind it): enough for quoting, case rules
// and version-dependent rules.
std::shared_ptr<SQLConnectionBase> PlainConnection(int serverType, int version = 0);

// An Oracle schema of the name on a PlainConnection of the release: the holder of objects whose
// statements and comparisons need no server.
struct PlainOracleSchema
{
    PlainOracleSchema(const QString &name, int version);
    std::shared_ptr<SQLConnectionBase> connection;
    std::shared_ptr<TAdmSchema> schema;
};

// The whole text of a golden statement file of tests/data/oracle-ddl/ (a message naming the file
// when it is missing).
QString OracleDdlGolden(const char *file);

// Installs a factory that makes every new model connection a ScriptedConnection on one server;
// the previous factory comes back at destruction.
class ScriptedConnections
{
public:
    ScriptedConnections();
    ~ScriptedConnections();
    std::shared_ptr<ScriptedServer> server = std::make_shared<ScriptedServer>();
    // The statements the server saw, without the liveness pings.
    QStringList statements() const;
};

// A store that keeps passwords reversibly scrambled (a stand-in for the real encrypted store).
class ReversiblePasswordStore
{
public:
    ReversiblePasswordStore();
    ~ReversiblePasswordStore();

private:
    std::shared_ptr<SavedPasswordStore> m_previous;
};

// Answers every modal alert shown while it lives, recording its titles and texts.
class AlertCatcher
{
public:
    AlertCatcher();
    ~AlertCatcher();
    QStringList texts() const { return m_texts; }
    QStringList titles() const { return m_titles; }
    // Runs the event loop until count alerts were answered (at most kAlertWaitMs: an alert after a
    // server's answer may take long on a busy machine); answers whether they were.
    bool waitFor(qsizetype count);
    static constexpr int kAlertWaitMs = 60000;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    QStringList m_texts;
    QStringList m_titles;
};

// Runs the action while an AlertCatcher lives: a success when it answers NO and an alert came whose
// text holds part; else what happened instead.
::testing::AssertionResult FailsWithAlert(const std::function<bool()> &action, const QString &part);

} // namespace korvane::test
