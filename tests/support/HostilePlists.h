#pragma once

// Property lists that once stopped every start of the program: a NUL byte in a string or a key,
// containers nested tens of thousands deep, a binary list that refers to itself.

#include <QByteArray>
#include <QList>
#include <cstdint>

namespace korvane::test {

inline QByteArray XmlPlist(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

inline QByteArray NestedXmlArrays(int depth)
{
    return XmlPlist(QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth));
}

// A binary list of the given objects (each its marker and body), the first the top object, with
// four-byte offsets and references.
inline QByteArray BinaryPlist(const QList<QByteArray> &objects)
{
    const auto bigEndian = [](uint64_t value, int width) {
        QByteArray bytes(width, '\0');
        for (int i = width - 1; i >= 0; --i, value >>= 8)
            bytes[i] = char(value & 0xff);
        return bytes;
    };
    QByteArray data = "bplist00";
    QList<qsizetype> offsets;
    for (const QByteArray &object : objects) {
        offsets << data.size();
        data += object;
    }
    const qsizetype table = data.size();
    for (qsizetype offset : offsets)
        data += bigEndian(uint64_t(offset), 4);
    data += QByteArray(6, '\0') + char(4) + char(4) + bigEndian(uint64_t(objects.size()), 8) +
            bigEndian(0, 8) + bigEndian(uint64_t(table), 8);
    return data;
}

// An array object holding the objects numbered refs.
inline QByteArray BinaryArray(const QList<uint32_t> &refs)
{
    QByteArray object(1, char(0xA0 | refs.size()));
    for (uint32_t ref : refs)
        object += QByteArray::fromHex(QByteArray::number(ref, 16).rightJustified(8, '0'));
    return object;
}

inline QByteArray NestedBinaryArrays(int depth)
{
    QList<QByteArray> objects;
    for (int i = 0; i < depth - 1; ++i)
        objects << BinaryArray({uint32_t(i + 1)});
    objects << BinaryArray({});
    return BinaryPlist(objects);
}

// A dictionary of one key and one string value (the key object 1, the value object 2).
inline QByteArray BinaryDictionary(const QByteArray &key, const QByteArray &value)
{
    return BinaryPlist({QByteArray::fromHex("D1") + QByteArray::fromHex("0000000100000002"),
                        char(0x50 | key.size()) + key, char(0x50 | value.size()) + value});
}

} // namespace korvane::test
