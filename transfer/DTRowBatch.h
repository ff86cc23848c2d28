#pragma once

// The rows of a file travel through the queue many to an item: one allocation, one lock and one
// encoding for a run of INSERT statements instead of one of each per row. The statements are joined
// by their delimiter and a line break, so that the delimiter and line break the writer puts after
// the item give the file the bytes of one item per row.

#include "transfer/DTData.h"

#include <QString>
#include <cstdint>
#include <optional>

extern const char *const sqlDelimiter;

class DTRowBatch
{
public:
    // The rows are taken into an item once their text holds this many bytes.
    static constexpr uint64_t kFullBytes = uint64_t(64) << 10;

    // The text the next row's statement is appended to, behind the separator from the row before.
    // A table's start message comes with its rows until one is written; a row with a message must
    // begin a batch.
    QString &beginRow(const std::optional<QString> &message);
    // After the row's statement; a row that wrote nothing takes its separator back.
    void endRow(bool written);
    bool isEmpty() const { return m_rows == 0; }
    uint64_t bytes() const { return uint64_t(m_text.size()) * sizeof(QChar); }
    // The rows as one item; the batch is left empty.
    DTData take();

private:
    QString m_text;
    qsizetype m_rowStart = 0;
    uint64_t m_rows = 0;
    std::optional<QString> m_message;
};

inline QString &DTRowBatch::beginRow(const std::optional<QString> &message)
{
    m_rowStart = m_text.size();
    if (m_rows == 0) {
        // Room for a full batch and the row that fills it: one allocation a batch.
        m_text.reserve(qsizetype(kFullBytes / sizeof(QChar)) + 4096);
        m_message = message;
    } else {
        m_text += QLatin1StringView(sqlDelimiter);
        m_text += QLatin1Char('\n');
    }
    return m_text;
}

inline void DTRowBatch::endRow(bool written)
{
    if (written)
        ++m_rows;
    else
        m_text.truncate(m_rowStart);
}

inline DTData DTRowBatch::take()
{
    DTData item(m_text);
    static const QString delimiter = QLatin1String(sqlDelimiter); // one text shared by every item
    item.setCloseDelimiter(delimiter);
    item.setLoad(m_rows);
    item.setSize(bytes());
    if (m_message)
        item.setMessage(*m_message);
    m_text = QString();
    m_rowStart = 0;
    m_rows = 0;
    m_message.reset();
    return item;
}
