#pragma once

// The selection written as a string literal of a programming language (the editor's message 10014,
// tags of its Copy With Quotes menu). Each line becomes one literal; lines are joined the way the
// language continues a string expression. Plain C++ over UTF-8.

#include <string>
#include <string_view>

enum StringLiteralLanguage {
    kQuoteJavaCSharp = 1601,
    kQuoteCCpp = 1602,
    kQuotePHPPerl = 1603,
    kQuoteDelphi = 1604,
    kQuoteObjectiveC = 1605,
};

// Empty for an unknown tag.
std::string QuoteAsStringLiteral(std::string_view text, int languageTag);
