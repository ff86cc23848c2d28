/*
 * Tracks where the console's lines begin, prints result sets as a bordered table or as name and
 * value lines, and cuts text into fragments. Both printers gather text in a buffer that flush
 * passes to the sink once it has grown large enough. When flush returns false the printer stops at
 * once and passes the false on. The line table and the fragment functions work independently of
 * the printers.
 */
#include "query/ConsoleOutput.h"

#include "platform/Localized.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

void ConsoleLineTable::textAppended(uint64_t at, const QString &appended)
{
    // Offsets count characters as the screen's document stores them: it ends a block at a line feed, a
    // lone carriage return, a paragraph separator or a frame mark, and keeps CR LF as one character.
    uint64_t stored = at;
    for (qsizetype i = 0; i < appended.size(); ++i) {
        const QChar c = appended.at(i);
        // The pair advances the count once and adds one offset, as c remains the carriage return.
        // Appending "a", CR LF, "b" at 10 stores the offset 12: "a" ends at 11 and the pair at 12.
        if (c == u'\r' && i + 1 < appended.size() && appended.at(i + 1) == u'\n')
            ++i;
        ++stored;
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
            c == QChar(0xFDD1))
            m_offsets.push_back(stored);
    }
}

void ConsoleLineTable::charactersDeleted(uint64_t l, uint64_t n)
{
    if (n == 0)
        return;
    std::vector<uint64_t> kept;
    kept.reserve(m_offsets.size());
    for (uint64_t e : m_offsets) {
        // A line start e exists because of the line end at e - 1, so it goes when that character
        // is deleted. With offsets 0, 5, 9, deleting 3 characters at 4 drops 5 and moves 9 to 6.
        // Offset 0 cannot meet this test, which keeps the table from becoming empty, as
        // startIndexForLine needs.
        if (e > l && e <= l + n)
            continue;
        kept.push_back(e > l + n ? e - n : e);
    }
    m_offsets = std::move(kept);
}

void ConsoleResultPrinter::WriteLineSeparatorInto(QString &buffer, const std::vector<uint64_t> &widths)
{
    buffer += u'+';
    // Two extra dashes cover the blank on either side of a cell: width 3 gives five dashes.
    for (uint64_t w : widths)
        buffer += QString(static_cast<qsizetype>(w) + 2, u'-') + u'+';
    buffer += u'\n';
}

std::vector<uint64_t> ConsoleResultPrinter::ColumnWidths(const ConsoleResultColumns &columns,
                                                         const tabu_table &rows)
{
    // Measuring stops after kWidthRows rows to bound the cost. A longer value further down is
    // printed whole and pushes its border to the right.
    const uint64_t scanned = std::min<uint64_t>(rows.row_count, kWidthRows);
    std::vector<uint64_t> widths;
    for (qsizetype c = 0; c < columns.names.size(); ++c) {
        uint64_t width = static_cast<uint64_t>(columns.names.at(c).size());
        for (uint64_t r = 0; r < scanned; ++r) {
            const tabu_row *row = tabu_table_row(&rows, r);
            if (row->values[c])
                width = std::max(width, row->lengths[c]);
        }
        // Room for the word NULL, reserved even if no scanned row holds one. A column missing from
        // the nullable list counts as not nullable.
        if (columns.nullable.value(c))
            width = std::max<uint64_t>(width, 4);
        widths.push_back(width);
    }
    return widths;
}

bool ConsoleResultPrinter::isEmpty(const tabu_table &rows)
{
    // A first row without a values array also counts as an empty set. The message is printed here,
    // so callers just return.
    if (rows.row_count > 0 && tabu_table_row(&rows, 0)->values != nullptr)
        return false;
    m_sink->print(Localized(QStringLiteral("emptySet")));
    return true;
}

bool ConsoleResultPrinter::flush(QString &buffer)
{
    if (buffer.size() <= kFlushCharacters)
        return true;
    m_sink->print(buffer);
    buffer.clear();
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    if (m_lastRedisplay < 0)
        m_lastRedisplay = now;
    // The sink is asked about abandoning at most once per interval, and after the buffer has been
    // printed, so no finished row is lost when the display stops.
    if (now - m_lastRedisplay > kRedisplayMilliseconds) {
        if (m_sink->shouldAbandon())
            return false;
        m_sink->redisplay();
        m_lastRedisplay = now;
    }
    return true;
}

bool ConsoleResultPrinter::displayTable(const ConsoleResultColumns &columns, const tabu_table &rows)
{
    // Restarting the clock gives each display a full interval before its first redisplay or
    // abandon check.
    m_lastRedisplay = QDateTime::currentMSecsSinceEpoch();
    if (isEmpty(rows))
        return true;
    const std::vector<uint64_t> widths = ColumnWidths(columns, rows);
    auto padded = [](const QString &text, uint64_t width) {
        const qsizetype pad = static_cast<qsizetype>(width) - text.size();
        return pad > 0 ? text + QString(pad, u' ') : text;
    };
    QString buffer;
    WriteLineSeparatorInto(buffer, widths);
    buffer += u'|';
    for (qsizetype c = 0; c < columns.names.size(); ++c)
        buffer += u' ' + padded(columns.names.at(c), widths[c]) + QStringLiteral(" |");
    buffer += u'\n';
    WriteLineSeparatorInto(buffer, widths);
    m_sink->print(buffer);
    buffer.clear();
    for (uint64_t r = 0; r < rows.row_count; ++r) {
        const tabu_row *row = tabu_table_row(&rows, r);
        buffer += u'|';
        for (qsizetype c = 0; c < columns.names.size(); ++c) {
            // A null pointer stands for SQL NULL; a value of length zero is decoded like others
            // and prints as blanks.
            const QString value =
                row->values[c] ? m_decode(row->values[c], row->lengths[c]) : QStringLiteral("NULL");
            buffer += u' ' + padded(value, widths[c]) + QStringLiteral(" |");
        }
        buffer += u'\n';
        // Abandoning skips the closing border and the row count.
        if (!flush(buffer))
            return false;
    }
    WriteLineSeparatorInto(buffer, widths);
    m_sink->print(buffer);
    m_sink->print(Localized(QStringLiteral("fmtConsoleRowsInSet"))
                      .replace(QStringLiteral("%lu"), QString::number(rows.row_count)));
    return true;
}

bool ConsoleResultPrinter::displayVertical(const ConsoleResultColumns &columns, const tabu_table &rows)
{
    m_lastRedisplay = QDateTime::currentMSecsSinceEpoch();
    if (isEmpty(rows))
        return true;
    std::vector<long> cells;
    long widest = 0;
    for (const QString &name : columns.names) {
        // Names are measured by the sink in the screen's font, not by character count, so that the
        // colons line up even with wide characters.
        cells.push_back(std::lround(m_sink->widthInCells(name)));
        widest = std::max(widest, cells.back());
    }
    QStringList names;
    // The padding cannot be negative, as widest is the maximum of the cells: names 2 and 5 cells
    // wide get 3 and 0 blanks.
    for (qsizetype c = 0; c < columns.names.size(); ++c)
        names << columns.names.at(c) + QString(widest - cells[c], u' ');
    const QString stars(27, u'*');
    QString buffer;
    for (uint64_t r = 0; r < rows.row_count; ++r) {
        const tabu_row *row = tabu_table_row(&rows, r);
        buffer += Localized(QStringLiteral("fmtConsoleRowHeader"))
                      .replace(QStringLiteral("%lu"), QString::number(r + 1))
                      .replace(QStringLiteral("%@"), stars);
        for (qsizetype c = 0; c < names.size(); ++c) {
            const QString value =
                row->values[c] ? m_decode(row->values[c], row->lengths[c]) : QStringLiteral("NULL");
            // The line feed comes before the name and thereby also ends the row header.
            buffer += u'\n' + names.at(c) + QStringLiteral(": ") + value;
        }
        buffer += u'\n';
        if (!flush(buffer))
            return false;
    }
    m_sink->print(buffer);
    m_sink->print(Localized(QStringLiteral("fmtConsoleRowsInSet"))
                      .replace(QStringLiteral("%lu"), QString::number(rows.row_count)));
    return true;
}

int ColumnCutFragmentLength(const QString &text, qsizetype start, int cellsPerLine)
{
    const int count = static_cast<int>(std::min<qsizetype>(cellsPerLine, text.size() - start));
    for (int i = 0; i < count; ++i) {
        const QChar c = text.at(start + i);
        // The line end belongs to the fragment it closes. A carriage return closes one by itself,
        // so "a", CR LF, "b" at 80 cells gives lengths 2, 1, 1.
        if (c == u'\r' || c == u'\n')
            return i + 1;
    }
    return count;
}

std::vector<int> ColumnCutFragments(const QString &text, int cellsPerLine)
{
    std::vector<int> fragments;
    // With no cells the fragment length would be 0 and the loop below would not advance.
    if (cellsPerLine <= 0)
        return fragments;
    // The step reads the length just pushed, so the lengths add up to the size of the text.
    for (qsizetype g = 0; g < text.size(); g += fragments.back())
        fragments.push_back(ColumnCutFragmentLength(text, g, cellsPerLine));
    return fragments;
}
