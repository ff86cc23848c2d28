#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Token lists: texts whose items are separated by ",".
QStringList trimCaseSensitiveElementsInArray(const QStringList &list, const QString &characters,
                                             bool lowerCase);
QStringList trimElementsInArray(const QStringList &list, const QString &characters);
bool TokensInStringPrefixOfThatOfAnother(const QString &first, const QString &second);
bool TokensInStringSubsetOfThatOfAnother(const QString &first, const QString &second);
bool TokensInStringInfixOfThatOfAnother(const QString &first, const QString &second);

// Field-type categories: 1 integer, 2 real and decimal, 3 character, 4 date and time, 5 other and
// large objects, 6 enumeration and set, 7 bit, 8 external file, 9 national character.
int GetFTC(const QString &typeName);
int GetFieldTypeCatagoryM(const QString &internalTypeName);
int GetFieldTypeCatagoryN(const QString &typeName, int serverType);
QString GetFieldType(int category, int serverType);

// Fills a format of the strings table: each %@, %d, %ld, %lu, %zd, %s or %i takes the next value in
// turn; "%%" stands for "%".
QString FillFormat(const QString &format, const QStringList &values);

// The title of a menu item that opens a further dialog: the text and "…".
QString GetNeedPopupFormat(const QString &text);

// Text extensions.
namespace KorvaneExt {
bool isEmpty(const QVariant &value);
bool hasNonLetter(const QString &text);
bool hasUpperCaseLetter(const QString &text);
bool hasLowerCaseLetter(const QString &text);
QString fileSizeToStringFromByte(quint64 bytes);
QString formattedDate(const QDateTime &date);
QString stringNotNilWithUTF8String(const char *text);
QString stringNotNil(const QString &text);
} // namespace KorvaneExt

QString urlencode(const QString &text);
QString jsonStringWithPrettyPrint(const QVariantMap &dictionary, bool pretty);
QString cStrToNSString(const char *text);
bool validateEmail(const QString &text);
// Position just behind the first occurrence of pattern in text, or nullptr.
const char *skipPattern(const char *text, const char *pattern);
// Cuts out the content between two patterns in place (see endExtractContentBetweenPattern).
char *beginExtractContentBetweenPattern(char *text, const char *beginPattern, const char *endPattern);
char *endExtractContentBetweenPattern(bool next);
// 128 entries: the control character a backslash escape letter stands for, -1 for the others.
const int *getDefaultInverseEscapeMapping(int *size);
