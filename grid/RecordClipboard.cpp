/*
 * Turns records into a tagged binary stream and back, and splits plain text into records. The
 * stream holds a magic number and a record count, then for each record its value count and its
 * values, each behind a one-byte tag. Writer and reader must keep the same tags, field order and
 * stream version.
 */
#include "grid/RecordClipboard.h"

#include "platform/NullValue.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr quint32 kRecordDataMagic = 0x4b525643; // "KRVC"
enum RecordValueTag : quint8 { kTagNull = 0, kTagBytes = 1, kTagText = 2 };

} // namespace

// One record of NULL and "a" takes 20 bytes: 12 for magic and two counts, 1 for the NULL tag, 1
// for the text tag, 4 for the length and 2 for the UTF-16 character.
QByteArray EncodeRecordData(const QList<QVariantList> &records)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kRecordDataMagic << static_cast<quint32>(records.size());
    for (const QVariantList &record : records) {
        out << static_cast<quint32>(record.size());
        for (const QVariant &value : record) {
            if (!value.isValid() || IsNullValue(value))
                out << quint8(kTagNull);
            else if (value.userType() == QMetaType::QByteArray)
                out << quint8(kTagBytes) << value.toByteArray();
            else
                out << quint8(kTagText) << value.toString();
        }
    }
    return bytes;
}

bool DecodeRecordData(const QByteArray &bytes, QList<QVariantList> *records)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, count = 0;
    in >> magic >> count;
    if (in.status() != QDataStream::Ok || magic != kRecordDataMagic)
        return false;
    QList<QVariantList> decoded;
    for (quint32 r = 0; r < count; ++r) {
        quint32 n = 0;
        in >> n;
        // Each value takes at least its tag byte, so a count above the total size cannot be
        // genuine and is refused before the loop.
        if (in.status() != QDataStream::Ok || n > static_cast<quint32>(bytes.size()))
            return false;
        QVariantList record;
        for (quint32 i = 0; i < n; ++i) {
            quint8 tag = 0;
            in >> tag;
            if (tag == kTagNull) {
                record.append(KNullValue());
            } else if (tag == kTagBytes) {
                QByteArray data;
                in >> data;
                record.append(data);
            } else if (tag == kTagText) {
                QString text;
                in >> text;
                record.append(text);
            } else {
                return false;
            }
            // A stream cut off at a tag reads as tag 0, NULL; this check rejects the record
            // instead of keeping that value.
            if (in.status() != QDataStream::Ok)
                return false;
        }
        decoded.append(record);
    }
    *records = decoded;
    return true;
}

// "a\tb\nc\n" gives the records (a, b) and (c). Empty text gives one record with one empty value.
QList<QVariantList> RecordsOfPastedText(const QString &text)
{
    QString body = text;
    if (body.endsWith(QLatin1Char('\n')) || body.endsWith(QLatin1Char('\r')))
        body.chop(1);
    QList<QVariantList> records;
    for (const QString &line : body.split(QLatin1Char('\n'))) {
        QVariantList values;
        for (const QString &value : line.split(QLatin1Char('\t')))
            values.append(value);
        records.append(values);
    }
    return records;
}
