#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Property lists through libplist, as QVariant values:
//   dictionary -> QVariantMap, array -> QVariantList, string -> QString, data -> QByteArray,
//   date -> QDateTime (UTC; XML keeps whole seconds, binary milliseconds), integer -> qint64, real -> double,
//   boolean -> bool.
// Writing accepts those types plus the other integer types, float, QStringList and QVariantHash;
// a value of any other type (or a null QVariant) inside a container is left out.
enum class PlistFormat { Xml, Binary };

// Whether a string value holding a NUL character makes the list corrupt (the settings), or is read
// whole for a reader that judges such a value itself (the schedule skips that one job).
enum class PlistNul { Corrupt, KeptInValues };

// Parses XML or binary property-list data. Answers false (and leaves *out alone) when the data is
// no property list, or one the readers refuse as corrupt (see PropertyListLimits.h).
bool PlistFromData(const QByteArray &data, QVariant *out, PlistNul nul = PlistNul::Corrupt);

// Serialises a value; an empty array when the value cannot be written (a null QVariant, or
// containers nested deeper than kPlistMaxDepth).
QByteArray PlistToData(const QVariant &value, PlistFormat format = PlistFormat::Xml);

// Reads a property-list file (either format). False when it is missing, unreadable or not a plist.
bool ReadPlistFile(const QString &path, QVariant *out);

// Writes a property-list file atomically, readable by its owner alone (WritePrivateFileAtomically):
// property lists hold settings and password blobs.
bool WritePlistFile(const QString &path, const QVariant &value, PlistFormat format = PlistFormat::Xml);
