#pragma once

#include <QString>

// Whether the unit's text declares the variable (a parameter or a local) with a numeric type, so that
// a new value must be a number. A type anchored elsewhere (%TYPE, %ROWTYPE) or not named in the text
// counts as not numeric: the server judges the value.
bool DeclaredAsNumber(const QString &source, const QString &variable);

// A value a numeric variable takes: a number (a sign, a decimal point, an exponent) or NULL.
bool IsNumberValue(const QString &typed);
