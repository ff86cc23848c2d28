#pragma once

#include <QString>
#include <functional>

// A set of UTF-16 code units given by a membership test: the scanner's skipped and punctuation sets and
// the tokenizer's span operations take one. Copies share the test.
class CharacterSet
{
public:
    CharacterSet() = default; // the empty set
    explicit CharacterSet(std::function<bool(QChar)> contains) : m_contains(std::move(contains)) {}

    static CharacterSet fromCharacters(const QString &characters);
    // White space (the Unicode space separators and the tab).
    static CharacterSet whitespace();
    // White space and the line ends U+000A to U+000D, U+0085, U+2028, U+2029.
    static CharacterSet whitespaceAndNewlines();

    bool contains(QChar c) const { return m_contains && m_contains(c); }
    CharacterSet united(const CharacterSet &other) const;
    CharacterSet without(const CharacterSet &other) const;

private:
    std::function<bool(QChar)> m_contains;
};

bool isWhitespace(QChar c);
bool isBlank(QChar c);
