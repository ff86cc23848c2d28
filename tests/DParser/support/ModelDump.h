// Canonical text of SELECT models, so that grammar tests compare one string per case.
//
// One line per record, children indented by two spaces:
//   select d=<distinct code>
//     col '<complex text>' [as <part>] = <expr>        a column with an expression
//     col <parts>                                       a star column (* or t.*)
//     from
//       tab '<complex>' <parts> [as <part>]             a table node
//       join '<operator>'[ on <expr>][^<parens>]        a join node, its two operands below it
//       paren^<count>                                   a parenthesised table, its operand below it
//     where <expr> / having <expr>
//     group '<text>' / order '<text>', then one "item <expr>[ desc][ nulls=<n>]" line per column
//     limit '<whole>' limit=<text> offset=<text>
// A name part is NAME:formatted@offset, offset from the model's SELECT keyword, with /<quote> when quoted
// and #<length> when the length differs from the formatted text's; a name with no text is NAME alone. Dotted
// parts are joined by ".". An expression is its names, or 'text' for a leaf without names; operands follow in
// "(left op right)" with _ for an absent operand; then ^<parens>, {list items} and !AGG(param).
#pragma once

#include "DParser/src/common/dparser.h"

#include <string>

std::string DumpModel(DParserSelectModel *model);
std::string DumpExpr(DParserSelectModel *model, DParserExpr *expr);
// Every model of the handle in the order they were completed.
std::string DumpModels(DParser *parser);
