#pragma once

// Script splitting: a script given as text, or as bytes in some encoding, becomes its list of
// statements. MyParseScript is the entry point of the program (the batch runner, the query window);
// ParseScript and ParseScript_WC are the older splitters that build statements from tokens.
// "Nothing" (std::nullopt) answers an empty, undecodable or unconvertible script; it is not an error.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>

class SQLConnection;
class QObject;
class QProgressBar;

using SQLScript = std::variant<QString, QByteArray>;

// flag and extra are accepted and not used (callers pass 0 and nothing, or 1 and a progress
// indicator); backup matters only in wide-character mode.
std::optional<QStringList> MyParseScript(const SQLScript &script, SQLConnection *connection,
                                         uint64_t encoding, int flag = 0, QObject *extra = nullptr,
                                         uint64_t *offsetOut = nullptr, const QObject *backup = nullptr);
std::optional<QStringList> MyAnsiParseScript(const SQLScript &script, SQLConnection *connection,
                                             uint64_t encoding, uint64_t *offsetOut = nullptr);
// The only statement when there is exactly one, else nothing.
std::optional<QString> MyParseQuery(const SQLScript &script, SQLConnection *connection, uint64_t encoding,
                                    int flag = 0, QObject *extra = nullptr, uint64_t *offsetOut = nullptr,
                                    const QObject *backup = nullptr);
// The script as bytes in the encoding the chosen mode parses (UTF-16 in wide mode, else UTF-8 for a
// UTF-16 encoding and the given one otherwise); nothing when it cannot be converted.
std::optional<QByteArray> CorrectToDataInProperParseMode(const SQLScript &script, uint64_t encoding,
                                                         uint64_t *encodingOut, bool byteMode);

std::optional<QStringList> ParseScript(const QString &text, SQLConnection *connection,
                                       QProgressBar *progress = nullptr);
std::optional<QStringList> ParseScript_WC(const QString &text, SQLConnection *connection,
                                          QProgressBar *progress = nullptr);
