#pragma once

// The server console's text output without widgets: the line table of its screen, the table and
// vertical printers of a result, and the column-cut line rule.

#include "access/tabu_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// The offsets at which the lines of a text begin: always 0 first; after a final line feed also the
// start of the empty last line, an unterminated last line only its start.
class ConsoleLineTable
{
public:
    const std::vector<uint64_t> &offsets() const { return m_offsets; }
    uint64_t numberOfLines() const { return m_offsets.size(); }
    uint64_t startIndexForLine(uint64_t line) const
    {
        return line < m_offsets.size() ? m_offsets[line] : m_offsets.back();
    }
    // Text appended at `at`, the length of the text before it: only the appended part is read, so a long
    // output costs in proportion to its length. Lines end where the screen's document ends them.
    void textAppended(uint64_t at, const QString &appended);
    // Characters [location, location + length) were deleted.
    void charactersDeleted(uint64_t location, uint64_t length);

private:
    std::vector<uint64_t> m_offsets{0};
};

// Where the printers write; the server console's screen, or a recorder in tests.
class ConsoleSink
{
public:
    virtual ~ConsoleSink() = default;
    virtual void print(const QString &text) = 0;
    // Asked after a flush once 0.75 s have passed: true abandons the display (stop or close).
    virtual bool shouldAbandon() = 0;
    virtual void redisplay() {}
    // The width of a text in the screen's font, in widths of "o".
    virtual double widthInCells(const QString &text) { return text.size(); }
};

struct ConsoleResultColumns
{
    QStringList names; // composedName of each field
    QList<bool> nullable;
};

using ConsoleDecoder = std::function<QString(const char *, uint64_t)>;

class ConsoleResultPrinter
{
public:
    static constexpr qsizetype kFlushCharacters = 8192;
    static constexpr uint64_t kWidthRows = 1024;
    static constexpr int64_t kRedisplayMilliseconds = 750;

    ConsoleResultPrinter(ConsoleSink *sink, ConsoleDecoder decoder)
        : m_sink(sink), m_decode(std::move(decoder))
    {
    }

    // Prints one result set; false when the display was abandoned.
    bool displayTable(const ConsoleResultColumns &columns, const tabu_table &rows);
    bool displayVertical(const ConsoleResultColumns &columns, const tabu_table &rows);

    static void WriteLineSeparatorInto(QString &buffer, const std::vector<uint64_t> &widths);
    static std::vector<uint64_t> ColumnWidths(const ConsoleResultColumns &columns, const tabu_table &rows);

private:
    bool isEmpty(const tabu_table &rows);
    bool flush(QString &buffer);

    ConsoleSink *m_sink;
    ConsoleDecoder m_decode;
    int64_t m_lastRedisplay = -1;
};

// The lengths of the line fragments a text is laid out in: cellsPerLine characters each, a fragment
// ending just after a carriage return or line feed.
std::vector<int> ColumnCutFragments(const QString &text, int cellsPerLine);
// The length of the fragment that begins at start (cellsPerLine above 0, start inside the text).
int ColumnCutFragmentLength(const QString &text, qsizetype start, int cellsPerLine);
