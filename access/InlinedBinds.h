#pragma once

// The text of a bind statement with its values written in as literals, for a socket that sends
// statement texts only (the HTTP tunnel): each ":name" outside quotes and comments, in order, takes the
// value of its position. Dates and times are converted from their text, text is quoted and escaped,
// NULL is written as such.

#include <QString>
#include <optional>

class BindSQL;
class FormatContext;

// Null when a value cannot be written as a literal (a large object, raw bytes, a server file, an output
// variable) or the statement's placeholders do not match its values: the statement must then fail.
std::optional<QString> InlinedBindStatement(const QString &statement, const BindSQL &bind,
                                            const FormatContext &connection);
