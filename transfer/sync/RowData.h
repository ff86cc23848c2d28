#pragma once

// One fetched row held as raw bytes while the rows of a table are ordered in memory: one buffer holds
// every value (each followed by a NUL), and a slot per column points into it. A value is kept to its
// first 1024 bytes, which bounds a row of c columns to c x 1025 bytes; a slot that was cut says so, and
// no statement is built from it. SQL NULL is a mark of its own: its slot has no bytes.
//
// The rows of record synchronisation hold the key text in slot 0, the key columns after it and the row
// digest in the last slot.

#include "transfer/sync/SyncEntity.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class SQLConnectionBase;

// A value that was cut at the cap: it cannot be written back or compared as a whole.
struct CutRowValue
{
    uint64_t fullLength = 0;
};
Q_DECLARE_METATYPE(CutRowValue)
bool IsCutRowValue(const QVariant &value);

class RowData
{
public:
    static constexpr uint64_t kValueCap = 1024;

    struct Slot
    {
        const char *start = nullptr; // null for SQL NULL
        uint64_t length = 0;         // the bytes kept
        bool isNull = false;
        bool isCut = false;
    };

    // values and lengths as in a fetched row record: a null pointer with an all-ones length is SQL NULL.
    // Null when the buffer cannot be allocated.
    static std::unique_ptr<RowData> initWithMySQLRow(const char *const *values, const uint64_t *lengths,
                                                     uint32_t degree);

    size_t count() const { return pValues.size(); }
    const Slot &slot(size_t index) const { return pValues[index]; }
    bool hasCutKey() const { return !pValues.empty() && pValues.front().isCut; }
    // "|" then every value decoded as UTF-8 and followed by "|".
    QString description() const;
    // The slot's value as text in the connection's encoding; SQL NULL as the null value, a cut value as
    // a CutRowValue.
    QVariant valueAt(size_t index, const SQLConnectionBase *connection) const;

private:
    RowData() = default;
    std::vector<Slot> pValues;
    std::unique_ptr<char[]> memory;
};

// Key order: the key texts (slot 0) as unsigned bytes over the shorter length, the shorter first when
// equal so far. NULL comes before every value. -1, 0 or 1.
int CompareRowDataKeys(const RowData &first, const RowData &second);
// The digests (last slots) have the same length and bytes; NULL equals NULL only.
bool RowDataDigestsEqual(const RowData &first, const RowData &second);
