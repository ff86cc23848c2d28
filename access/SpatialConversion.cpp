/*
 * Turns the binary geometry values of MySQL and SQL Server into WKT text, and SQL Server text back
 * into a SQL expression. The WKB readers share one cursor that moves past what was read, going
 * down from geometry to list to point. In them a null string means the data ended too early or was
 * nested too deeply, and an empty one means an empty list or an unsupported form. SQL Server data
 * is first split into points, figures and shapes, which are then written out by type.
 */
#include "access/SpatialConversion.h"

#include <QLocale>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// Nested geometry collections deeper than this are taken as hostile.
constexpr int kMaxDepth = 32;

bool readU8(const QByteArray &d, qsizetype *pos, uint8_t *out)
{
    if (*pos < 0 || *pos + 1 > d.size())
        return false;
    *out = static_cast<uint8_t>(d[*pos]);
    *pos += 1;
    return true;
}

bool readU32(const QByteArray &d, qsizetype *pos, uint32_t *out)
{
    if (*pos < 0 || d.size() - *pos < 4)
        return false;
    *out = qFromLittleEndian<uint32_t>(d.constData() + *pos);
    *pos += 4;
    return true;
}

// Takes the position by value, so the caller moves the cursor itself. The bits pass through an
// integer to fix the byte order before they are copied into the double.
bool readDouble(const QByteArray &d, qsizetype pos, double *out)
{
    if (pos < 0 || d.size() - pos < 8)
        return false;
    const uint64_t bits = qFromLittleEndian<uint64_t>(d.constData() + pos);
    std::memcpy(out, &bits, sizeof bits);
    return true;
}

// Uses the fewest digits that read back as the same double, so 0.1 stays 0.1.
QString number(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// A list body: count, then count members read by `member`, joined by ", " (each in "(...)" when
// wrapped). Null on any read past the end.
template <typename Member>
QString readList(const QByteArray &d, qsizetype *pos, bool wrapped, bool emptyWhenNone, Member member)
{
    // The count comes from the data and is not checked up front; one that is too large ends in a
    // failed member read and a null result. Two points 1 2 and 3 4 give "1 2, 3 4".
    uint32_t count = 0;
    if (!readU32(d, pos, &count))
        return QString();
    if (count < 1 && emptyWhenNone)
        return QString("");
    QString text;
    for (uint32_t i = 0; i < count; ++i) {
        const QString part = member(d, pos);
        if (part.isNull())
            return QString();
        text += wrapped ? QStringLiteral("(%1), ").arg(part) : part + QStringLiteral(", ");
    }
    // Cuts the trailing comma and space. A count of 0 must give an empty string and not a null
    // one, because callers take null as failure.
    text.chop(2);
    return text.isNull() ? QString("") : text;
}

QString pointBody(const QByteArray &d, qsizetype *pos)
{
    double x = 0, y = 0;
    if (!readDouble(d, *pos, &x) || !readDouble(d, *pos + 8, &y))
        return QString();
    *pos += 16;
    return number(x) + QLatin1Char(' ') + number(y);
}

QString lineBody(const QByteArray &d, qsizetype *pos)
{
    return readList(d, pos, false, true, pointBody);
}

QString polygonBody(const QByteArray &d, qsizetype *pos)
{
    return readList(d, pos, true, false, lineBody);
}

// Members of a multi geometry carry a header of their own. Its 5 bytes are skipped unread, so the
// member is taken as little-endian and as the type that Body reads.
template <QString (*Body)(const QByteArray &, qsizetype *)>
QString afterHeader(const QByteArray &d, qsizetype *pos)
{
    if (d.size() - *pos < 5)
        return QString();
    *pos += 5; // member byte order and type
    return Body(d, pos);
}

QString byType(const QByteArray &d, qsizetype *pos, int depth);

QString collectionBody(const QByteArray &d, qsizetype *pos, int depth)
{
    // The limit bounds the recursion through byType, which nested data could otherwise drive until
    // the stack runs out. The outermost collection has depth 0.
    if (depth > kMaxDepth)
        return QString();
    return readList(d, pos, false, false, [depth](const QByteArray &data, qsizetype *p) -> QString {
        // Only the byte order is skipped here, unlike in afterHeader, because byType reads the
        // type that follows.
        if (data.size() - *p < 1)
            return QString();
        *p += 1; // member byte order
        return byType(data, p, depth + 1);
    });
}

QString byType(const QByteArray &d, qsizetype *pos, int depth)
{
    uint32_t type = 0;
    if (!readU32(d, pos, &type))
        return QString();
    QString body;
    const char *name = nullptr;
    switch (type) {
    case 1:
        name = "POINT";
        body = pointBody(d, pos);
        break;
    case 2:
        name = "LINESTRING";
        body = lineBody(d, pos);
        break;
    case 3:
        name = "POLYGON";
        body = polygonBody(d, pos);
        break;
    case 4:
        name = "MULTIPOINT";
        // Points stay bare, as in MULTIPOINT(1 2, 3 4), while the members of the next two types
        // are each wrapped in parentheses.
        body = readList(d, pos, false, false, afterHeader<pointBody>);
        break;
    case 5:
        name = "MULTILINESTRING";
        body = readList(d, pos, true, false, afterHeader<lineBody>);
        break;
    case 6:
        name = "MULTIPOLYGON";
        body = readList(d, pos, true, false, afterHeader<polygonBody>);
        break;
    case 7:
        name = "GEOMETRYCOLLECTION";
        body = collectionBody(d, pos, depth);
        break;
    default:
        return QString("");
    }
    if (body.isNull())
        return QString();
    return QStringLiteral("%1(%2)").arg(QLatin1String(name), body);
}

} // namespace

// This function and the next six expect the cursor past the geometry's own header, on the first
// coordinate or the count.
QString WKBPointToXY(const QByteArray &d, qsizetype *pos)
{
    return pointBody(d, pos);
}
QString WKBLineStringToXY(const QByteArray &d, qsizetype *pos)
{
    return lineBody(d, pos);
}
QString WKBPolygonToXY(const QByteArray &d, qsizetype *pos)
{
    return polygonBody(d, pos);
}
QString WKBMultiPointToXY(const QByteArray &d, qsizetype *pos)
{
    return readList(d, pos, false, false, afterHeader<pointBody>);
}
QString WKBMultiLineStringToXY(const QByteArray &d, qsizetype *pos)
{
    return readList(d, pos, true, false, afterHeader<lineBody>);
}
QString WKBMultiPolygonToXY(const QByteArray &d, qsizetype *pos)
{
    return readList(d, pos, true, false, afterHeader<polygonBody>);
}
QString WKBGeoCollectionToXY(const QByteArray &d, qsizetype *pos)
{
    return collectionBody(d, pos, 0);
}
QString WKBToWKTByType(const QByteArray &d, qsizetype *pos)
{
    return byType(d, pos, 0);
}

QString WKBGeometryToWKT(const QByteArray &d, qsizetype *pos)
{
    uint8_t order = 0;
    if (!readU8(d, pos, &order))
        return QString();
    // The readers handle little-endian only, so data marked otherwise gives an empty string.
    if (order != 1)
        return QString("");
    return WKBToWKTByType(d, pos);
}

QString MySQLRawToWKT(const QByteArray &data)
{
    // 25 bytes hold one point: 4 bytes ahead of the WKB, 1 for byte order, 4 for the type and 16
    // for the coordinates. The first 4 are cut off below and do not reach the text.
    if (data.size() < 25)
        return QString("");
    const QByteArray wkb = data.mid(4);
    qsizetype pos = 0;
    const QString text = WKBGeometryToWKT(wkb, &pos);
    return text.isNull() ? QString("") : text;
}

// A name's place in the table is its type number less 1, and GeoComponentsStringsAsWKT switches on
// the same numbers, so the order must not change.
QString GetGeoTypeName(int t)
{
    static const char *const names[] = {
        "POINT",        "LINESTRING",         "POLYGON",        "MULTIPOINT",    "MULTILINESTRING",
        "MULTIPOLYGON", "GEOMETRYCOLLECTION", "CIRCULARSTRING", "COMPOUNDCURVE", "CURVEPOLYGON",
        "FULLGLOBE"};
    return (t >= 1 && t <= 11) ? QString::fromLatin1(names[t - 1]) : QString("");
}

// A negative zOffset or mOffset means the value is absent, and a NaN is left out of the text. WKT
// puts longitude first, so geography stored as 47.5, 8.5 is written 8.5 47.5.
QString GetGeoComponentsString(bool isGeometry, const QByteArray &data, qsizetype pointOffset,
                               qsizetype zOffset, qsizetype mOffset)
{
    double a = 0, b = 0;
    if (!readDouble(data, pointOffset, &a) || !readDouble(data, pointOffset + 8, &b))
        return QString();
    // Geography stores latitude before longitude.
    QString text =
        isGeometry ? number(a) + QLatin1Char(' ') + number(b) : number(b) + QLatin1Char(' ') + number(a);
    double v = 0;
    if (zOffset >= 0 && readDouble(data, zOffset, &v) && !std::isnan(v))
        text += QLatin1Char(' ') + number(v);
    if (mOffset >= 0 && readDouble(data, mOffset, &v) && !std::isnan(v))
        text += QLatin1Char(' ') + number(v);
    return text;
}

// The three lists run in parallel, one entry per shape, with the outer shape at index 0 and its
// members after it.
QString GeoComponentsStringsAsWKT(const QStringList &components, int type, const QList<int> &shapeTypes,
                                  const QList<int> &shapeParents)
{
    const QString name = GetGeoTypeName(type);
    const QString first = components.isEmpty() ? QString("") : components.first();
    switch (type) {
    case 1:
    case 2:
    case 8:
        return first.isEmpty() ? name + QStringLiteral(" EMPTY") : name + QLatin1Char(' ') + first;
    case 3:
    case 9:
    case 10:
        // The list of rings needs one more pair of parentheses: (0 0, 1 0, 1 1, 0 0) becomes
        // POLYGON ((0 0, 1 0, 1 1, 0 0)).
        return first.isEmpty() ? name + QStringLiteral(" EMPTY") : QStringLiteral("%1 (%2)").arg(name, first);
    case 4:
    case 5:
    case 6: {
        const QStringList members = components.mid(1);
        if (members.isEmpty() || (members.size() == 1 && members.first().isEmpty()))
            return name + QStringLiteral(" EMPTY");
        QString body;
        for (const QString &m : members) {
            if (m.isEmpty())
                body += name + QStringLiteral(" EMPTY, ");
            else
                body += type == 6 ? QStringLiteral("(%1), ").arg(m) : m + QStringLiteral(", ");
        }
        body.chop(2);
        return QStringLiteral("%1 (%2)").arg(name, body);
    }
    case 7: {
        // Direct members have parent 0, and a member's slice runs up to the next direct member, so
        // its descendants must follow it at once. With parents -1, 0, 0, 2 the slices are shape 1
        // and shapes 2 to 3.
        QList<qsizetype> members;
        for (qsizetype i = 1; i < shapeParents.size() && i < components.size(); ++i)
            if (shapeParents[i] == 0)
                members << i;
        if (members.isEmpty())
            return QString("");
        QStringList parts;
        for (qsizetype k = 0; k < members.size(); ++k) {
            const qsizetype from = members[k];
            const qsizetype to = k + 1 < members.size() ? members[k + 1] : components.size();
            // Parents are shifted to the slice's numbering: in the slice starting at 2, parent 2
            // becomes 0. A slice starts at 1 or later, so it is shorter than the whole list and
            // the recursion ends.
            QList<int> parents;
            for (qsizetype i = from; i < to; ++i)
                parents << (shapeParents[i] < 0 ? -1 : shapeParents[i] - static_cast<int>(from));
            parts << GeoComponentsStringsAsWKT(components.mid(from, to - from), shapeTypes.value(from),
                                               shapeTypes.mid(from, to - from), parents);
        }
        return QStringLiteral("GEOMETRYCOLLECTION (%1)").arg(parts.join(QStringLiteral(", ")));
    }
    case 11:
        return QStringLiteral("FULLGLOBE");
    default:
        return QString("");
    }
}

namespace {

// A run of points. It stores no length and ends where the next figure starts, or at the last
// point.
struct Figure
{
    uint8_t attribute;
    uint32_t firstPoint;
};
struct Shape
{
    // Index of the enclosing shape, 0xFFFFFFFF for none.
    uint32_t parent;
    uint32_t firstFigure;
    uint8_t type;
};

} // namespace

QString MSSQLRawToWKTWithSRID(const QByteArray &d, bool isGeometry, bool forcesSRID)
{
    // 22 bytes hold the SRID (4), version (1), flags (1) and one point (16), so the three reads
    // below cannot fail.
    if (d.size() < 22)
        return QString("");
    qsizetype pos = 0;
    uint32_t srid = 0, numPoints = 0;
    uint8_t version = 0, props = 0;
    readU32(d, &pos, &srid);
    readU8(d, &pos, &version);
    readU8(d, &pos, &props);
    const bool hasZ = props & 0x01, hasM = props & 0x02, singlePoint = props & 0x08,
               singleSegment = props & 0x10;
    if (singlePoint)
        numPoints = 1;
    else if (singleSegment)
        numPoints = 2;
    else if (!readU32(d, &pos, &numPoints))
        return QString("");
    const qsizetype perPoint = 16 + (hasZ ? 8 : 0) + (hasM ? 8 : 0);
    // Dividing the bytes left, instead of multiplying the count, keeps a huge count from
    // overflowing. With Z a point takes 24 bytes, so 48 bytes left admit 2 points.
    if (static_cast<qsizetype>(numPoints) > (d.size() - pos) / perPoint)
        return QString("");
    const qsizetype pointsAt = pos;
    pos += static_cast<qsizetype>(numPoints) * 16;
    // Coordinates are stored in blocks: the x y pairs, then the Z values, then the M values.
    const qsizetype zAt = hasZ ? pos : -1;
    pos += hasZ ? static_cast<qsizetype>(numPoints) * 8 : 0;
    const qsizetype mAt = hasM ? pos : -1;
    pos += hasM ? static_cast<qsizetype>(numPoints) * 8 : 0;

    QList<Figure> figures;
    QList<Shape> shapes;
    QByteArray segments;
    // The short forms store no figure or shape table, so one entry of each is made up and the
    // shape loop runs once.
    if (singlePoint || singleSegment) {
        figures << Figure{1, 0};
        shapes << Shape{0xFFFFFFFFu, 0, static_cast<uint8_t>(singlePoint ? 1 : 2)};
    } else {
        uint32_t n = 0;
        // The size tests up front, 5 bytes a figure and 9 a shape, let the loops ignore the
        // results of their reads.
        if (!readU32(d, &pos, &n) || static_cast<qsizetype>(n) > (d.size() - pos) / 5)
            return QString("");
        bool hasSegments = false;
        for (uint32_t i = 0; i < n; ++i) {
            Figure f{};
            readU8(d, &pos, &f.attribute);
            readU32(d, &pos, &f.firstPoint);
            hasSegments |= f.attribute == 3;
            figures << f;
        }
        if (!readU32(d, &pos, &n) || static_cast<qsizetype>(n) > (d.size() - pos) / 9)
            return QString("");
        for (uint32_t i = 0; i < n; ++i) {
            Shape s{};
            readU32(d, &pos, &s.parent);
            readU32(d, &pos, &s.firstFigure);
            readU8(d, &pos, &s.type);
            shapes << s;
        }
        if (version == 2 && hasSegments) {
            if (!readU32(d, &pos, &n) || static_cast<qsizetype>(n) > d.size() - pos)
                return QString("");
            segments = d.mid(pos, n);
            pos += n;
        }
    }
    // The data must be used up exactly, or the layout was not what the flags promised.
    // types.first() below also needs at least one shape.
    if (pos != d.size() || shapes.isEmpty())
        return QString("");

    auto point = [&](uint32_t i) {
        return GetGeoComponentsString(isGeometry, d, pointsAt + qsizetype(i) * 16,
                                      hasZ ? zAt + qsizetype(i) * 8 : -1, hasM ? mAt + qsizetype(i) * 8 : -1);
    };
    auto pointRange = [&](uint32_t from, uint32_t to) {
        QStringList pts;
        for (uint32_t i = from; i < to && i < numPoints; ++i)
            pts << point(i);
        return pts;
    };
    auto figureEnd = [&](qsizetype f) -> uint32_t {
        return f + 1 < figures.size() ? figures[f + 1].firstPoint : numPoints;
    };
    // The compound figures draw on one segment list, so this cursor runs on across shapes, and
    // compound has to be called once per such figure, in order.
    qsizetype segmentAt = 0;
    // A compound figure: runs of line segments as point lists, runs of arcs as circular strings.
    auto compound = [&](qsizetype f) {
        QStringList pieces, run;
        bool arcRun = false;
        uint32_t p = figures[f].firstPoint;
        const uint32_t end = figureEnd(f);
        auto flush = [&] {
            if (!run.isEmpty())
                pieces << (arcRun ? QStringLiteral("CIRCULARSTRING (%1)") : QStringLiteral("(%1)"))
                              .arg(run.join(QStringLiteral(", ")));
            run.clear();
        };
        while (segmentAt < segments.size() && p + 1 < end) {
            const uint8_t seg = static_cast<uint8_t>(segments[segmentAt++]);
            // Codes 1 and 3 are arcs, which add two points instead of one; 2 and 3 start a new
            // run. Segments 2, 0, 3 over points p0 to p4 give (p0, p1, p2), CIRCULARSTRING (p2,
            // p3, p4).
            const bool arc = seg == 1 || seg == 3;
            if (seg >= 2 || arc != arcRun) {
                flush();
                arcRun = arc;
            }
            if (run.isEmpty())
                run << point(p);
            const uint32_t step = arc ? 2 : 1;
            for (uint32_t k = 1; k <= step && p + k < end; ++k)
                run << point(p + k);
            p += step;
        }
        flush();
        return pieces.join(QStringLiteral(", "));
    };

    QStringList texts;
    QList<int> types, parents;
    for (qsizetype s = 0; s < shapes.size(); ++s) {
        const Shape &shape = shapes[s];
        types << shape.type;
        parents << (shape.parent == 0xFFFFFFFFu ? -1 : static_cast<int>(shape.parent));
        if (singlePoint || singleSegment) {
            texts << QStringLiteral("(%1)").arg(pointRange(0, numPoints).join(QStringLiteral(", ")));
            continue;
        }
        // A shape without figures still adds an entry, because texts, types and parents must keep
        // the same indexes.
        if (shape.firstFigure >= static_cast<uint32_t>(figures.size())) {
            texts << QString("");
            continue;
        }
        uint32_t lastFigure = static_cast<uint32_t>(figures.size());
        // A shape's figures end where the next shape's begin. A container that starts at the same
        // figure as its first member thus gets an empty text.
        if (s + 1 < shapes.size() && shapes[s + 1].firstFigure < lastFigure)
            lastFigure = shapes[s + 1].firstFigure;
        QStringList parts;
        for (qsizetype f = shape.firstFigure; f < static_cast<qsizetype>(lastFigure); ++f) {
            const Figure &fig = figures[f];
            if (version == 2 && fig.attribute == 3) {
                const QString body = compound(f);
                // Inside a curve polygon a compound ring names its kind; for other shapes the
                // keyword is added later from the shape's type.
                parts << (shape.type == 10 ? QStringLiteral("COMPOUNDCURVE (%1)").arg(body) : body);
                continue;
            }
            const QString pts = pointRange(fig.firstPoint, figureEnd(f)).join(QStringLiteral(", "));
            if (shape.type == 10 && fig.attribute == 2)
                parts << QStringLiteral("CIRCULARSTRING (%1)").arg(pts);
            else
                parts << QStringLiteral("(%1)").arg(pts);
        }
        texts << parts.join(QStringLiteral(", "));
    }
    QString wkt = GeoComponentsStringsAsWKT(texts, types.first(), types, parents);
    // The SRID is left out for geography at 4326 and for geometry, unless it is forced. Otherwise
    // the text ends as in POINT (1 2) | 4269, the form MSSQLWKTWithSRIDToSQL splits again.
    if (!wkt.isEmpty() && (forcesSRID || (!isGeometry && srid != 4326)))
        wkt += QStringLiteral(" | %1").arg(srid);
    return wkt;
}

QString MSSQLWKTWithSRIDToSQL(const QString &literal, bool isGeometry)
{
    QString wkt = literal;
    QString srid = isGeometry ? QStringLiteral("0") : QStringLiteral("4326");
    const qsizetype bar = literal.indexOf(QLatin1Char('|'));
    // The literal comes with its SQL quotes. From 'POINT (1 2) | 4269' the part before the bar
    // gets a closing quote back and the SRID loses the one at its end, giving
    // geography::STGeomFromText('POINT (1 2)',4269). Without a bar the whole literal and the
    // default SRID are used.
    if (bar > 0 && bar < literal.size() - 1) {
        wkt = literal.left(bar).trimmed() + QLatin1Char('\'');
        srid = literal.mid(bar + 1, literal.size() - bar - 2).trimmed();
    }
    return QStringLiteral("%1::STGeomFromText(%2,%3)")
        .arg(isGeometry ? QStringLiteral("geometry") : QStringLiteral("geography"), wkt, srid);
}
