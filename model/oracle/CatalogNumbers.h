#pragma once

#include <QString>
#include <cstdint>

// A count or degree as the dictionary writes it: empty or blank text gives 0, a leading integer (after
// blanks) is taken, and any other text (DEFAULT) leaves the value as it was.
int64_t CatalogLeadingInteger(const QString &text, int64_t unchanged);
