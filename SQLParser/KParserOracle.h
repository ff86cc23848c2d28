#pragma once

#include "SQLParser/KParserFrontEnd.h"

// The engine of Oracle SQL and PL/SQL: the common pipeline over the grammar installed for its code.
class KParserOracle final : public KParserFrontEnd
{
public:
    explicit KParserOracle(const KParserGrammar *grammar) : KParserFrontEnd(ConnTypeOracle, grammar) {}
};
