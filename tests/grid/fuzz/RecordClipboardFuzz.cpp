// Any bytes pasted into the grid, as its private record form and as text: no crash; records read from
// the private form write and read back the same; text records joined again give the text back.

#include "grid/RecordClipboard.h"
#include "platform/NullValue.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool SameValue(const QVariant &a, const QVariant &b)
{
    if (IsNullValue(a) || IsNullValue(b))
        return IsNullValue(a) && IsNullValue(b);
    return a.userType() == b.userType() && a == b;
}

bool SameRecords(const QList<QVariantList> &a, const QList<QVariantList> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (qsizetype c = 0; c < a[r].size(); ++c)
            if (!SameValue(a[r][c], b[r][c]))
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QList<QVariantList> records;
    if (DecodeRecordData(bytes, &records)) {
        QList<QVariantList> again;
        if (!DecodeRecordData(EncodeRecordData(records), &again) || !SameRecords(records, again))
            std::abort();
    }

    const QString text = QString::fromUtf8(bytes);
    const QList<QVariantList> pasted = RecordsOfPastedText(text);
    QStringList lines;
    for (const QVariantList &record : pasted) {
        if (record.isEmpty())
            std::abort();
        QStringList values;
        for (const QVariant &value : record)
            values << value.toString();
        lines << values.join(QLatin1Char('\t'));
    }
    QString body = text;
    if (body.endsWith(QLatin1Char('\n')) || body.endsWith(QLatin1Char('\r')))
        body.chop(1);
    if (lines.join(QLatin1Char('\n')) != body)
        std::abort();
    return 0;
}
