#pragma once

// Spatial values to Well-Known Text: MySQL (SRID + WKB) and SQL Server (CLR serialisation).
// Every reader checks each count and position against the data: a truncated or hostile value gives
// a null QString from the readers and the empty text from the entry points, never a read past the end.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

QString MySQLRawToWKT(const QByteArray &data);
QString WKBGeometryToWKT(const QByteArray &data, qsizetype *position);
QString WKBToWKTByType(const QByteArray &data, qsizetype *position);
QString WKBPointToXY(const QByteArray &data, qsizetype *position);
QString WKBLineStringToXY(const QByteArray &data, qsizetype *position);
QString WKBPolygonToXY(const QByteArray &data, qsizetype *position);
QString WKBMultiPointToXY(const QByteArray &data, qsizetype *position);
QString WKBMultiLineStringToXY(const QByteArray &data, qsizetype *position);
QString WKBMultiPolygonToXY(const QByteArray &data, qsizetype *position);
QString WKBGeoCollectionToXY(const QByteArray &data, qsizetype *position);

QString MSSQLRawToWKTWithSRID(const QByteArray &data, bool isGeometry, bool forcesSRID);
QString MSSQLWKTWithSRIDToSQL(const QString &quotedLiteral, bool isGeometry);
QString GetGeoTypeName(int ogcType);
// zOffset / mOffset < 0: none.
QString GetGeoComponentsString(bool isGeometry, const QByteArray &data, qsizetype pointOffset,
                               qsizetype zOffset, qsizetype mOffset);
QString GeoComponentsStringsAsWKT(const QStringList &components, int ogcType, const QList<int> &shapeTypes,
                                  const QList<int> &shapeParents);
