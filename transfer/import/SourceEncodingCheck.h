#pragma once

// Whether an import file reads in the encoding chosen for it: the run warns once, at the first byte
// that does not, instead of importing garbled text without a word.

#include <QString>
#include <cstdint>
#include <optional>

// The 1-based line of the file's first byte that is not valid in the encoding; none when every byte
// is, or when the file cannot be read or the encoding has no converter here. Encodings whose line
// ends are not single bytes (UTF-16, UTF-32) are not checked.
std::optional<int64_t> FirstInvalidLine(const QString &path, uint64_t encoding);
