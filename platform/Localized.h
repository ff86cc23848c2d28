#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The localised text of a key from the strings table
// <bundle>/Contents/Resources/en.lproj/Localizable.strings, read once. Entries have the form
//   "key" = "value";      (backslash escapes \" \\ \n \t \r as usual)
// or the bare line form   key = value
// "//" and "/* */" comments are skipped. A key missing from the table answers the key itself.
QString Localized(const QString &key);

// The localised text of a key with its %1, %2, ... filled in. A text that lacks a placeholder (a key
// missing from the table answers the key itself) gets the arguments appended instead: no detail is
// lost, and nothing warns.
QString LocalizedWithArguments(const QString &key, const QStringList &arguments);

// The noun after a count: the singular key's text for exactly one, the plural key's otherwise
// ("0 indexes", "1 index", "2 indexes").
QString LocalizedNoun(qsizetype count, const QString &singularKey, const QString &pluralKey);

// A text as a button or menu item shows it: an "&" stands for itself, not for a mnemonic.
QString ShownAsButtonText(const QString &text);

// Parses the text of a strings table (the reader behind Localized).
QHash<QString, QString> ParseStringsTable(const QByteArray &text);
