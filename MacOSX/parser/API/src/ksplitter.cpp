/*
 * Passes plain C calls on to the splitter object behind the handle, whose statement list stays
 * between calls, so the count and the lookups answer for the last split.
 */
#include "MacOSX/parser/API/src/ksplitter.h"

#include "SQLSplitter/KSplitter.h"
#include "SQLSplitter/KSplitterMySQL.h"

KSplitter *ksplitter_create(ConnType type)
{
    return KSplitter::NewSplitter(type);
}

void ksplitter_free(KSplitter *s)
{
    delete s;
}

void ksplitter_split_statements(KSplitter *s, const char *text, uint64_t length)
{
    s->splitStatements(text, length);
}

void ksplitter_split_statements_from_pos(KSplitter *s, const char *text, uint64_t length, uint64_t pos)
{
    s->splitStatements(text, length, pos);
}

uint64_t ksplitter_number_of_statements(KSplitter *s)
{
    return s->statements().size();
}

SplitStatementRange *ksplitter_statement_at(KSplitter *s, uint64_t index)
{
    const auto &list = s->statements();
    // With three statements 2 is the last index answered; 3 gives null.
    return index < list.size() ? list[index] : nullptr;
}

SplitStatementRange *ksplitter_statement_at_position(KSplitter *s, uint64_t pos)
{
    return s->statementAt(pos);
}

void ksplitter_add_delimiter(KSplitter *s, const char *delimiter)
{
    // The cast gives null for a splitter of another dialect and for a null s, so nothing is pushed
    // then.
    if (auto *mysql = dynamic_cast<KSplitterMySQL *>(s))
        mysql->addDelimiter(delimiter, 0);
}

const char *ksplitter_current_delimiter(KSplitter *s)
{
    if (auto *mysql = dynamic_cast<KSplitterMySQL *>(s))
        return mysql->currentDelimiter();
    return ";";
}
