#pragma once

#include "SQLParser/KParserFrontEnd.h"

// The engine of SQL Server (Transact-SQL): the common pipeline over the grammar installed for its code.
class KParserMSSQL final : public KParserFrontEnd
{
public:
    explicit KParserMSSQL(const KParserGrammar *grammar) : KParserFrontEnd(ConnTypeMSSQL, grammar) {}
};
