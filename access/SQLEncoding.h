#pragma once

// Text encodings are the platform's string-encoding numbers: 1 ASCII, 3 Japanese EUC, 4 UTF-8,
// 5 ISO Latin 1, 7 non-lossy ASCII, 8 Shift-JIS, 9 ISO Latin 2, 10 UTF-16, 11 Windows-1251,
// 15 Windows-1250, 30 Mac Roman; others are 0x80000000 | a Core Foundation encoding number.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class SQLContext;
class SQLConnectionBase;
class QMenu;
class QObject;

// The text's bytes in the encoding, characters the encoding cannot hold replaced (never a failure).
// *length gets the byte count; the bytes are followed by two zero bytes. A null text gives a null array.
QByteArray cStringFromString(const QString &text, uint64_t encoding, uint64_t *length);
// The bytes decoded in the encoding; ISO Latin 1 when they are not valid in it. No bytes: empty text.
QString stringFromCString(const char *bytes, uint64_t length, uint64_t encoding);
// The one byte that writes the character in the encoding (ASCII writes itself); nothing when the
// encoding takes more than one byte for it or cannot hold it.
std::optional<char> oneByteInEncoding(QChar character, uint64_t encoding);

uint64_t defaultEncodingForServerType(int32_t serverType);
QString MySQLCharsetFromStringEncoding(uint64_t encoding, int32_t serverVersion);

class SQLEncoding
{
public:
    // MySQL character-set name for server types 1 and 6; a null text otherwise.
    static QString charsetForStringEncodingInSqlContext(uint64_t encoding, const SQLContext *context);
    // column: an int (index, rows read as arrays) or a string (name, rows read as dictionaries).
    static QVariantList fetchValuesOfColumn(const QVariant &column, const QString &query,
                                            SQLConnectionBase *connection, bool sorts, QMenu *menu,
                                            const char *action, QObject *target);
    static QVariantList getAllCollationFromConnection(SQLConnectionBase *connection, QMenu *menu,
                                                      const char *action, QObject *target);
    static QVariantList getAllCharsetsFromConnection(SQLConnectionBase *connection, QMenu *menu,
                                                     const char *action, QObject *target);
};
