#pragma once

#include <QString>

// The Finder-like text comparison: numbers in the text compare by value, letter case is ignored.
// Answers <0, 0 or >0.
int finderCompare(const QString &left, const QString &right);
