/*
 * Sorts process rows by several keys, keeps pinned rows on top and finds text in the grid and its
 * column titles. The functions hold no state of their own: the caller passes rows, sort keys and
 * remembered entries, and some of these are changed in place. Remembered entries hold just the
 * identity columns of a row, so they can be matched to the same process after the rows are
 * replaced. sortProcessList ties this together by sorting, dropping pinned entries whose process
 * is gone and moving the remaining ones to the front.
 */
#include "tools/ProcessListOrdering.h"

#include "platform/NullValue.h"
#include "platform/VariantKinds.h"

#include <QHash>
#include <algorithm>

namespace ProcessListOrdering {

namespace {

bool IsText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

// A NaN difference fails both tests and so counts as equal.
int Sign(double difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

QVariantMap EntryOf(const QVariantMap &row, const QStringList &identityKeys)
{
    QVariantMap entry;
    for (const QString &key : identityKeys)
        entry.insert(key, row.value(key));
    return entry;
}

// A process's identity as one text, for lookups among many rows: values of the same kind that
// compare the same give the same text (the rows and the entries taken from them hold the same kinds).
QString IdentityText(const QVariantMap &row, const QStringList &identityKeys)
{
    // The leading letter or sign keeps a null, a number and a text apart, so the number 1 and the
    // text "1" differ. The 0x1f after each part stops neighbours running together: "ab", "c" and
    // "a", "bc" give different texts. Seventeen significant digits are enough to tell any two
    // different doubles apart.
    QString text;
    for (const QString &key : identityKeys) {
        const QVariant value = row.value(key);
        if (IsNullValue(value))
            text += QStringLiteral("N") + QChar(0x1f);
        else if (IsNumberValue(value))
            text += QStringLiteral("#") + QString::number(value.toDouble(), 'g', 17) + QChar(0x1f);
        else
            text += QStringLiteral("T") + value.toString() + QChar(0x1f);
    }
    return text;
}

// The first row of each identity.
QHash<QString, int> IdentityIndex(const Rows &rows, const QStringList &identityKeys)
{
    QHash<QString, int> index;
    index.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QString text = IdentityText(rows[i], identityKeys);
        // QHash::insert would replace the earlier row, and the first one has to win, as it does in
        // locateConnectionAndId.
        if (!index.contains(text))
            index.insert(text, i);
    }
    return index;
}

int Locate(const QHash<QString, int> &index, const QVariantMap &entry, const QStringList &identityKeys)
{
    return index.value(IdentityText(entry, identityKeys), -1);
}

Qt::CaseSensitivity Sensitivity(bool matchCase)
{
    return matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// The text within [from, to) of the cell, forwards or backwards; the match's location or -1.
int SearchWithin(const QString &cell, const QString &text, int from, int to, bool backwards, bool matchCase)
{
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(cell.size()));
    // Also ensures that to - text.size() is not negative below, which lastIndexOf would take as
    // counted from the end of the cell.
    if (text.isEmpty() || to - from < text.size())
        return -1;
    if (backwards) {
        // Starts at the last position where the text still fits before the upper bound. For "abc"
        // in "abcabc" with to = 5 that is position 2, so the match at 3 is passed over and the one
        // at 0 is found.
        const int found = static_cast<int>(cell.lastIndexOf(text, to - text.size(), Sensitivity(matchCase)));
        return found >= from ? found : -1;
    }
    // indexOf knows no upper bound, so the end of the match is checked afterwards. If the earliest
    // match runs past the bound, later ones do too.
    const int found = static_cast<int>(cell.indexOf(text, from, Sensitivity(matchCase)));
    return found >= 0 && found + text.size() <= to ? found : -1;
}

} // namespace

// Nulls come before all other values and equal each other. Two texts compare by character, so "10"
// comes before "9"; a text against a number goes by the text's leading integer.
int compareWithNullHandling(const QVariant &left, const QVariant &right)
{
    const bool leftNull = IsNullValue(left), rightNull = IsNullValue(right);
    if (leftNull || rightNull)
        return leftNull && rightNull ? 0 : leftNull ? -1 : 1;
    if (IsText(left) && IsText(right))
        return Sign(QString::compare(left.toString(), right.toString(), Qt::CaseSensitive));
    if (IsNumberValue(left) && IsNumberValue(right))
        return Sign(left.toDouble() - right.toDouble());
    if (IsNumberValue(left) && IsText(right))
        return Sign(left.toDouble() - static_cast<double>(LeadingIntegerOfText(right.toString())));
    if (IsText(left) && IsNumberValue(right))
        return Sign(static_cast<double>(LeadingIntegerOfText(left.toString())) - right.toDouble());
    // Other pairs of kinds count as equal, so a later sort key decides or the rows keep their
    // order.
    return 0;
}

// Each key is listed at most once, and its position is its rank. Changing the direction of an
// existing key keeps its rank: User ascending, Time ascending becomes User descending, Time
// ascending. A new key goes last, and a kind other than kRemoveKey or kAscending means descending.
void setupPlSortDescriptor(SortKeys &keys, int kind, const QString &key)
{
    const auto found =
        std::find_if(keys.begin(), keys.end(), [&](const SortKey &entry) { return entry.key == key; });
    if (kind == kRemoveKey) {
        if (found != keys.end())
            keys.erase(found);
        return;
    }
    const SortKey entry{key, kind == kAscending};
    if (found != keys.end())
        *found = entry;
    else
        keys.append(entry);
}

QString seqPlSortDescriptor(const SortKeys &keys)
{
    QStringList parts;
    for (const SortKey &entry : keys)
        parts << entry.key + (entry.ascending ? QStringLiteral(" Asc") : QStringLiteral(" Desc"));
    return parts.join(QStringLiteral(", "));
}

// A linear scan that compares the key columns by value, so a null matches a null. Returns the
// first match or -1.
int locateConnectionAndId(const Rows &rows, const QVariantMap &entry, const QStringList &identityKeys)
{
    for (int i = 0; i < rows.size(); ++i) {
        const bool same = std::all_of(identityKeys.begin(), identityKeys.end(), [&](const QString &key) {
            return compareWithNullHandling(rows[i].value(key), entry.value(key)) == 0;
        });
        if (same)
            return i;
    }
    return -1;
}

void storeHighlightedRows(Entries &list, const Rows &selectedRows, const QStringList &identityKeys)
{
    // Going backwards while prepending keeps the selection's order: selecting A and B with C
    // already stored gives A, B, C. Entries already in the list keep their place.
    for (auto row = selectedRows.rbegin(); row != selectedRows.rend(); ++row) {
        const QVariantMap entry = EntryOf(*row, identityKeys);
        if (locateConnectionAndId(list, entry, identityKeys) < 0)
            list.prepend(entry);
    }
}

void removeRowInStoredRows(Entries &list, const Rows &selectedRows, const QStringList &identityKeys)
{
    for (const QVariantMap &row : selectedRows)
        if (const int index = locateConnectionAndId(list, EntryOf(row, identityKeys), identityKeys);
            index >= 0)
            list.removeAt(index);
}

void refreshStoredRows(Entries &list, const Rows &rows, const QStringList &identityKeys)
{
    // One pass builds the index, so each entry needs a single lookup instead of a scan of all
    // rows.
    const QHash<QString, int> index = IdentityIndex(rows, identityKeys);
    list.removeIf([&](const QVariantMap &entry) { return Locate(index, entry, identityKeys) < 0; });
}

int sortProcessList(Rows &rows, const SortKeys &keys, Entries &pinned, const QStringList &identityKeys)
{
    if (!keys.isEmpty())
        std::stable_sort(rows.begin(), rows.end(), [&](const QVariantMap &left, const QVariantMap &right) {
            // The first key whose values differ decides. Rows equal on every key must give false
            // both ways, as std::stable_sort requires, and then keep their previous order.
            for (const SortKey &key : keys) {
                const int order = compareWithNullHandling(left.value(key.key), right.value(key.key));
                if (order != 0)
                    return key.ascending ? order < 0 : order > 0;
            }
            return false;
        });
    // This changes the caller's list: a process missing from the rows loses its pin for good, even
    // if it shows up again later.
    refreshStoredRows(pinned, rows, identityKeys);
    if (pinned.isEmpty())
        return 0;
    // The pinned rows lead in the list's order, the others follow in sort order.
    const QHash<QString, int> index = IdentityIndex(rows, identityKeys);
    // Row numbers in the order of the pinned list, each taken once. With sorted rows A, B, C, D
    // and pinned C, A this is 2, 0; the result is C, A, B, D and the return value 2, the number of
    // rows on top.
    QList<int> leading;
    for (const QVariantMap &entry : pinned)
        if (const int row = Locate(index, entry, identityKeys); row >= 0 && !leading.contains(row))
            leading << row;
    QList<bool> moved(rows.size(), false);
    Rows ordered;
    ordered.reserve(rows.size());
    for (const int row : leading) {
        ordered.append(rows[row]);
        moved[row] = true;
    }
    // Rows already placed on top are skipped, so each row appears exactly once and the others keep
    // their sort order.
    for (int row = 0; row < rows.size(); ++row)
        if (!moved[row])
            ordered.append(std::move(rows[row]));
    rows = std::move(ordered);
    return static_cast<int>(leading.size());
}

// The result follows the order of the focus list, not that of the rows. Entries without a row are
// skipped, and the focus list itself is left unchanged.
QList<int> retrieveFocusRows(const Rows &rows, const Entries &focus, const QStringList &identityKeys)
{
    const QHash<QString, int> index = IdentityIndex(rows, identityKeys);
    QList<int> found;
    for (const QVariantMap &entry : focus)
        if (const int row = Locate(index, entry, identityKeys); row >= 0)
            found << row;
    return found;
}

std::optional<CellMatch> FindInGrid(const GridText &grid, const CellMatch &start, const QString &text,
                                    int mode, bool matchCase)
{
    // An empty grid has to leave here, because the clamps below need an upper bound of at least 0.
    if (grid.rows <= 0 || grid.columns <= 0 || text.isEmpty())
        return std::nullopt;
    const bool backwards = mode == kFindPrevious;
    const auto found = [&](int row, int column, int location) -> std::optional<CellMatch> {
        if (location < 0)
            return std::nullopt;
        return CellMatch{row, column, location, static_cast<int>(text.size())};
    };
    // A start outside the grid is pulled to its edge: row 9 in a grid of five rows becomes row 4.
    const int startRow = std::clamp(start.row, 0, grid.rows - 1);
    const int startColumn = std::clamp(start.column, 0, grid.columns - 1);
    const auto whole = [&](int row, int column) {
        const QString cell = grid.cell(row, column);
        return found(row, column,
                     SearchWithin(cell, text, 0, static_cast<int>(cell.size()), backwards, matchCase));
    };
    // The starting cell first, from its current match on.
    {
        const QString cell = grid.cell(startRow, startColumn);
        int from = 0, to = static_cast<int>(cell.size());
        // A negative location means there is no current match, and the whole cell is searched.
        // Again may return the same match; next starts one character further, so overlapping
        // matches count: "aa" in "aaa" is found at 0, then at 1. Previous ends one character
        // before the current match's end, which leads from 1 back to 0. In any other mode only the
        // current match's own range is tested.
        if (start.location >= 0) {
            const int location = start.location, length = start.length;
            if (mode == kFindAgain)
                from = location;
            else if (mode == kFindNext)
                from = location + 1;
            else if (mode == kFindPrevious)
                to = location + length - 1;
            else
                from = location, to = location + length;
        }
        if (auto match =
                found(startRow, startColumn, SearchWithin(cell, text, from, to, backwards, matchCase)))
            return match;
    }
    int row = startRow, column = startColumn;
    for (;;) {
        // Steps cell by cell along the row and wraps at the grid's ends; backwards from row 0,
        // column 0 the next cell is the last one of the last row.
        if (backwards) {
            if (--column < 0) {
                column = grid.columns - 1;
                row = row == 0 ? grid.rows - 1 : row - 1;
            }
        } else if (++column >= grid.columns) {
            column = 0;
            row = row + 1 >= grid.rows ? 0 : row + 1;
        }
        if (auto match = whole(row, column))
            return match;
        // Tested after the search, so the starting cell is searched once more, this time in full.
        // That reaches matches on the other side of the current one, and a sole match is found
        // again.
        if (row == startRow && column == startColumn)
            return std::nullopt;
    }
}

int FindColumnTitle(const QStringList &titles, int current, const QString &text, int mode, bool matchCase)
{
    const int count = static_cast<int>(titles.size());
    if (count == 0)
        return -1;
    current = std::clamp(current, 0, count - 1);
    const int step = mode == kFindPrevious ? -1 : 1;
    // Adding count keeps the remainder from going negative: with three titles, previous from
    // column 0 gives (0 - 1 + 3) % 3 = 2. Again tests the current column first, the other modes
    // test it last, after a full round.
    int column = mode == kFindAgain ? current : (current + step + count) % count;
    for (int tested = 0; tested < count; ++tested, column = (column + step + count) % count)
        if (titles[column].contains(text, Sensitivity(matchCase)))
            return column;
    return -1;
}

QList<CellMatch> MatchedCells(const GridText &grid, const QString &text, bool matchCase)
{
    QList<CellMatch> cells;
    // contains is true for an empty text, so without this every cell would be listed.
    if (text.isEmpty())
        return cells;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column)
            if (grid.cell(row, column).contains(text, Sensitivity(matchCase)))
                cells.append({row, column, -1, 0});
    // Cells come row by row. Their location of -1 stands for the whole cell, and FindInGrid takes
    // it as a start without a current match.
    return cells;
}

} // namespace ProcessListOrdering
