#include "grid/view/GridFinder.h"
#include "grid/GridFind.h"
#include "grid/view/GridExportFormatting.h"

#include "access/FileObject.h"
#include "access/SQLConnection.h"
#include "access/SQLEncoding.h"
#include "access/splitters/HorspoolStringSearcher.h"
#include "app/CommonWindows.h"
#include "grid/CustomTableView.h"
#include "grid/GridCallbackView.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/view/GridKeptRows.h"
#include "model/format/FormatIdent.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>

int64_t CountOccurrences(const QString &text, const QString &find, bool matchCase)
{
    if (find.isEmpty())
        return 0;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int64_t count = 0;
    for (qsizetype at = text.indexOf(find, 0, cs); at >= 0; at = text.indexOf(find, at + find.size(), cs))
        ++count;
    return count;
}

int64_t NextSearchRow(const QList<int64_t> &rows, int64_t currentRow)
{
    const qsizetype at = rows.indexOf(currentRow);
    if (at >= 0)
        for (qsizetype k = at + 1; k < rows.size(); ++k)
            if (rows[k] != currentRow)
                return rows[k];
    return rows.first();
}

int64_t PreviousSearchRow(const QList<int64_t> &rows, int64_t currentRow)
{
    const qsizetype at = rows.indexOf(currentRow);
    for (qsizetype k = at - 1; at >= 0 && k >= 0; --k)
        if (rows[k] != currentRow)
            return rows[k];
    return rows.last();
}

void UpdateMatchList(QList<int64_t> *rows, QList<int> *columns, int64_t row, int column, int64_t count)
{
    qsizetype insertAt = 0;
    qsizetype oldFrom = -1, oldCount = 0;
    for (qsizetype k = 0; k < rows->size(); ++k) {
        const int64_t r = (*rows)[k];
        const int c = (*columns)[k];
        if (r > row)
            break;
        if (r == row && c == column) {
            if (oldFrom < 0)
                oldFrom = k;
            ++oldCount;
        } else if (r < row || c < column) {
            insertAt = k + 1;
        } else {
            break;
        }
    }
    if (oldFrom >= 0) {
        rows->remove(oldFrom, oldCount);
        columns->remove(oldFrom, oldCount);
        insertAt = oldFrom;
    }
    for (int64_t i = 0; i < count; ++i) {
        rows->insert(insertAt, row);
        columns->insert(insertAt, column);
    }
}

int GridFinder::shownColumnAtPosition(int position) const
{
    return m_view.dbgrid() ? m_view.dbgrid()->horizontalHeader()->logicalIndex(position) : position;
}

int GridFinder::positionOfIdentifier(const QString &identifier) const
{
    for (int p = 0; p < m_view.shownColumns().size(); ++p)
        if (m_view.allTableColumns()[m_view.shownColumns()[shownColumnAtPosition(p)]].identifier ==
            identifier)
            return p;
    return -1;
}

QString GridFinder::findCellText(const QVariantMap &row, int position) const
{
    const int shown = shownColumnAtPosition(position);
    if (shown < 0 || shown >= m_view.shownColumns().size())
        return QString();
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shown]];
    const QVariant v = row.value(column.identifier);
    if (column.field->typeIsBLOB() || !v.isValid() || IsNullValue(v))
        return QString();
    if (v.userType() == QMetaType::QByteArray)
        return u'<' + QString::fromLatin1(v.toByteArray().toHex()) + u'>';
    if (v.userType() == qMetaTypeId<FileObject>())
        return QString();
    return v.toString();
}

void GridFinder::refreshFindCount()
{
    const int64_t count = findNumber(true);
    if (m_find.searchBar)
        m_find.searchBar->updateFindNumber(count);
}

void GridFinder::setfindString(const QString &text, bool matchcase)
{
    m_find.findString = text;
    m_find.matchcaseflag = matchcase;
}

void GridFinder::processDataforFind()
{
    m_find.rows.clear();
    m_find.cols.clear();
    const int columns = static_cast<int>(m_view.shownColumns().size());
    for (int64_t r = 0; r < m_view.numberOfRows(); ++r) {
        const QVariantMap row = m_view.getRowAtIndex(r);
        for (int p = 0; p < columns && p < row.size(); ++p) {
            const int64_t n = CountOccurrences(findCellText(row, p), m_find.findString, m_find.matchcaseflag);
            for (int64_t i = 0; i < n; ++i) {
                m_find.rows.append(r);
                m_find.cols.append(p);
            }
        }
    }
    m_find.findNumber = m_find.rows.size();
}

int64_t GridFinder::findNumber(bool recount)
{
    if (recount)
        m_find.findNumber = m_find.rows.size();
    return m_find.findNumber;
}

void GridFinder::UpdateSearchInfo(const QVariant &value, int position, int64_t row)
{
    const int shown = shownColumnAtPosition(position);
    if (shown < 0 || shown >= m_view.shownColumns().size())
        return;
    const SQLDatasetField &f = *m_view.allTableColumns()[m_view.shownColumns()[shown]].field;
    if (!(f.typeIsGeometry() && value.toString() == QLatin1String("<null>"))) {
        const QString text = !value.isValid() || IsNullValue(value) ? QString() : value.toString();
        const int64_t count = CountOccurrences(text, m_find.findString, m_find.matchcaseflag);
        if (!m_find.backupRows.isEmpty())
            UpdateMatchList(&m_find.backupRows, &m_find.backupCols, row, position, count);
        UpdateMatchList(&m_find.rows, &m_find.cols, row, position, count);
    }
    refreshFindCount();
}

void GridFinder::cellValueChanged(const QVariant &oldValue, const QVariant &value, int shownColumn,
                                  int64_t row)
{
    if (!m_find.searchBarController || !m_find.searchBarController->isShown())
        return;
    const int position =
        m_view.dbgrid() ? m_view.dbgrid()->horizontalHeader()->visualIndex(shownColumn) : shownColumn;
    m_find.lastUpdateValue = oldValue;
    m_find.lastUpdateRow = row;
    m_find.lastUpdateCol = position;
    m_find.normalUpdateSearchInfo = false;
    UpdateSearchInfo(value, position, row);
}

void GridFinder::undoCellChange()
{
    if (m_find.normalUpdateSearchInfo)
        return;
    m_find.normalUpdateSearchInfo = true;
    UpdateSearchInfo(m_find.lastUpdateValue, m_find.lastUpdateCol, m_find.lastUpdateRow);
}

void GridFinder::highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int position)
{
    if (!m_view.dbgrid() || !m_view.tableModel())
        return;
    const int shown = shownColumnAtPosition(position);
    const QModelIndex index = m_view.tableModel()->index(static_cast<int>(row), shown);
    m_view.dbgrid()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view.dbgrid()->scrollTo(index);
    m_find.highlightRowIndex = row;
    m_find.highlightColumnIndex = position;
    m_find.highlightStart = start;
    m_find.highlightLength = length;
    if (m_find.highlighter) {
        if (!m_view.isGridView()) {
            m_view.updateForm();
            focusHitInForm();
        } else {
            tellEditorOfCell(shown, row, start, length);
        }
        m_find.highlighter->highlightRange(start, length, shown, row);
        return;
    }
    if (!m_view.isGridView())
        m_view.updateForm();
    // Without the view's highlight the range is shown selected in the cell's editor.
    if (!m_view.isReadOnlyGrid() && m_view.selectedRow() == row) {
        m_view.dbgrid()->edit(index);
        if (auto *line = qobject_cast<QLineEdit *>(m_view.dbgrid()->indexWidget(index))) {
            const int from = static_cast<int>(std::min<int64_t>(start, line->text().size()));
            line->setSelection(from, static_cast<int>(std::min<int64_t>(length, line->text().size() - from)));
        }
    }
}

void GridFinder::unhighlightStringInLastCell()
{
    if (!m_find.highlighter)
        return;
    m_view.NotifyEditorToEndEditing();
    m_find.highlighter->unhighlightLastRange();
}

void GridFinder::tellEditorOfCell(int shown, int64_t row, int64_t start, int64_t length)
{
    if (shown < 0 || shown >= m_view.shownColumns().size() || row < 0)
        return;
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shown]];
    m_view.NotifyEditorToRefreshWithData(m_view.getRowAtIndex(row).value(column.identifier), column.field,
                                         column.identifier, row, start, length);
}

bool GridFinder::focusHitInForm()
{
    const int64_t row = m_view.selectedRow();
    if (row < 0 || m_find.highlightRowIndex != row || m_find.highlightColumnIndex < 0)
        return false;
    const int shown = shownColumnAtPosition(m_find.highlightColumnIndex);
    if (!m_view.focusFormControl(shown, m_find.highlightStart, m_find.highlightLength))
        return false;
    tellEditorOfCell(shown, row, m_find.highlightStart, m_find.highlightLength);
    return true;
}

void GridFinder::unhighlightAllCells()
{
    if (m_find.highlighter)
        m_find.highlighter->unhighlightAllCells();
}

void GridFinder::highlightAllMatchedCells()
{
    unhighlightAllCells();
    if (!m_find.highlighter || m_view.numberOfRows() == 0)
        return;
    for (qsizetype k = 0; k < m_find.rows.size(); ++k)
        if (k == 0 || m_find.rows[k] != m_find.rows[k - 1] || m_find.cols[k] != m_find.cols[k - 1])
            m_find.highlighter->highlightCellAtColumn(shownColumnAtPosition(m_find.cols[k]), m_find.rows[k]);
}

void GridFinder::highlightAllMatchedColumnCells(const QString &text, bool matchcase)
{
    unhighlightAllCells();
    if (!m_find.highlighter || m_view.numberOfRows() == 0)
        return;
    for (int p = 0; p < m_view.shownColumns().size(); ++p)
        if (columnTitleAt(p).contains(text, matchcase ? Qt::CaseSensitive : Qt::CaseInsensitive))
            for (int64_t r = 0; r < m_view.numberOfRows(); ++r)
                m_find.highlighter->highlightCellAtColumn(shownColumnAtPosition(p), r);
}

QString GridFinder::columnTitleAt(int position) const
{
    const int shown = shownColumnAtPosition(position);
    return shown >= 0 && shown < m_view.shownColumns().size()
               ? m_view.allTableColumns()[m_view.shownColumns()[shown]].title
               : QString();
}

int64_t GridFinder::findReferenceRow() const
{
    const int64_t last =
        m_find.highlighter ? m_find.highlighter->lastHighlightRow() : m_find.highlightRowIndex;
    const int lastColumn =
        m_find.highlighter ? m_find.highlighter->lastHighlightColumn() : m_find.highlightColumnIndex;
    if (last >= 0 && lastColumn >= 0)
        return last;
    return std::max<int64_t>(m_view.selectedRow(), 0);
}

// The first hit from a column on in one row; false when the rest of the row has none.
bool GridFinder::findInRow(int64_t row, int fromPosition, bool backwards, bool partOfFirst)
{
    const QVariantMap values = m_view.getRowAtIndex(row);
    const Qt::CaseSensitivity cs = m_find.matchcaseflag ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString &text = m_find.findString;
    for (int p = fromPosition; backwards ? p >= 0 : p < m_view.shownColumns().size();
         p += backwards ? -1 : 1) {
        const QString cell = findCellText(values, p);
        qsizetype at = -1;
        if (p == fromPosition && partOfFirst)
            at = backwards ? cell.left(m_find.rangeStart).lastIndexOf(text, -1, cs)
                           : cell.indexOf(text, m_find.rangeStart + m_find.rangeLength, cs);
        else
            at = backwards ? cell.lastIndexOf(text, -1, cs) : cell.indexOf(text, 0, cs);
        if (at >= 0) {
            m_find.currentColIdent =
                m_view.allTableColumns()[m_view.shownColumns()[shownColumnAtPosition(p)]].identifier;
            m_find.rangeStart = at;
            m_find.rangeLength = text.size();
            return true;
        }
    }
    return false;
}

bool GridFinder::Find(const QString &text, int mode, bool matchcase)
{
    if (!m_view.dataset())
        return false;
    setfindString(text, matchcase);
    if (m_find.lastFindMode == -1 && m_view.state() != kGridBrowse) {
        m_find.lastFindMode = mode;
        m_view.Post();
        return true;
    }
    if (m_view.numberOfRows() == 0)
        return false;
    const int64_t r = findReferenceRow();
    const Qt::CaseSensitivity cs = matchcase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto follow = [this] {
        m_find.previousRow = PreviousSearchRow(m_find.rows, m_find.currentRow);
        m_find.nextRow = NextSearchRow(m_find.rows, m_find.currentRow);
        m_view.keptRows().lastClickedRow = m_find.currentRow;
    };
    if (mode == 0) {
        m_find.backupRows.clear();
        m_find.backupCols.clear();
        processDataforFind();
        if (m_find.rows.isEmpty()) {
            unhighlightStringInLastCell();
            m_find.highlightRowIndex = -1;
            m_find.highlightColumnIndex = -1;
            m_find.highlightStart = -1;
            m_find.highlightLength = 0;
            return false;
        }
        qsizetype k = 0;
        while (k < m_find.rows.size() && m_find.rows[k] < r)
            ++k;
        if (k == m_find.rows.size())
            k = 0;
        m_find.currentRow = m_find.rows[k];
        follow();
        m_find.currentColIdent =
            m_view.allTableColumns()[m_view.shownColumns()[shownColumnAtPosition(m_find.cols[k])]].identifier;
        m_find.rangeStart =
            findCellText(m_view.getRowAtIndex(m_find.currentRow), m_find.cols[k]).indexOf(text, 0, cs);
        m_find.rangeLength = text.size();
        highlightStringInCellWithRange(m_find.rangeStart, m_find.rangeLength, m_find.currentRow,
                                       m_find.cols[k]);
        return true;
    }
    if (m_find.findNumber < 1)
        return false;
    const bool backwards = mode == 2;
    if (r != m_find.currentRow) {
        m_find.rangeStart = 0;
        m_find.rangeLength = 0;
        qsizetype k = 0;
        while (k < m_find.rows.size() && (backwards ? m_find.rows[k] <= r : m_find.rows[k] < r))
            ++k;
        m_find.currentRow = m_find.rows[k == m_find.rows.size() ? 0 : k];
        follow();
    }
    unhighlightStringInLastCell();
    const int last = static_cast<int>(m_view.shownColumns().size()) - 1;
    const int from = positionOfIdentifier(m_find.currentColIdent);
    if (from < 0 || !findInRow(m_find.currentRow, from, backwards, true)) {
        if (backwards) {
            m_find.nextRow = m_find.currentRow;
            m_find.currentRow = m_find.previousRow;
            m_find.previousRow = PreviousSearchRow(m_find.rows, m_find.currentRow);
        } else {
            m_find.previousRow = m_find.currentRow;
            m_find.currentRow = m_find.nextRow;
            m_find.nextRow = NextSearchRow(m_find.rows, m_find.currentRow);
        }
        m_view.keptRows().lastClickedRow = m_find.currentRow;
        if (!findInRow(m_find.currentRow, backwards ? last : 0, backwards, false))
            m_find.currentColIdent =
                m_view.allTableColumns()[m_view.shownColumns()[shownColumnAtPosition(0)]].identifier;
    }
    highlightStringInCellWithRange(m_find.rangeStart, m_find.rangeLength, m_find.currentRow,
                                   std::max(0, positionOfIdentifier(m_find.currentColIdent)));
    return true;
}

int64_t GridFinder::countColumnTitles(const QString &text, bool matchcase) const
{
    int64_t n = 0;
    for (int p = 0; p < m_view.shownColumns().size(); ++p)
        n += columnTitleAt(p).contains(text, matchcase ? Qt::CaseSensitive : Qt::CaseInsensitive) ? 1 : 0;
    return n;
}

bool GridFinder::FindColumn(const QString &text, int mode, bool matchcase)
{
    // The cell editor closes when the search bar takes the keyboard (and on the save below); the
    // cell it was in stays the grid's current cell, and its column is where the search starts.
    const QModelIndex current = m_view.dbgrid() ? m_view.dbgrid()->currentIndex() : QModelIndex();
    if (m_view.state() != kGridBrowse) {
        m_view.Post();
        if (m_view.state() != kGridBrowse)
            return false;
    }
    const int count = static_cast<int>(m_view.shownColumns().size());
    if (count == 0 || !m_view.dbgrid())
        return false;
    int s = 0;
    QHeaderView *header = m_view.dbgrid()->horizontalHeader();
    if (m_find.highlighter && m_find.highlighter->highlightedTableColumn() >= 0)
        s = header->visualIndex(m_find.highlighter->highlightedTableColumn());
    else if (!m_view.dbgrid()->getSelectedTableColumns().isEmpty())
        s = header->visualIndex(m_view.dbgrid()->getSelectedTableColumns().first());
    else if (current.isValid() && current.column() < count)
        s = header->visualIndex(current.column());
    if (mode == 2)
        s = s == 0 ? count - 1 : s - 1;
    else if (mode == 1)
        s = s == count - 1 ? 0 : s + 1;
    const Qt::CaseSensitivity cs = matchcase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int found = -1;
    for (int step = 0, p = s; step < count; ++step, p = mode == 2 ? (p + count - 1) % count : (p + 1) % count)
        if (columnTitleAt(p).contains(text, cs)) {
            found = p;
            break;
        }
    if (mode == 0) {
        m_find.findNumber = countColumnTitles(text, matchcase);
        if (m_find.searchBar)
            m_find.searchBar->updateFindNumber(m_find.findNumber);
    }
    if (found < 0) {
        m_find.highlightColumnIndex = -1;
        return false;
    }
    const int shown = shownColumnAtPosition(found);
    if (m_find.highlighter)
        m_find.highlighter->setHighlightedTableColumn(shown);
    if (m_view.tableModel() && m_view.tableModel()->rowCount() > 0)
        m_view.dbgrid()->scrollTo(
            m_view.tableModel()->index(std::max<int>(0, static_cast<int>(m_view.selectedRow())), shown));
    if (m_find.highlighter) {
        if (!m_view.isGridView()) {
            m_view.updateForm();
            m_view.focusFormControl(shown, 0, 0);
        }
        tellEditorOfCell(shown, m_view.selectedRow(), 0, 0);
    }
    m_find.highlightColumnIndex = found;
    return true;
}

int64_t GridFinder::FindResultNumber(const QString &text, bool matchcase, bool isfinddata)
{
    if (!m_view.dataset() || m_view.numberOfRows() == 0)
        return 0;
    if (!isfinddata)
        m_find.findNumber = countColumnTitles(text, matchcase);
    return m_find.findNumber;
}

bool GridFinder::Replace(const QString &newValue, const QString &oldValue, int mode)
{
    if (!m_view.dataset() || m_find.findNumber == 0)
        return false;
    const Qt::CaseSensitivity cs = m_find.matchcaseflag ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (mode == 1) {
        const int position = positionOfIdentifier(m_find.currentColIdent);
        const int shown = shownColumnAtPosition(position);
        if (position < 0)
            return false;
        if (m_find.currentRow == m_view.selectedRow()) {
            const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shown]];
            QString text = findCellText(m_view.getRowAtIndex(m_find.currentRow), position);
            text.replace(m_find.rangeStart, m_find.rangeLength, newValue);
            QVariant value = text;
            if (column.field->typeIsNumeric()) {
                // A number column takes the new text as a decimal number; text that is none is refused.
                QString decimal;
                if (!ExportDecimalText(text, '.', &decimal)) {
                    QApplication::beep();
                    return false;
                }
                value = decimal;
            }
            if (m_view.state() == kGridBrowse)
                m_view.UpdateState(kGridEdit);
            column.field->editing = true;
            m_view.setObjectValue(value, shown, m_find.currentRow);
            UpdateSearchInfo(value, position, m_find.currentRow);
            unhighlightStringInLastCell();
            if (m_find.searchBar)
                m_find.searchBar->updateFindNumber(m_find.findNumber);
        } else if (m_view.dbgrid() && m_view.tableModel()) {
            m_view.dbgrid()->selectionModel()->setCurrentIndex(
                m_view.tableModel()->index(static_cast<int>(m_find.currentRow), shown),
                QItemSelectionModel::ClearAndSelect);
        }
        if (m_view.dbgrid())
            m_view.dbgrid()->viewport()->update();
        return true;
    }

    unhighlightAllCells();
    m_view.keptRows().lastSelectedRowIndex = -1;
    const QString table = FormatIdent2(m_view.dataset()->tablePath(), m_view.dataset()->connection());
    QVariantList &batch = m_view.dataset()->getContentForBatchUpdate();
    if (batch.isEmpty())
        m_view.rebuildAllValues(); // the rows before the batch, by which its statements name them
    int64_t row = -1;
    QVariantMap before, changed;
    QString assignments;
    const auto finishRow = [&] {
        if (row < 0)
            return;
        assignments.chop(1);
        batch.append(QVariantMap{{QStringLiteral("sql"),
                                  QStringLiteral("update %1 set %2 %3")
                                      .arg(table, assignments.trimmed(), m_view.GetWhereStringAtIndex(row))},
                                 {QStringLiteral("insert"), false},
                                 {QStringLiteral("index"), QVariant::fromValue<qlonglong>(row)},
                                 {QStringLiteral("dict"), before}});
        m_view.setRowAtIndex(changed, row);
    };
    for (qsizetype k = 0; k < m_find.rows.size(); ++k) {
        if (k > 0 && m_find.rows[k] == m_find.rows[k - 1] && m_find.cols[k] == m_find.cols[k - 1])
            continue;
        if (m_find.rows[k] != row) {
            finishRow();
            row = m_find.rows[k];
            before = m_view.getRowAtIndex(row);
            changed = before;
            assignments.clear();
        }
        const CustomTableColumn &column =
            m_view.allTableColumns()[m_view.shownColumns()[shownColumnAtPosition(m_find.cols[k])]];
        QString text = findCellText(before, m_find.cols[k]);
        text.replace(oldValue, newValue, cs);
        m_view.dataset()->getEditedCellInGrid().append(
            QVariantMap{{QStringLiteral("rowIndex"), QVariant::fromValue<qlonglong>(row)},
                        {QStringLiteral("colIdent"), column.identifier}});
        assignments +=
            QStringLiteral(" %1=%2,").arg(FormatIdent(column.field->name(), m_view.dataset()->connection()),
                                          FormatValue(text, m_view.dataset()->connection()));
        changed.insert(column.identifier, text);
    }
    finishRow();
    m_find.backupRows = m_find.rows;
    m_find.backupCols = m_find.cols;
    m_find.rows.clear();
    m_find.cols.clear();
    m_view.UpdateState(kGridBatchEdit);
    refreshFindCount();
    unhighlightStringInLastCell();
    if (m_view.tableModel())
        m_view.tableModel()->reloadData();
    return true;
}

void GridFinder::restoreMatchListAfterCancel()
{
    if (m_find.backupRows.isEmpty())
        return;
    m_find.rows = m_find.backupRows;
    m_find.cols = m_find.backupCols;
    m_find.backupRows.clear();
    m_find.backupCols.clear();
    refreshFindCount();
}

int64_t GridFinder::nextSearchRow() const
{
    return NextSearchRow(m_find.rows, m_find.currentRow);
}

int64_t GridFinder::previousSearchRow() const
{
    return PreviousSearchRow(m_find.rows, m_find.currentRow);
}

void GridFinder::resumeWaitingFind(bool saved)
{
    const int mode = m_find.lastFindMode;
    m_find.lastFindMode = -1;
    if (saved && mode >= 0 && m_find.searchBar)
        m_find.searchBar->ParentFind(mode);
}

namespace {

// The last text of the prompted find, shared by every grid.
QString &lastSearchTarget()
{
    static QString target;
    return target;
}

} // namespace

void GridFinder::FindPrompt(const QString *text, bool ask)
{
    if (m_view.state() != kGridBrowse) {
        m_view.Post();
        if (m_view.state() != kGridBrowse)
            return;
    }
    QString target = text ? *text : lastSearchTarget();
    if (ask) {
        for (;;) {
            const std::optional<QString> answer =
                InputBox(Localized(QStringLiteral("find")), Localized(QStringLiteral("find")) + u':',
                         lastSearchTarget());
            if (!answer)
                return;
            if (!answer->isEmpty()) {
                target = *answer;
                break;
            }
            QApplication::beep();
        }
    }
    lastSearchTarget() = target;
    const auto notFound = [this] {
        auto *box = NewSheet(QMessageBox::Information, Localized(QStringLiteral("find")),
                             Localized(QStringLiteral("notFound")), QString(), QMessageBox::NoButton,
                             m_view.callbackView() ? m_view.callbackView()->window() : nullptr);
        box->setObjectName(QStringLiteral("notFound"));
        box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        box->open();
    };
    const int64_t rows = m_view.numberOfRows();
    if (!m_view.dataset() || !m_view.dbgrid() || target.isEmpty() || rows == 0) {
        notFound();
        return;
    }
    // Positions (display order) of the columns taking part, with their row-buffer column.
    QList<QPair<int, int>> columns;
    const QList<DatasetFieldRef> &fields = m_view.dataset()->fieldsInOrder();
    for (int p = 0; p < m_view.shownColumns().size(); ++p) {
        const CustomTableColumn &column =
            m_view.allTableColumns()[m_view.shownColumns()[shownColumnAtPosition(p)]];
        if (!column.field->typeIsBLOB())
            columns.append({p, static_cast<int>(fields.indexOf(column.field))});
    }
    if (columns.isEmpty()) {
        notFound();
        return;
    }
    // The start: behind the edited cell, else the selected row (the next one in a read-only grid).
    int64_t row = 0;
    qsizetype column = 0;
    const int64_t selected = m_view.selectedRow();
    if (m_view.dbgrid()->editedColumn() >= 0 && selected >= 0) {
        const int position =
            m_view.dbgrid()->horizontalHeader()->visualIndex(m_view.dbgrid()->editedColumn());
        row = selected;
        column = 0;
        while (column < columns.size() && columns[column].first <= position)
            ++column;
    } else if (selected >= 0) {
        row = m_view.isReadOnlyGrid() ? selected + 1 : selected;
    }
    if (column >= columns.size()) {
        column = 0;
        ++row;
    }
    if (row >= rows) {
        notFound();
        return;
    }
    // The byte search only spares cells the text conversion: folding ASCII case it passes every cell
    // that may hold the text in any case, and a cell with other letters (or a text with them, whose
    // other case has other bytes) is always read as text.
    const QByteArray pattern = cStringFromString(target, m_view.encoding(), nullptr);
    const HorspoolStringSearcher searcher(pattern.constData(), static_cast<size_t>(pattern.size()), true);
    const auto hasHighByte = [](const char *bytes, size_t length) {
        return std::any_of(bytes, bytes + length,
                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    };
    const bool asciiPattern = !hasHighByte(pattern.constData(), static_cast<size_t>(pattern.size()));
    const int64_t startRow = row;
    const qsizetype startColumn = column;
    bool wrapped = false;
    for (;;) {
        QString cellText;
        bool hit = false;
        {
            std::lock_guard<std::mutex> lock(m_view.dataset()->rowLock());
            const tabu_table *table = m_view.dataset()->gridData();
            const int buffer = columns[column].second;
            if (static_cast<uint64_t>(row) < table->row_count && buffer >= 0 &&
                static_cast<uint32_t>(buffer) < table->column_count) {
                const tabu_row *raw = tabu_table_row(table, static_cast<uint64_t>(row));
                const char *bytes = raw->values[buffer];
                const auto length = bytes ? static_cast<size_t>(raw->lengths[buffer]) : 0;
                if (bytes && (!asciiPattern || searcher.findWithinCharString(bytes, length) ||
                              hasHighByte(bytes, length))) {
                    cellText = m_view.dataset()->connection()->stringWithCString(bytes, raw->lengths[buffer]);
                    hit = cellText.contains(target, Qt::CaseInsensitive);
                }
            }
        }
        if (hit) {
            const int shown = shownColumnAtPosition(columns[column].first);
            const QModelIndex index = m_view.tableModel()->index(static_cast<int>(row), shown);
            m_view.dbgrid()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            if (m_view.selectedRow() == row && !m_view.isReadOnlyGrid() &&
                m_view.shouldEditTableColumn(shown, row)) {
                m_view.dbgrid()->edit(index);
                if (auto *line = qobject_cast<QLineEdit *>(m_view.dbgrid()->indexWidget(index))) {
                    const qsizetype at = line->text().indexOf(target, 0, Qt::CaseInsensitive);
                    if (at >= 0)
                        line->setSelection(static_cast<int>(at), static_cast<int>(target.size()));
                }
            }
            m_view.dbgrid()->scrollTo(index);
            if (wrapped)
                QApplication::beep();
            return;
        }
        if (++column >= columns.size()) {
            column = 0;
            if (++row >= rows) {
                if (wrapped)
                    break;
                wrapped = true;
                row = 0;
            }
        }
        if (wrapped && row == startRow && column == startColumn)
            break;
    }
    notFound();
}

// Find and Find and Replace put the bar into their mode (laying out a shown bar anew) and show it.
void GridFinder::showSearchBarForReplace(bool replace)
{
    SearchBarController *bar = m_find.searchBarController.get();
    if (!bar)
        return;
    const bool wasReplace = bar->forReplace();
    bar->setForReplace(replace);
    if (bar->isShown() && wasReplace != replace)
        bar->adjustControls();
    bar->ShowSearchBar();
}

void GridFinder::SearchBarFind()
{
    showSearchBarForReplace(false);
}

void GridFinder::SearchBarFindAndReplace()
{
    showSearchBarForReplace(true);
}

void GridFinder::SearchBarFindNext()
{
    if (m_find.searchBarController)
        m_find.searchBarController->FindNext();
}

void GridFinder::SearchBarFindPrevious()
{
    if (m_find.searchBarController)
        m_find.searchBarController->FindPrevious();
}
