#pragma once

#include <QString>

// The Finder-like text collation of every sortable list: digit runs compare by numeric value,
// composed and decomposed forms are equal, full-width and half-width forms are equal, punctuation
// counts, and case and accents stay significant. Uses the user's locale. Answers -1, 0 or 1.
int finderCompare(const QString &left, const QString &right);
// A key whose byte order (memcmp, shorter first on a tie) is the order of finderCompare: long lists
// sort on keys made once per text.
QByteArray finderSortKey(const QString &text);
// Character by character by Unicode value (code points, not UTF-16 units), case-sensitive, without
// locale rules; composed and decomposed forms are equal and a prefix comes first. Answers -1, 0 or 1.
int PlainTextCompare(const QString &a, const QString &b);
// While one is alive on a thread, finderCompare and finderSortKey there make each text's key once and
// compare keys: a command sorting long lists (the tree's rows, then the list's) collates each name once
// instead of at every comparison. Scopes nest; the keys go with the outermost.
class FinderSortKeyScope
{
public:
    FinderSortKeyScope();
    ~FinderSortKeyScope();
    FinderSortKeyScope(const FinderSortKeyScope &) = delete;
    FinderSortKeyScope &operator=(const FinderSortKeyScope &) = delete;
};
// Either text may be missing (null): two missing texts tie, a missing one comes first.
int finderCompare(const QString *left, const QString *right);

// The locale whose collation rules apply (e.g. "en_US"); empty: the user's own. Tests pin it.
void setFinderCompareLocale(const QString &locale);
