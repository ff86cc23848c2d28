/*
 * Takes a DML statement apart by its tokens and finds the stored triggers that fire for it. The
 * DmlTarget that dmlTarget fills is the input of firingTriggers: owner and table select the
 * trigger rows, the kind gives the event word, and setColumns decides about UPDATE OF triggers.
 * namesTable and singleRowInsert are separate token scans that need no database. No state is kept
 * between calls.
 */
#include "standins/server/TableTriggers.h"

#include "standins/server/CatalogStatements.h"

#include <algorithm>

namespace standin {

DmlTarget dmlTarget(const std::string &sql, const std::string &schema)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    DmlTarget target;
    // Index of the table name among the solid tokens: 1 for UPDATE t and DELETE t, 2 once INTO or
    // FROM stands before it.
    size_t k = 1;
    if (s.empty())
        return target;
    if (isWord(t[s[0]], "INSERT") && s.size() > 2 && isWord(t[s[1]], "INTO")) {
        target.kind = DmlTarget::Insert;
        k = 2;
    } else if (isWord(t[s[0]], "UPDATE")) {
        target.kind = DmlTarget::Update;
    } else if (isWord(t[s[0]], "DELETE")) {
        target.kind = DmlTarget::Delete;
        if (s.size() > 1 && isWord(t[s[1]], "FROM"))
            k = 2;
    } else {
        return target;
    }
    // A target that is no plain name, such as the parenthesis of DELETE FROM (SELECT ...), gives a
    // fresh result, because the kind is already set in this one and must go back to None.
    if (k >= s.size() || (t[s[k]].kind != Token::Word && t[s[k]].kind != Token::Quoted))
        return {};
    target.owner = schema;
    target.table = identifierName(t[s[k]]);
    // For owner.table the first name turns out to be the owner. Moving k on to the table name lets
    // the SET scan below start right after it.
    if (k + 2 < s.size() && t[s[k + 1]].text == ".") {
        target.owner = target.table;
        target.table = identifierName(t[s[k + 2]]);
        k += 2;
    }
    if (target.kind == DmlTarget::Update) {
        // The names before each "=" at the SET list's top level.
        int depth = 0;
        bool inSet = false;
        for (size_t j = k + 1; j < s.size(); ++j) {
            const Token &w = t[s[j]];
            // Depth keeps subqueries out. In SET a = (SELECT b FROM u WHERE b = 1), c = 2 the
            // inner WHERE does not end the scan and the inner b is not collected, so the result is
            // a and c.
            depth += w.text == "(" ? 1 : w.text == ")" ? -1 : 0;
            if (depth == 0 && isWord(w, "SET"))
                inSet = true;
            else if (depth == 0 && isWord(w, "WHERE"))
                break;
            else if (inSet && depth == 0 && j + 1 < s.size() && t[s[j + 1]].text == "=" &&
                     (w.kind == Token::Word || w.kind == Token::Quoted))
                target.setColumns.push_back(identifierName(w));
        }
    }
    return target;
}

bool namesTable(const std::string &sql, const std::string &table)
{
    // The comparison is by whole identifier, so text inside a string literal does not count, while
    // a name after an owner and a dot does.
    for (const Token &t : tokenize(sql))
        if ((t.kind == Token::Word || t.kind == Token::Quoted) && identifierName(t) == table)
            return true;
    return false;
}

bool singleRowInsert(const std::string &sql)
{
    bool insert = false, values = false;
    for (const Token &t : tokenize(sql)) {
        if (t.kind != Token::Word)
            continue;
        // Quoted identifiers were skipped above, so a column called "ALL" does not end the scan
        // here. A SELECT nested in the VALUES list does.
        if (isWord(t, "SELECT") || isWord(t, "ALL") || isWord(t, "FIRST"))
            return false; // INSERT ... SELECT, or into several tables
        insert = insert || isWord(t, "INSERT");
        values = values || isWord(t, "VALUES");
    }
    return insert && values;
}

std::vector<TableTrigger> firingTriggers(sqlite3 *sys, const DmlTarget &target)
{
    std::vector<TableTrigger> list;
    if (target.kind == DmlTarget::None)
        return list;
    const char *event = target.kind == DmlTarget::Insert   ? "INSERT"
                        : target.kind == DmlTarget::Update ? "UPDATE"
                                                           : "DELETE";
    sqlite3_stmt *st = nullptr;
    // The blanks put around TRIGGERING_EVENT make the match one of whole words: "INSERT OR UPDATE"
    // is found for UPDATE wherever the word stands. NOT LIKE yields 0 for the BEFORE types and 1
    // for the others, which sorts BEFORE first.
    if (sqlite3_prepare_v2(
            sys,
            "SELECT OWNER, TRIGGER_NAME, TRIGGER_TYPE, REFERENCING_NAMES, coalesce(WHEN_CLAUSE, ''),"
            " BASE_OBJECT_TYPE"
            " FROM STORED_TRIGGERS WHERE TABLE_OWNER = ?1 AND TABLE_NAME = ?2 AND STATUS = 'ENABLED'"
            " AND (' ' || TRIGGERING_EVENT || ' ') LIKE '% ' || ?3 || ' %'"
            " AND (TRIGGER_TYPE LIKE 'BEFORE%' OR TRIGGER_TYPE LIKE 'AFTER%' OR TRIGGER_TYPE IN ('INSTEAD OF', 'COMPOUND'))"
            " ORDER BY TRIGGER_TYPE NOT LIKE 'BEFORE%', TRIGGER_NAME",
            -1, &st, nullptr) != SQLITE_OK)
        return list;
    sqlite3_bind_text(st, 1, target.owner.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, target.table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, event, -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // sqlite3_column_text returns a null pointer for SQL NULL, from which no std::string may
        // be built. That is why the query wraps WHEN_CLAUSE in coalesce.
        const auto text = [&](int i) {
            return std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
        };
        TableTrigger trigger;
        trigger.owner = text(0);
        trigger.name = text(1);
        const std::string type = text(2);
        trigger.before = type.rfind("BEFORE", 0) == 0;
        trigger.compound = type == "COMPOUND";
        // A compound trigger counts as INSTEAD OF when its base object is a view, which its type
        // alone does not tell.
        trigger.insteadOf = type == "INSTEAD OF" || (trigger.compound && text(5) == "VIEW");
        trigger.rowLevel =
            trigger.insteadOf || trigger.compound || type.find("EACH ROW") != std::string::npos;
        // "REFERENCING NEW AS n OLD AS o"
        const std::vector<std::string> words = [&] {
            std::vector<std::string> w;
            const std::string r = text(3);
            for (size_t a = 0, b; a < r.size(); a = b + 1) {
                b = r.find(' ', a);
                b = b == std::string::npos ? r.size() : b;
                w.push_back(r.substr(a, b - a));
            }
            return w;
        }();
        // The names are found by position: in REFERENCING NEW AS n OLD AS o, word 3 is n and word
        // 6 is o. A shorter text falls back to NEW and OLD.
        trigger.newName = words.size() > 3 ? words[3] : "NEW";
        trigger.oldName = words.size() > 6 ? words[6] : "OLD";
        trigger.when = text(4);
        list.push_back(trigger);
    }
    sqlite3_finalize(st);
    // A trigger that FOLLOWS another of its timing fires after it.
    const std::vector<std::string> orderings =
        query(sys,
              "SELECT TRIGGER_OWNER || '.' || TRIGGER_NAME || ' ' || REFERENCED_TRIGGER_OWNER || '.' || "
              "REFERENCED_TRIGGER_NAME FROM STORED_TRIGGER_ORDERING WHERE ORDERING_TYPE = 'FOLLOWS'",
              {});
    const auto follows = [&](const TableTrigger &a, const TableTrigger &b) {
        return std::find(orderings.begin(), orderings.end(),
                         a.owner + "." + a.name + " " + b.owner + "." + b.name) != orderings.end();
    };
    // Neighbours of the same timing are swapped when the first follows the second: with A FOLLOWS
    // B, the name order A, B becomes B, A. The number of passes is fixed by the list's size, so
    // orderings that form a circle end as well.
    for (size_t pass = 0; pass < list.size(); ++pass)
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i].before == list[i + 1].before && follows(list[i], list[i + 1]))
                std::swap(list[i], list[i + 1]);
    if (target.kind != DmlTarget::Update)
        return list;
    // UPDATE OF fires only when the SET list names one of its columns.
    std::vector<TableTrigger> fitting;
    for (const TableTrigger &trigger : list) {
        const std::vector<std::string> columns = query(
            sys, "SELECT COLUMN_NAME FROM STORED_TRIGGER_COLS WHERE TRIGGER_OWNER = ? AND TRIGGER_NAME = ?",
            {trigger.owner, trigger.name});
        // A trigger without stored columns is a plain UPDATE trigger and fires whatever the SET
        // list names.
        if (columns.empty() || std::any_of(columns.begin(), columns.end(), [&](const std::string &c) {
                return std::find(target.setColumns.begin(), target.setColumns.end(), c) !=
                       target.setColumns.end();
            }))
            fitting.push_back(trigger);
    }
    return fitting;
}

} // namespace standin
