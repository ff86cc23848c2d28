#include "transfer/sync/RowData.h"

#include "access/SQLConnectionBase.h"
#include "access/tabu_table.h"
#include "platform/NullValue.h"

#include <algorithm>
#include <cstring>
#include <new>

bool IsCutRowValue(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<CutRowValue>();
}

std::unique_ptr<RowData> RowData::initWithMySQLRow(const char *const *values, const uint64_t *lengths,
                                                   uint32_t degree)
{
    auto isNull = [&](uint32_t i) { return !values[i] || lengths[i] == TABU_NULL_LENGTH; };
    uint64_t size = 0;
    for (uint32_t i = 0; i < degree; ++i)
        size += (isNull(i) ? 0 : std::min(lengths[i], kValueCap)) + 1;
    std::unique_ptr<RowData> row(new (std::nothrow) RowData);
    if (!row)
        return nullptr;
    row->memory.reset(new (std::nothrow) char[std::max<uint64_t>(size, 1)]);
    if (!row->memory)
        return nullptr;
    row->pValues.resize(degree);
    char *cursor = row->memory.get();
    for (uint32_t i = 0; i < degree; ++i) {
        Slot &slot = row->pValues[i];
        if (isNull(i)) {
            slot.isNull = true;
            *cursor++ = '\0';
            continue;
        }
        slot.length = std::min(lengths[i], kValueCap);
        slot.isCut = lengths[i] > kValueCap;
        slot.start = cursor;
        std::memcpy(cursor, values[i], slot.length);
        cursor += slot.length;
        *cursor++ = '\0';
    }
    return row;
}

QString RowData::description() const
{
    QString text = QStringLiteral("|");
    for (const Slot &slot : pValues)
        text += QString::fromUtf8(slot.start, slot.isNull ? 0 : qsizetype(slot.length)) + QLatin1Char('|');
    return text;
}

QVariant RowData::valueAt(size_t index, const SQLConnectionBase *connection) const
{
    const Slot &s = pValues.at(index);
    if (s.isNull)
        return KNullValue();
    if (s.isCut)
        return QVariant::fromValue(CutRowValue{s.length});
    if (connection)
        return connection->stringWithCString(s.start, s.length);
    return QString::fromUtf8(s.start, qsizetype(s.length));
}

int CompareRowDataKeys(const RowData &first, const RowData &second)
{
    const RowData::Slot &a = first.slot(0);
    const RowData::Slot &b = second.slot(0);
    if (a.isNull || b.isNull)
        return a.isNull == b.isNull ? 0 : (a.isNull ? -1 : 1);
    const int c = std::memcmp(a.start, b.start, std::min(a.length, b.length));
    if (c != 0)
        return c < 0 ? -1 : 1;
    if (a.length == b.length)
        return 0;
    return a.length < b.length ? -1 : 1;
}

bool RowDataDigestsEqual(const RowData &first, const RowData &second)
{
    if (first.count() == 0 || second.count() == 0)
        return first.count() == second.count();
    const RowData::Slot &a = first.slot(first.count() - 1);
    const RowData::Slot &b = second.slot(second.count() - 1);
    if (a.isNull || b.isNull)
        return a.isNull && b.isNull;
    return a.length == b.length && std::memcmp(a.start, b.start, a.length) == 0;
}
