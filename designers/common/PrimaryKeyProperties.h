#pragma once

// The options of a primary key constraint as the primary key properties window edits them, and the
// rule of which of its fields a server version shows. Texts are kept as typed: the window admits only
// digits into the fill factor, so the statement a later opener builds never receives other text.

#include <QMetaType>
#include <QString>
#include <cstdint>

struct PrimaryKeyProperties
{
    QString name = QStringLiteral("");
    QString tablespace = QStringLiteral("");
    QString fillFactor = QStringLiteral("");
    bool deferrable = false;
    bool deferred = false;
    bool operator==(const PrimaryKeyProperties &) const = default;
};
Q_DECLARE_METATYPE(PrimaryKeyProperties)

// Which fields show for a server version number (0: not given, everything shows).
struct PrimaryKeyPropertiesFields
{
    bool deferrableBoxes = true; // deferrable and initially deferred
    bool fillFactor = true;
    bool tablespace = true;
    bool operator==(const PrimaryKeyPropertiesFields &) const = default;
};
PrimaryKeyPropertiesFields PrimaryKeyPropertiesFieldsFor(int64_t serverVersion);
