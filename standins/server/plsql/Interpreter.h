#pragma once

// Runs anonymous blocks and stored routines over a Host. Package state lives in SessionState, one per
// session; each call into the engine runs with a step budget and answers Break (ORA-01013) between
// statements and loop turns.

#include "standins/server/plsql/Host.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plsql {

class SessionState
{
public:
    SessionState();
    ~SessionState();
    struct Impl;
    Impl &impl() { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

struct BlockOutcome
{
    Failure error;                                    // the whole error text with its ORA-06512 lines
    std::vector<std::pair<uint32_t, Value>> outBinds; // the binds the block assigned, by position
};

// Runs the text of an anonymous block; binds are numbered by their first appearance (from 1). A text
// assigned to a bind longer than its room (0: any) fails as the client's buffer is too small.
BlockOutcome runBlock(Host &host, SessionState &state, const std::string &text,
                      const std::vector<Value> &binds, const std::vector<size_t> &rooms = {});

// Calls a stored function (owner.name, or a package member owner.package.name) with IN arguments, as
// SQL does; `fromSql` refuses DML inside (ORA-14551).
Failure callFunction(Host &host, SessionState &state, const std::string &owner, const std::string &package,
                     const std::string &name, const std::vector<Value> &args, Value *result);

// The columns a query reads of the collection a stored function returns (TABLE(f(...))): its elements'
// fields, or COLUMN_VALUE; empty when it returns no collection.
Failure collectionColumns(Host &host, SessionState &state, const std::string &owner,
                          const std::string &package, const std::string &name,
                          std::vector<std::string> *columns);

// The row a table trigger fires for: its :NEW and :OLD values by column (empty for a statement
// trigger) and the event.
struct TriggerRow
{
    std::string newName = "NEW", oldName = "OLD";
    std::map<std::string, Value> newRow, oldRow;
    bool inserting = false, updating = false, deleting = false;
    bool rowLevel = false, before = false; // :NEW may be assigned only before the row is written
    bool changed = false;                  // the trigger assigned :NEW
};

// Runs a table trigger (owner.name, its parsed block, its WHEN condition or empty); a failure carries
// ORA-04088 naming it.
Failure runTrigger(Host &host, SessionState &state, const std::string &owner, const std::string &name,
                   const Unit &body, const std::string &when, TriggerRow &row);

// The declarations of a compound trigger, shared by its sections through one statement.
struct CompoundState;

// Runs one timing point's section of a compound trigger (nothing when it has none); `shared` starts
// null and carries the trigger's declarations from one point to the next. The WHEN condition holds
// for the row points.
Failure runTriggerPoint(Host &host, SessionState &state, const std::string &owner, const std::string &name,
                        const std::shared_ptr<const Unit> &body, const std::string &when,
                        const std::string &point, TriggerRow &row, std::shared_ptr<CompoundState> &shared);

// The bind names of a block in their order of first appearance.
std::vector<std::string> blockBinds(const std::string &text);

// Deepest nesting of calls before ORA-06500.
inline constexpr int kMaxCallDepth = 200;

} // namespace plsql
