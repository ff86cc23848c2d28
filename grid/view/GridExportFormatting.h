#pragma once

// The formatting pieces of the grid's export writers (the writers themselves are in
// GridExportWriters.h): one text field into the formatting buffer, Base64 text of bytes, XML element
// names, and the plain form of a leading decimal number.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

// Formats source bytes [source, end) as one delimited-text field into buffer (m_iBufferSize bytes),
// or the next chunk of a field too long for it; *written gets the chunk's length. On the first chunk
// the field is enclosed in the qualifier when force is set, when it holds the delimiter, or when it
// begins or ends with ASCII white space; *enclosed keeps that decision for the later chunks. Quote
// characters are preceded by escape when one is given, else doubled when they equal the qualifier.
// Returns where the next chunk begins, or nullptr once the field is complete. No qualifier copies.
const char *sprintStringField(const char *source, const char *end, char *buffer, size_t *written,
                              char delimiter, char qualifier, char escape, bool force, bool first,
                              bool *enclosed);

// The encoding a text file's delimited bytes are formatted in: UTF-8 for a file in a wide encoding (two
// or four bytes a character), which is converted as a whole; else the file's own.
uint64_t ExportTextFormattingEncoding(uint64_t fileEncoding);

// Standard Base64, a line feed after every 64 characters and after the last line; empty for no bytes.
QString encodeBase64(const QByteArray &data);

// The XML element of a column: spaces become "_", the Oracle grid's hidden column names get a "_"
// appended when that made them, and characters no XML name may hold become "_".
QString ExportXMLElementName(const QString &composedName, bool oracle);
// The same for a file in that encoding: characters it cannot hold become "_" too.
QString ExportXMLElementName(const QString &composedName, bool oracle, uint64_t encoding);

// The leading decimal number of a text in its plain form ("007.50" -> "7.5", "1e3" -> "1000"), with
// the decimal point replaced by decimalSymbol; false when the text does not begin with one.
bool ExportDecimalText(const QString &text, char decimalSymbol, QString *out);
// The same over bytes, whose leading white space is ASCII.
bool ExportDecimalBytes(const char *text, size_t n, char decimalSymbol, std::string *out);
