#pragma once

// The parameter markers of the query window, "[$name]": collected once each in the order of their first
// occurrence, and replaced by SQL literals of their values. Both work on the bytes the query window's
// tokenizer reads (the connection's encoding), so positions and lengths are counted in one unit.

#include <QString>
#include <QStringList>
#include <QVariantMap>

class SQLConnection;

QStringList CollectParameterMarkerNames(const QString &sql, SQLConnection *connection);
// Every marker of a name in values becomes FormatValue of its value; other text stays as it is.
QString SubstituteParameterMarkers(const QString &sql, const QVariantMap &values, SQLConnection *connection);
