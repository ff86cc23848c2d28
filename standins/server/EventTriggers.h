#pragma once

// The schema and database triggers of system events the stand-in raises: CREATE, ALTER and DROP of
// an object (and DDL for any of them), before and after the statement, and LOGON after a session
// began, with the event's attributes
// their bodies read as ORA_SYSEVENT, ORA_DICT_OBJ_NAME, ORA_DICT_OBJ_OWNER, ORA_DICT_OBJ_TYPE and
// ORA_LOGIN_USER.

#include <map>
#include <string>
#include <vector>

struct sqlite3;

namespace standin {

struct DdlEvent
{
    std::string event; // CREATE, ALTER or DROP; empty for another statement
    std::string objectType, owner, name;
};
// The event a statement of a session in `schema` raises.
DdlEvent ddlEventOf(const std::string &sql, const std::string &schema);
// The ORA_ attributes of the event for a session of `user`.
std::map<std::string, std::string> eventAttributes(const DdlEvent &event, const std::string &user);

struct EventTrigger
{
    std::string owner, name, when;
};
// The enabled triggers of the schema and of the database on the event (or on DDL), BEFORE or AFTER
// it, in name order.
std::vector<EventTrigger> eventTriggers(sqlite3 *sys, const std::string &schema, const std::string &event,
                                        bool before);

} // namespace standin
