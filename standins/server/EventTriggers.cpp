/*
 * Recognises a CREATE, ALTER or DROP from its tokens and finds the enabled triggers that listen
 * for an event. ddlEventOf fills a DdlEvent; its event word is what eventTriggers matches against
 * the stored triggers, and its fields become the values eventAttributes gives for trigger bodies
 * to read. No state is kept between calls, and no trigger is run here.
 */
#include "standins/server/EventTriggers.h"

#include "standins/server/RewriterTokens.h"

#include <sqlite3.h>

namespace standin {

DdlEvent ddlEventOf(const std::string &sql, const std::string &schema)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    DdlEvent event;
    if (s.size() < 3)
        return event;
    const std::string first = upperCase(t[s[0]].text);
    if (first != "CREATE" && first != "ALTER" && first != "DROP")
        return event;
    size_t k = 1;
    if (first == "CREATE" && isWord(t[s[1]], "OR") && s.size() > 3 && isWord(t[s[2]], "REPLACE"))
        k = 3;
    // Modifiers may come in any number and order: CREATE GLOBAL TEMPORARY TABLE T moves k from 1
    // to 3, where the kind is then looked for.
    while (k < s.size() &&
           (isWord(t[s[k]], "GLOBAL") || isWord(t[s[k]], "TEMPORARY") || isWord(t[s[k]], "UNIQUE") ||
            isWord(t[s[k]], "BITMAP") || isWord(t[s[k]], "FORCE") || isWord(t[s[k]], "PUBLIC") ||
            isWord(t[s[k]], "EDITIONABLE")))
        ++k;
    static const char *const kinds[] = {"TABLE",     "VIEW",     "INDEX",   "SEQUENCE", "SYNONYM",
                                        "PROCEDURE", "FUNCTION", "PACKAGE", "TYPE",     "TRIGGER"};
    std::string kind;
    for (const char *candidate : kinds)
        if (k < s.size() && isWord(t[s[k]], candidate))
            kind = candidate;
    // ALTER SESSION, for one, names none of the kinds: the event word stays empty, which tells the
    // caller that no event is raised.
    if (kind.empty())
        return event;
    ++k;
    if ((kind == "PACKAGE" || kind == "TYPE") && k < s.size() && isWord(t[s[k]], "BODY")) {
        kind += " BODY";
        ++k;
    }
    if (k >= s.size() || !isName(t[s[k]]))
        return event;
    // The first name counts as an object of the session's schema until a dot and a second name
    // show it to be the owner: HR.EMP gives owner HR and name EMP.
    event.owner = schema;
    event.name = identifierName(t[s[k]]);
    if (k + 2 < s.size() && t[s[k + 1]].text == "." && isName(t[s[k + 2]])) {
        event.owner = event.name;
        event.name = identifierName(t[s[k + 2]]);
    }
    event.event = first;
    event.objectType = kind;
    return event;
}

std::map<std::string, std::string> eventAttributes(const DdlEvent &event, const std::string &user)
{
    return {{"ORA_SYSEVENT", event.event},
            {"ORA_DICT_OBJ_NAME", event.name},
            {"ORA_DICT_OBJ_OWNER", event.owner},
            {"ORA_DICT_OBJ_TYPE", event.objectType},
            {"ORA_LOGIN_USER", user}};
}

std::vector<EventTrigger> eventTriggers(sqlite3 *sys, const std::string &schema, const std::string &event,
                                        bool before)
{
    std::vector<EventTrigger> list;
    sqlite3_stmt *st = nullptr;
    // The blanks added around the stored event list and the wanted word make LIKE match whole
    // words, so DROP is found in 'CREATE OR DROP' but not inside a longer word. A query that
    // cannot be prepared gives an empty list.
    if (sqlite3_prepare_v2(
            sys,
            "SELECT OWNER, TRIGGER_NAME, coalesce(WHEN_CLAUSE, '') FROM STORED_TRIGGERS"
            " WHERE STATUS = 'ENABLED' AND TRIGGER_TYPE = ?1"
            " AND ((BASE_OBJECT_TYPE = 'SCHEMA' AND TABLE_OWNER = ?2) OR BASE_OBJECT_TYPE = 'DATABASE')"
            " AND ((' ' || TRIGGERING_EVENT || ' ') LIKE '% ' || ?3 || ' %'"
            " OR (?4 AND (' ' || TRIGGERING_EVENT || ' ') LIKE '% DDL %'))"
            " ORDER BY TRIGGER_NAME",
            -1, &st, nullptr) != SQLITE_OK)
        return list;
    const std::string type = before ? "BEFORE EVENT" : "AFTER EVENT";
    sqlite3_bind_text(st, 1, type.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, event.c_str(), -1, SQLITE_TRANSIENT);
    // DDL stands for the events of an object's definition, not for a logon.
    sqlite3_bind_int(st, 4, event == "CREATE" || event == "ALTER" || event == "DROP");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto text = [&](int i) {
            return std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
        };
        list.push_back({text(0), text(1), text(2)});
    }
    sqlite3_finalize(st);
    return list;
}

} // namespace standin
