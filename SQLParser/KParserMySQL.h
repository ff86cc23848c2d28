#pragma once

#include "SQLParser/KParserFrontEnd.h"

// The engine of MySQL and MariaDB text: the common pipeline over the grammar installed for its code.
class KParserMySQL final : public KParserFrontEnd
{
public:
    explicit KParserMySQL(const KParserGrammar *grammar) : KParserFrontEnd(ConnTypeMySQL, grammar) {}
};
