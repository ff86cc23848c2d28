#pragma once

#include "SQLParser/KParserFrontEnd.h"

// The engine of SQLite: the common pipeline over the grammar installed for its code.
class KParserSQLite final : public KParserFrontEnd
{
public:
    explicit KParserSQLite(const KParserGrammar *grammar) : KParserFrontEnd(ConnTypeSQLite, grammar) {}
};
