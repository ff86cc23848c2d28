#pragma once

// Identifier and value formatting: every statement the program builds passes its names and values
// through these functions. They decide by the context's serverType (1 MySQL, 2 PostgreSQL, 3 Oracle,
// 4 SQLite, 5 SQL Server, 6 MariaDB) and, for SQLite and MySQL, by its version.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "model/format/FormatContext.h"

class NonFlattenPath;

struct QuoteSyntax
{
    QChar openingQuote;
    QChar closingQuote;
    QString quoteText;
    QString escapedQuoteText;
};

extern const QuoteSyntax g_PostgresQuoteSyntax;
extern const QuoteSyntax g_MyQuoteSyntax;
extern const QuoteSyntax defaultQuoteSyntax;
extern const QuoteSyntax *g_UserDefaultsQuoteSyntax;
extern const QChar g_cStringQuote;
extern const QChar g_cIDQuoteInPgSQL;

const QuoteSyntax *GetQuoteSyntaxInConnection(const FormatContext *connection);
void NewQuoteSyntax(QuoteSyntax *record, QChar opening, QChar closing, const QString &quoteText,
                    const QString &escapedQuoteText);

QString FormatIdent(const QString &name, const FormatContext *connection);
QString FormatIdent0(const QString &name, const FormatContext *connection);
QString SmartQuoteIdent(const QString &name, const FormatContext *connection);
QString SmartQuoteIdent0(const QString &name, const FormatContext *connection);
QString SmartFormatIdent(const QString &name, const FormatContext *connection);
// As SmartFormatIdent, but on Oracle only the reserved words among the keywords are quoted, as in
// PL/SQL written by hand: PROCEDURE P (A IN NUMBER) rather than "P" ("A" IN NUMBER).
QString SmartFormatIdentReserved(const QString &name, const FormatContext *connection);
QString FormatIdent2(const NonFlattenPath &path, const FormatContext *connection);
QString FormatIdentUnderSchema(const QString &name, const QString &schema, const FormatContext *connection);
QString FormatCommaSeparatedIdent(const QStringList &names, const FormatContext *connection);
QStringList SplitCommaSeparatedIdent(const QString &text);
QStringList identsSeparatedByString(const QString &text, const QString &separator);
QString UnFormatIdent(const QString &text, const FormatContext *connection);
QString _UnFormatIdent(const QString &text, QChar quote);
QString UnFormatIdent0(const QString &text, const FormatContext *connection);
QString NameInOracleDB(const QString &name);
QString FormatKeyword(const QString &keyword, const FormatContext *connection);
bool isValidQuote(QChar character, const FormatContext *connection);

// Values are QVariant: a null placeholder (KNullValue()), QByteArray for data, QString for text,
// FileObject for an Oracle server file, anything else by its text form.
QString FormatValue(const QVariant &value, const FormatContext *connection);
// FormatValue's text appended to out; a text value without a quoted copy of its own.
void AppendFormatValue(QString &out, const QVariant &value, const FormatContext *connection);
QString FormatValueWithBoolean(const QVariant &value, const FormatContext *connection);
QString HexStr(const QByteArray &data, const FormatContext *connection);
QString HexStringToString(const QString &text);
QString StringToHexString(const QString &text);
QString GetStringFromData(const QVariant &value, const FormatContext *connection);
bool isNumericValue(const QString &text);

QString trimSet(const QString &text, const QString &characterSet);
QString trim(const QString &text, const QString &characters);
char *trimSpaces(char *text);
char *trimNewlines(char *buffer, size_t length);
