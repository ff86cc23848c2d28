#pragma once

// The ranges of the beautifier's number options, shared by the options window, the editor that reads
// the stored options and the formatter. A level is tab size blanks, so an unbounded tab size would
// ask for unbounded memory on every indented line.
struct SQLFormatLimit
{
    int lowest;
    int highest;
    int fallback; // the default, and what a value out of range reads back as
    const char *refusalKey;

    constexpr bool holds(long long value) const { return value >= lowest && value <= highest; }
    constexpr int within(long long value) const { return holds(value) ? static_cast<int>(value) : fallback; }
};

inline constexpr SQLFormatLimit kSQLFormatTabSize{0, 99, 4, "inputmustbetween0and99"};
inline constexpr SQLFormatLimit kSQLFormatShortBraceLength{0, 999, 30, "inputmustbetween0and999"};
