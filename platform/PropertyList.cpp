/*
 * Converts between QVariant trees and property-list bytes, with libplist's node tree as the step
 * between. Reading passes the bytes through PlistWithinLimits, parses them into nodes and lets
 * FromNode copy those into Qt values before the tree is freed. Writing runs the other way:
 * NodeWriter builds the nodes, PlistToData serialises them and WritePlistFile hands the bytes to
 * the atomic file writer.
 */
#include "platform/PropertyList.h"

#include "platform/AtomicFile.h"
#include "platform/PropertyListLimits.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <plist/plist.h>

namespace {

// libplist counts dates in seconds from 2001-01-01 00:00:00 UTC.
const qint64 kPlistEpochMSecs = 978307200000LL;

// The date's seconds since 2001. libplist splits its double into whole seconds and the size of the
// fraction, so before 2001 the fraction's sign is lost; the binary form of the node alone holds the
// double itself (a 0x33 marker and eight bytes, big-endian, right after the header).
double DateSeconds(plist_t node)
{
    char *binary = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &binary, &length);
    double seconds = 0;
    // 17 bytes are the 8-byte header, the marker and the 8 bytes of the double.
    if (binary && length >= 17 && static_cast<unsigned char>(binary[8]) == 0x33) {
        uint64_t bits = 0;
        for (int i = 9; i < 17; ++i)
            bits = bits << 8 | static_cast<unsigned char>(binary[i]);
        std::memcpy(&seconds, &bits, sizeof seconds);
    } else {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        seconds = sec + usec / 1e6;
    }
    plist_to_bin_free(binary);
    // What the writer can give back (whole seconds in 32 bits); a damaged file's NaN is the epoch.
    if (!std::isfinite(seconds))
        return 0;
    return std::clamp(seconds, double(INT32_MIN), double(INT32_MAX));
}

// Copies a node and everything below it, recursing once per nested container, which is why the
// depth is checked before parsing. Nothing in the result points into the libplist tree, so the
// caller can free the root straight afterwards.
QVariant FromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char *key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            // A null item marks the end of the dictionary. The key is an allocated copy that this
            // loop must free, while the item still belongs to the dictionary.
            if (!item) {
                std::free(key);
                break;
            }
            map.insert(QString::fromUtf8(key), FromNode(item));
            std::free(key);
        }
        std::free(it);
        return map;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        list.reserve(qsizetype(n));
        for (uint32_t i = 0; i < n; ++i)
            list.append(FromNode(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        // With its length: the copying getter asserts on a NUL byte (refused before, see PlistFromData).
        uint64_t length = 0;
        // Null for a PLIST_KEY node, which is then read by the key getter below.
        if (const char *text = plist_get_string_ptr(node, &length))
            return QString::fromUtf8(text, qsizetype(length));
        char *key = nullptr;
        plist_get_key_val(node, &key);
        QString s = QString::fromUtf8(key ? key : "");
        std::free(key);
        return s;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *bytes = plist_get_data_ptr(node, &length);
        return QByteArray(bytes, qsizetype(length));
    }
    case PLIST_DATE:
        // Rounded to the nearest millisecond, since most decimal fractions are inexact in a
        // double. 1.5 seconds gives 1500, so the result is 978307201500 ms since 1970.
        return QDateTime::fromMSecsSinceEpoch(kPlistEpochMSecs + std::llround(DateSeconds(node) * 1000),
                                              QTimeZone::utc());
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Takes the 64 bits as signed, the counterpart of the cast in NodeWriter::node: -1 is
        // handed to libplist as 18446744073709551615 and comes back as -1.
        return qint64(v);
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return bool(v);
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        // NodeWriter makes no UID nodes, so a UID read here is written back as a plain integer.
        return qint64(v);
    }
    default:
        return {};
    }
}

// Builds libplist nodes; a value nested deeper than the readers take sets *tooDeep and is left out
// (libplist's writers recurse once per level as well).
struct NodeWriter
{
    // Stays set once a container has been refused; PlistToData then drops the whole result instead
    // of writing a list with parts left out.
    bool tooDeep = false;
    int depth = 0;

    plist_t node(const QVariant &value);

    bool enter()
    {
        // Counts before testing, so container has to decrement on the refusing path too. With the
        // limit at 512, the 513th nested container is refused.
        if (++depth <= kPlistMaxDepth)
            return true;
        tooDeep = true;
        return false;
    }

    template <typename Map> plist_t dict(const Map &map)
    {
        plist_t dict = plist_new_dict();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // Null means the value has no property-list form: its key is dropped and the others
            // are kept. Once set, the item belongs to dict and is freed along with the root.
            if (plist_t item = node(it.value()))
                plist_dict_set_item(dict, it.key().toUtf8().constData(), item);
        }
        return dict;
    }

    plist_t array(const QVariantList &list)
    {
        plist_t array = plist_new_array();
        for (const QVariant &v : list) {
            if (plist_t item = node(v))
                plist_array_append_item(array, item);
        }
        return array;
    }

    plist_t container(const QVariant &value)
    {
        if (!enter()) {
            --depth;
            return nullptr;
        }
        // Maps and hashes share the dict template; the other types node sends here, QStringList
        // included, convert through toList.
        plist_t made = value.typeId() == QMetaType::QVariantMap    ? dict(value.toMap())
                       : value.typeId() == QMetaType::QVariantHash ? dict(value.toHash())
                                                                   : array(value.toList());
        --depth;
        return made;
    }
};

plist_t NodeWriter::node(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return container(value);
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kPlistEpochMSecs;
        // Division truncates towards zero, so before 2001 the remainder can be negative and is
        // moved into 0 to 999. For -1500 ms, sec -1 and msec -500 become sec -2 and msec 500,
        // which still add up to -1.5 seconds.
        qint64 sec = ms / 1000, msec = ms % 1000;
        if (msec < 0) {
            msec += 1000;
            sec -= 1;
        }
        return plist_new_date(int32_t(sec), int32_t(msec * 1000));
    }
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return plist_new_uint(uint64_t(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    // Takes in the null QVariant and the KNullValue placeholder. Containers skip such an entry; at
    // the top level it makes PlistToData answer an empty array.
    default:
        return nullptr;
    }
}

} // namespace

bool PlistFromData(const QByteArray &data, QVariant *out, PlistNul nul)
{
    if (data.isEmpty() ||
        !PlistWithinLimits(data.constData(), size_t(data.size()), nul == PlistNul::KeptInValues))
        return false;
    plist_t root = nullptr;
    if (plist_is_binary(data.constData(), uint32_t(data.size())))
        plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    else
        plist_from_xml(data.constData(), uint32_t(data.size()), &root);
    if (!root)
        return false;
    *out = FromNode(root);
    plist_free(root);
    return true;
}

QByteArray PlistToData(const QVariant &value, PlistFormat format)
{
    NodeWriter writer;
    plist_t root = writer.node(value);
    // A root can exist although something deep inside it was refused, so tooDeep is tested as well
    // and the partial tree is freed.
    if (!root || writer.tooDeep) {
        if (root)
            plist_free(root);
        return {};
    }
    char *bytes = nullptr;
    uint32_t length = 0;
    QByteArray result;
    if (format == PlistFormat::Binary) {
        plist_to_bin(root, &bytes, &length);
        // Copied before the buffer is released on the next line.
        result = QByteArray(bytes, qsizetype(length));
        plist_to_bin_free(bytes);
    } else {
        plist_to_xml(root, &bytes, &length);
        result = QByteArray(bytes, qsizetype(length));
        plist_to_xml_free(bytes);
    }
    plist_free(root);
    return result;
}

bool ReadPlistFile(const QString &path, QVariant *out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Runs with the default PlistNul::Corrupt, so one string with a NUL fails the whole read. A
    // reader that wants KeptInValues has to call PlistFromData itself.
    return PlistFromData(file.readAll(), out);
}

bool WritePlistFile(const QString &path, const QVariant &value, PlistFormat format)
{
    const QByteArray data = PlistToData(value, format);
    // Stops before the file is touched, so a value that cannot be serialised leaves an existing
    // file as it was.
    if (data.isEmpty())
        return false;
    return WritePrivateFileAtomically(path, data);
}
