/*
 * Converts hand-built spatial values to WKT and compares the text, for the MySQL layout and for
 * the SQL Server one, and turns WKT literals back into SQL. The Wkb builder writes the bytes for
 * both layouts, little-endian and without any checks, so it can also produce values that lie about
 * their size. For cut-off values and false counts the converters must return the empty text and
 * must not read beyond the data.
 */
#include "access/SpatialConversion.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Little-endian WKB writer for fixtures.
struct Wkb
{
    QByteArray bytes;
    // The writers return the object itself so that calls can be chained on a temporary. A finished
    // chain is copied into its test case before the temporary goes away.
    Wkb &u8(uint8_t v)
    {
        bytes.append(static_cast<char>(v));
        return *this;
    }
    Wkb &u32(uint32_t v)
    {
        char b[4];
        qToLittleEndian(v, b);
        // The length is given because the number may contain zero bytes, at which an append
        // without a length would stop.
        bytes.append(b, 4);
        return *this;
    }
    Wkb &d(double v)
    {
        uint64_t bits;
        // Copies the bits of the double into an integer, which can then be put into byte order. A
        // pointer cast would break the aliasing rules.
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        bytes.append(b, 8);
        return *this;
    }
    // Five bytes: the byte order mark 1 for little-endian, then the type number.
    Wkb &header(uint32_t type) { return u8(1).u32(type); }
    // Writes a count and then the pairs, so two points take 4 + 32 = 36 bytes. A single POINT has
    // no count, which is why those fixtures call d() directly.
    Wkb &points(std::initializer_list<std::pair<double, double>> pts)
    {
        u32(static_cast<uint32_t>(pts.size()));
        for (auto [x, y] : pts)
            d(x).d(y);
        return *this;
    }
};

// MySQL puts a 4-byte SRID before the WKB, so a point takes 4 + 5 + 16 = 25 bytes. The SRID does
// not appear in the expected texts.
QByteArray mysqlValue(const Wkb &wkb, uint32_t srid = 4326)
{
    Wkb value;
    value.u32(srid);
    value.bytes += wkb.bytes;
    return value.bytes;
}

} // namespace

TEST(MySQLGeometry, WkbFixturesToWkt)
{
    struct Case
    {
        const char *wkt;
        Wkb wkb;
    };
    // Members of the multi types and of collections each carry a header of their own, while the
    // rings of a polygon have just a point count. The fixtures follow that difference.
    const Case cases[] = {
        {"POINT(1 2)", Wkb().header(1).d(1).d(2)},
        {"POINT(-0.5 1e+20)", Wkb().header(1).d(-0.5).d(1e20)},
        {"LINESTRING(0 0, 1 1, 2.5 3)", Wkb().header(2).points({{0, 0}, {1, 1}, {2.5, 3}})},
        {"POLYGON((0 0, 4 0, 4 4, 0 0), (1 1, 2 1, 1 1))",
         Wkb().header(3).u32(2).points({{0, 0}, {4, 0}, {4, 4}, {0, 0}}).points({{1, 1}, {2, 1}, {1, 1}})},
        {"MULTIPOINT(1 2, 3 4)", Wkb().header(4).u32(2).header(1).d(1).d(2).header(1).d(3).d(4)},
        {"MULTILINESTRING((0 0, 1 1), (2 2, 3 3))",
         Wkb().header(5).u32(2).header(2).points({{0, 0}, {1, 1}}).header(2).points({{2, 2}, {3, 3}})},
        {"MULTIPOLYGON(((0 0, 1 0, 0 0)))",
         Wkb().header(6).u32(1).header(3).u32(1).points({{0, 0}, {1, 0}, {0, 0}})},
        {"GEOMETRYCOLLECTION(POINT(1 2), LINESTRING(0 0, 1 1))",
         Wkb().header(7).u32(2).header(1).d(1).d(2).header(2).points({{0, 0}, {1, 1}})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MySQLRawToWKT(mysqlValue(c.wkb)), QString(c.wkt)) << c.wkt;
}

TEST(MySQLGeometry, ShortOrUnknownValuesGiveTheEmptyText)
{
    // 24 bytes is one short of the 25 that a MySQL point takes.
    EXPECT_EQ(MySQLRawToWKT(QByteArray(24, '\0')), "");
    // Big-endian byte order is not read.
    Wkb bigEndian;
    bigEndian.u8(0).u32(1).d(1).d(2);
    EXPECT_EQ(MySQLRawToWKT(mysqlValue(bigEndian)), "");
    EXPECT_EQ(MySQLRawToWKT(mysqlValue(Wkb().header(99).d(1).d(2))), "");
}

TEST(MySQLGeometry, TruncatedAndHostileValuesNeverReadPastTheEnd)
{
    const QByteArray whole = mysqlValue(Wkb()
                                            .header(6)
                                            .u32(2)
                                            .header(3)
                                            .u32(1)
                                            .points({{0, 0}, {1, 0}, {0, 0}})
                                            .header(3)
                                            .u32(1)
                                            .points({{5, 5}, {6, 5}, {5, 5}}));
    // If the whole value did not convert, the loop over its prefixes would pass without testing
    // anything.
    ASSERT_FALSE(MySQLRawToWKT(whole).isEmpty());
    // Every cut-off value is an error value; each prefix is a copy of its own, so ASan sees any overread.
    for (qsizetype n = 0; n < whole.size(); ++n)
        EXPECT_EQ(MySQLRawToWKT(QByteArray(whole.constData(), n)), "") << n;

    struct Case
    {
        const char *name;
        Wkb wkb;
    };
    // 200 collections, each with one member, around a complete point. No bytes are missing here,
    // so the empty text must come from a limit on the nesting and not from running out of data.
    Wkb deep;
    for (int i = 0; i < 200; ++i)
        deep.header(7).u32(1);
    deep.header(1).d(1).d(2);
    // The counts promise far more than the few bytes that follow. A reader has to compare them
    // with the data left before it loops or reserves memory.
    const Case hostile[] = {
        {"huge point count", Wkb().header(2).u32(0xFFFFFFFFu).d(1).d(2)},
        {"huge ring count", Wkb().header(3).u32(0x7FFFFFFFu).u32(1).d(1).d(2)},
        {"huge member count", Wkb().header(7).u32(0xFFFFFFFFu).header(1).d(1).d(2)},
        {"nesting without end", deep},
    };
    for (const Case &c : hostile)
        EXPECT_EQ(MySQLRawToWKT(mysqlValue(c.wkb)), "") << c.name;

    // The per-type readers stop at the end and leave an error value.
    const QByteArray shortPoint = Wkb().d(1).bytes;
    qsizetype pos = 0;
    EXPECT_TRUE(WKBPointToXY(shortPoint, &pos).isNull());
    // The position is both input and output, so it goes back to 0 before the next reader. That
    // reader then uses up the 4 bytes of the count even though it returns the empty text.
    pos = 0;
    EXPECT_EQ(WKBLineStringToXY(Wkb().u32(0).bytes, &pos), ""); // a count below 1: the empty text
    EXPECT_EQ(pos, 4);
}

namespace {

// SQL Server CLR serialisation fixtures.
QByteArray clrPoint(uint32_t srid, double a, double b)
{
    Wkb w;
    w.u32(srid).u8(1).u8(0x0C).d(a).d(b); // version 1; valid + single point
    return w.bytes;
}

} // namespace

TEST(SQLServerGeometry, SinglePointsAndSegments)
{
    struct Case
    {
        const char *name;
        QByteArray data;
        bool isGeometry;
        bool forcesSRID;
        const char *wkt;
    };
    Wkb segment;
    segment.u32(0).u8(1).u8(0x14).d(1).d(2).d(3).d(4);
    // The SRID is shown when it is forced, or when a geography has one other than 4326. A
    // geography swaps its pair, so 47.5, 8.25 becomes (8.25 47.5). The length must match exactly:
    // 21 bytes are too few for a point, and 23 are refused as well.
    const Case cases[] = {
        {"geometry point", clrPoint(0, 1, 2), true, false, "POINT (1 2)"},
        {"geometry point, forced srid", clrPoint(0, 1, 2), true, true, "POINT (1 2) | 0"},
        {"geography 4326 swaps", clrPoint(4326, 47.5, 8.25), false, false, "POINT (8.25 47.5)"},
        {"geography 4269 shows srid", clrPoint(4269, 47.5, 8.25), false, false, "POINT (8.25 47.5) | 4269"},
        {"segment", segment.bytes, true, false, "LINESTRING (1 2, 3 4)"},
        {"too short", QByteArray(21, '\0'), true, false, ""},
        {"trailing bytes", clrPoint(0, 1, 2) + QByteArray(1, 'x'), true, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MSSQLRawToWKTWithSRID(c.data, c.isGeometry, c.forcesSRID), QString(c.wkt)) << c.name;
}

TEST(SQLServerGeometry, FiguresAndShapes)
{
    // A polygon with one ring of four points, then a multipoint of two points, then a collection.
    Wkb polygon;
    polygon.u32(0).u8(1).u8(0x04).u32(4).d(0).d(0).d(2).d(0).d(2).d(2).d(0).d(0);
    polygon.u32(1).u8(2).u32(0); // one figure: exterior ring from point 0
    // One shape: 0xFFFFFFFF means it has no parent, 0 is its first figure and 3 is the type,
    // numbered as in GetGeoTypeName.
    polygon.u32(1).u32(0xFFFFFFFFu).u32(0).u8(3);
    EXPECT_EQ(MSSQLRawToWKTWithSRID(polygon.bytes, true, false), "POLYGON ((0 0, 2 0, 2 2, 0 0))");

    Wkb multi;
    multi.u32(0).u8(1).u8(0x04).u32(2).d(1).d(2).d(3).d(4);
    multi.u32(2).u8(1).u32(0).u8(1).u32(1);
    // The first shape is the multipoint itself. The two points name shape 0 as their parent and
    // figures 0 and 1 as their own, and this link is what puts them inside the multipoint.
    multi.u32(3).u32(0xFFFFFFFFu).u32(0).u8(4).u32(0).u32(0).u8(1).u32(0).u32(1).u8(1);
    EXPECT_EQ(MSSQLRawToWKTWithSRID(multi.bytes, true, false), "MULTIPOINT ((1 2), (3 4))");

    Wkb collection;
    collection.u32(0).u8(1).u8(0x04).u32(3).d(1).d(2).d(0).d(0).d(5).d(5);
    // A figure runs up to the start of the next one or to the end of the points. Figure 0
    // therefore holds point 0, and figure 1 holds points 1 and 2, which make up the line.
    collection.u32(2).u8(1).u32(0).u8(1).u32(1);
    collection.u32(3).u32(0xFFFFFFFFu).u32(0).u8(7).u32(0).u32(0).u8(1).u32(0).u32(1).u8(2);
    EXPECT_EQ(MSSQLRawToWKTWithSRID(collection.bytes, true, false),
              "GEOMETRYCOLLECTION (POINT (1 2), LINESTRING (0 0, 5 5))");

    Wkb empty;
    // No points and no figures, but still one shape, whose figure index is 0xFFFFFFFF for none.
    // The type is kept in the text, followed by EMPTY.
    empty.u32(0).u8(1).u8(0x04).u32(0).u32(0).u32(1).u32(0xFFFFFFFFu).u32(0xFFFFFFFFu).u8(4);
    EXPECT_EQ(MSSQLRawToWKTWithSRID(empty.bytes, true, false), "MULTIPOINT EMPTY");

    // Counts that promise more than the data holds.
    Wkb hostile;
    // 0x10000000 points of 16 bytes come to exactly 2^32, which wraps to 0 in 32 bits. A size
    // check done in that width would accept the value.
    hostile.u32(0).u8(1).u8(0x04).u32(0x10000000u).d(1).d(2);
    EXPECT_EQ(MSSQLRawToWKTWithSRID(hostile.bytes, true, false), "");
    // Starts at 22 bytes, the length of a single point; the case "too short" above covers the
    // length just below.
    for (qsizetype n = 22; n < collection.bytes.size(); ++n)
        EXPECT_EQ(MSSQLRawToWKTWithSRID(QByteArray(collection.bytes.constData(), n), true, false), "") << n;
}

TEST(SQLServerGeometry, WktBackToSql)
{
    struct Case
    {
        const char *literal;
        bool isGeometry;
        const char *sql;
    };
    // The literal arrives with its quotes, and the number after the bar becomes the second
    // argument. Without a number the default is 0 for geometry and 4326 for geography, the same
    // values that the conversion to text leaves out, so a value survives the way there and back.
    const Case cases[] = {
        {"'POINT (1 2) | 4326'", false, "geography::STGeomFromText('POINT (1 2)',4326)"},
        {"'POINT (1 2) | 0'", true, "geometry::STGeomFromText('POINT (1 2)',0)"},
        {"'POINT (1 2)'", true, "geometry::STGeomFromText('POINT (1 2)',0)"},
        {"'POINT (1 2)'", false, "geography::STGeomFromText('POINT (1 2)',4326)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MSSQLWKTWithSRIDToSQL(c.literal, c.isGeometry), QString(c.sql)) << c.literal;
}

TEST(GeoNames, TypeNumbers)
{
    EXPECT_EQ(GetGeoTypeName(1), "POINT");
    EXPECT_EQ(GetGeoTypeName(7), "GEOMETRYCOLLECTION");
    EXPECT_EQ(GetGeoTypeName(11), "FULLGLOBE");
    // The known numbers run from 1 to 11. The values just outside, 12 and 0, give an empty name
    // instead of an error.
    EXPECT_EQ(GetGeoTypeName(12), "");
    EXPECT_EQ(GetGeoTypeName(0), "");
}
