// The data grid's table view: row stripes and vertical lines, the keys that drive the grid, the field
// limit, copying records to the clipboard in two forms, and the header's sort pull-down.

#include "grid/CustomTableView.h"

#include "access/FileObject.h"
#include "app/ApplicationFolders.h"
#include "app/PreferenceDefaults.h"
#include "grid/GridTypes.h"
#include "grid/SQLDatasetView.h"
#include "grid/view/GridCommands.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionHeader>

// Names the clipboard form that carries whole records. copy() sets it beside the plain text, and
// pasteFromClipboard() looks for it first.
const QString ColorTableViewCopyType = QStringLiteral("application/x-korvane-ColorTableViewCopyType");

namespace {

// ROWID and ROWNUM are pseudocolumns that Oracle computes itself. A row map may hold them, but a
// statement can't assign them, so the insert and the update below both skip these names.
bool isHiddenColumnName(const QString &name)
{
    return name == OracleExtraColumn_ROWID || name == OracleExtraColumn_ROWNUM;
}

} // namespace

// The two maps choose the statement: an empty from gives an insert, an empty to gives a delete,
// two filled maps give an update, and two empty ones give an empty string. whereOfFrom is put in
// as it stands, so it must bring its own WHERE keyword. Values become literals through
// FormatValue; nothing is bound.
QString GetQueryToChangeRow(const QVariantMap &from, const QVariantMap &to, const NonFlattenPath &table,
                            const QString &whereOfFrom, const FormatContext *context)
{
    const QString tableName = FormatIdent2(table, context);
    if (from.isEmpty() && to.isEmpty())
        return QString();
    if (from.isEmpty()) {
        QString columns = QStringLiteral("("), values = QStringLiteral("(");
        for (auto it = to.cbegin(); it != to.cend(); ++it) {
            // A null or unset value leaves its column out of the insert, so the database applies
            // the column's default instead of storing an explicit null.
            if (isHiddenColumnName(it.key()) || IsNullValue(it.value()) || !it.value().isValid())
                continue;
            columns += QStringLiteral(" %1,").arg(FormatIdent(it.key(), context));
            values += QStringLiteral(" %1,").arg(FormatValue(it.value(), context));
        }
        // Each piece ends in a comma, and the last comma becomes the closing bracket: "( a, b,"
        // turns into "( a, b)". Both lists grow in the same pass, so names and values stay in
        // step.
        columns.back() = QLatin1Char(')');
        values.back() = QLatin1Char(')');
        // One arg() call with three texts fills the places in a single pass. Chained calls would
        // search the values already put in, and a value that contains %3 would be replaced too.
        return QStringLiteral("insert into %1%2 values %3").arg(tableName, columns, values);
    }
    if (to.isEmpty())
        return QStringLiteral("delete from %1 %2").arg(tableName, whereOfFrom);
    QString assignments;
    // Nulls are kept here, unlike in the insert: skipping them would leave the old value in a
    // column that was set to null. The keys of to aren't compared with from, so unchanged columns
    // are assigned as well.
    for (auto it = to.cbegin(); it != to.cend(); ++it) {
        if (isHiddenColumnName(it.key()))
            continue;
        assignments +=
            QStringLiteral(" %1=%2,").arg(FormatIdent(it.key(), context), FormatValue(it.value(), context));
    }
    if (!assignments.isEmpty())
        assignments.chop(1);
    return QStringLiteral("update %1 set %2 %3").arg(tableName, assignments, whereOfFrom);
}

// Builds the limit while digits are typed, with -1 for no limit: 5 gives 5, then 0 gives 50. A
// first 0 leaves -1, so typing never yields a limit of zero fields. Below 100000000 there is room
// for another digit, and the largest result is 99999999 * 10 + 9 = 999999999. From 100000000 on, a
// further digit pins the limit to 999999999 and sets beep, which must not be null.
qint64 FieldLimitAfterDigit(qint64 limit, int digit, bool *beep)
{
    *beep = false;
    if (limit == -1)
        return digit == 0 ? -1 : digit;
    if (limit < 100000000)
        return limit * 10 + digit;
    *beep = true;
    return 999999999;
}

ColorTableView::ColorTableView(SQLDatasetView *grid, QWidget *parent) : CustomTableView(grid, parent)
{
    // The shading style is read at construction, not while painting; paintEvent() uses the stored
    // number.
    m_iGridBgStyle = int(PreferenceNumber(GetPreferencesDictionary(), "grid-shading"));
    setShowGrid(false); // rows are told apart by their background
    setHorizontalHeader(new CustomTableHeaderView(grid, this));
    // The header set above replaces the one that the base constructor configured, so the resize
    // mode and movable sections have to be set again.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsMovable(true);
}

// Style 1 colours each third row, in turn light blue and beige: row 0 is blue, 1 and 2 white, 3
// beige, 4 and 5 white, 6 blue again. Other styles alternate light blue and white.
QColor ColorTableView::RowBackgroundColor(int style, int row)
{
    static const QColor lightBlue = QColor::fromRgbF(0.898f, 0.918f, 0.976f);
    static const QColor beige = QColor::fromRgbF(0.945f, 0.91f, 0.831f);
    if (style != 1)
        return row % 2 == 0 ? lightBlue : QColor(Qt::white);
    if (row % 3 != 0)
        return QColor(Qt::white);
    return (row / 3) % 2 == 0 ? lightBlue : beige;
}

// Fills bands down to the bottom of the clip, past the last row, so an empty grid is striped too.
// The painter is local and ends on return, because Qt allows one active painter per widget and the
// table opens its own next.
void PaintRowStripes(QTableView *view, int style, const QRect &clip)
{
    QPainter painter(view->viewport());
    // The size divides below, so 0 is raised to 1. Bands use the default section size, which fits
    // the rows because the base class fixes their height.
    const int step = std::max(1, view->verticalHeader()->defaultSectionSize());
    // Content y of the viewport's top edge: stripes keep their rows while scrolling.
    const int offset = view->model() && view->model()->rowCount() > 0 ? -view->rowViewportPosition(0) : 0;
    const QRect visible = view->viewport()->rect();
    // Starts at the band that holds the clip's top edge. With step 20, scrolled by 50 and clip top
    // 0, top is 40, the band is drawn from y = -10, and its row number is (40 + 10) / 20 = 2.
    for (int top = ((clip.top() + offset) / step) * step; top - offset <= clip.bottom(); top += step) {
        const QRect row = QRect(visible.left(), top - offset, visible.width(), step).intersected(clip);
        painter.fillRect(row, ColorTableView::RowBackgroundColor(style, (top + step / 2) / step));
    }
}

// The order matters: stripes first, then the table's cells over them, then the column lines on
// top. Stripes painted later would cover the text.
void ColorTableView::paintEvent(QPaintEvent *event)
{
    const QRect clip = event->rect();
    PaintRowStripes(this, m_iGridBgStyle, clip);
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(QColor::fromRgbF(0.85f, 0.85f, 0.85f));
    const QHeaderView *header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // The last pixel inside the column, so the line moves with scrolling, resizing and
        // reordering.
        const int x = columnViewportPosition(logical) + columnWidth(logical) - 1;
        if (x >= clip.left() && x <= clip.right())
            painter.drawLine(x, clip.top(), x, clip.bottom());
    }
}

// A field limit typed before the reload is dropped, so it can't cut a copy made from the new
// contents.
void ColorTableView::reloadData()
{
    if (m_grid && m_grid->tableModel())
        m_grid->tableModel()->reloadData();
    m_iLimitNumFields = -1;
}

void ColorTableView::setStatusText(const QString &text)
{
    if (m_grid)
        m_grid->setSQLTextFieldString(text);
}

// Copy, cut and paste are handled before the field limit is cleared, so a number typed just before
// Copy still applies to it. Digits build the limit, other keys drop it, and an editable grid then
// gives the remaining keys their row actions.
void ColorTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    const int key = event->key();
    // A modifier pressed alone leaves before the limit is reset. Otherwise pressing Control on the
    // way to Ctrl+C would already lose the typed number.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta) {
        CustomTableView::keyPressEvent(event);
        return;
    }
    const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Plain digits are used up here and don't reach the base class, so they never open a cell
    // editor. A first 0 changes nothing and shows no status text.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !commandKey) {
        bool overflow = false;
        m_iLimitNumFields = FieldLimitAfterDigit(m_iLimitNumFields, key - Qt::Key_0, &overflow);
        if (overflow)
            QApplication::beep();
        if (m_iLimitNumFields != -1)
            setStatusText(Localized(QStringLiteral("fieldsLimitValue")).arg(m_iLimitNumFields));
        return;
    }
    if (m_iLimitNumFields != -1) {
        m_iLimitNumFields = -1;
        setStatusText(QString());
    }
    // A read-only grid leaves navigation to the base class and never reaches the keys below that
    // save, cancel or delete.
    if (m_isReadOnly) {
        CustomTableView::keyPressEvent(event);
        return;
    }
    const bool rowSelected = m_grid && m_grid->selectedRow() >= 0;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Shift+Return reopens the column edited last, with its text selected; Return alone and
        // the keypad's Enter save the row.
        if (key == Qt::Key_Return && shift) {
            if (rowSelected && model() && model()->columnCount() > 0) {
                // The remembered column may lie beyond the end after the grid has shown a table
                // with fewer columns.
                if (m_idxLastEditedColumn >= model()->columnCount())
                    m_idxLastEditedColumn = 0;
                const int row = static_cast<int>(m_grid->selectedRow());
                if (m_grid->shouldEditTableColumn(m_idxLastEditedColumn, row))
                    editCell(model()->index(row, m_idxLastEditedColumn), true);
            }
        } else if (rowSelected) {
            m_grid->Post();
        }
        return;
    case Qt::Key_Escape:
        cancelAndDeselect();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (rowSelected)
            m_grid->rows().DeleteRow();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The base class moves first, so the row read below is the one arrived at. In batch
        // editing, reaching the first row with Up or the last with Down posts at once; on other
        // rows determinePost() decides.
        CustomTableView::keyPressEvent(event);
        if (!m_grid || m_grid->selectedRow() < 0 || m_grid->state() != kGridBatchEdit)
            return;
        const int64_t r = m_grid->selectedRow();
        if (key == Qt::Key_Up ? r <= 0 : r >= m_grid->numberOfRows() - 1)
            m_grid->Post();
        else
            m_grid->determinePost(r);
        return;
    }
    // Left and Right are swallowed in an editable grid, so the current cell doesn't move sideways.
    case Qt::Key_Left:
    case Qt::Key_Right:
        return;
    default:
        CustomTableView::keyPressEvent(event);
    }
}

bool ColorTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool started = CustomTableView::edit(index, trigger, event);
    if (started) {
        m_idxLastEditedColumn = index.column();
        // A click on a cell of an unselected row both selects it and opens the cell: Escape there
        // must still give up the row, not only the cell.
        if (QWidget *editor = indexWidget(index))
            editor->installEventFilter(this);
    }
    return started;
}

bool ColorTableView::eventFilter(QObject *object, QEvent *event)
{
    // edit() installs this filter after the delegate's, and Qt calls the filter installed last
    // first. The view therefore sees Escape before the delegate, which would merely close the
    // cell.
    if (event->type() == QEvent::KeyPress && !m_isReadOnly && object == indexWidget(currentIndex())) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeypadModifier)) {
            // The editor is closed with its text thrown away before the row is cancelled, so the
            // typed value isn't written into a row being given up.
            abortEditing();
            cancelAndDeselect();
            setFocus();
            return true;
        }
    }
    return CustomTableView::eventFilter(object, event);
}

void ColorTableView::cancelAndDeselect()
{
    if (m_grid && m_grid->selectedRow() >= 0) {
        m_grid->Cancel();
        clearSelection();
    }
}

// With whole columns selected, a record is taken from each row of the model; otherwise just the
// selected rows count.
QList<int> ColorTableView::recordRowEnumerator() const
{
    if (!selectedTableColumns().isEmpty()) {
        QList<int> rows;
        for (int r = 0; model() && r < model()->rowCount(); ++r)
            rows.append(r);
        return rows;
    }
    return selectedRowIndexes();
}

// Gives logical column numbers in the order seen on screen, so a copy follows columns the user has
// moved.
QList<int> ColorTableView::recordTableColumnEnumerator() const
{
    QList<int> columns = selectedTableColumns();
    if (columns.isEmpty()) {
        for (int visual = 0; model() && visual < horizontalHeader()->count(); ++visual)
            columns.append(horizontalHeader()->logicalIndex(visual));
    }
    // The limit keeps the leftmost fields: with the order 3, 0, 1 and a limit of 2, columns 3 and
    // 0 remain. At -1 nothing is cut.
    if (m_iLimitNumFields >= 0 && columns.size() > m_iLimitNumFields)
        columns = columns.mid(0, m_iLimitNumFields);
    return columns;
}

namespace {

// What the grid shows in a cell, as text.
QString shownText(SQLDatasetView *grid, const QAbstractItemModel *model, int row, int column)
{
    if (grid)
        return grid->dataSource().objectValueForTableColumn(column, row).value.toString();
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

// The row's values keyed by column; the grid's stored values, else what is shown.
QVariantList rowValues(SQLDatasetView *grid, const QAbstractItemModel *model, int row,
                       const QList<int> &columns)
{
    QVariantList values;
    const QVariantMap stored = grid ? grid->getRowAtIndex(row) : QVariantMap();
    for (int c : columns) {
        const CustomTableColumn *column = grid ? grid->tableColumnAt(c) : nullptr;
        // Stored values are looked up by the column's identifier, not its position; a field absent
        // from the row counts as null.
        values.append(column ? stored.value(column->identifier, KNullValue())
                             : QVariant(shownText(grid, model, row, c)));
    }
    return values;
}

} // namespace

// The plain-text form: tabs between fields and a newline after each record, the last one included.
// Nulls and binary values both become empty fields, a difference that recordData() preserves.
QString ColorTableView::recordValues() const
{
    QString text;
    const QList<int> columns = recordTableColumnEnumerator();
    for (int row : recordRowEnumerator()) {
        const QVariantList values = rowValues(m_grid, model(), row, columns);
        QStringList line;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant &value = values[i];
            if (!value.isValid() || IsNullValue(value) || value.userType() == QMetaType::QByteArray)
                line.append(QString());
            else if (value.userType() == qMetaTypeId<FileObject>())
                line.append(value.value<FileObject>().insertString());
            else
                line.append(shownText(m_grid, model(), row, columns[i]));
        }
        text += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QByteArray ColorTableView::recordData() const
{
    QList<QVariantList> records;
    const QList<int> columns = recordTableColumnEnumerator();
    for (int row : recordRowEnumerator()) {
        QVariantList values = rowValues(m_grid, model(), row, columns);
        for (int i = 0; i < columns.size(); ++i) {
            const int type = values[i].userType();
            // Nulls, bytes and strings travel unchanged. Other types, such as numbers and dates,
            // are replaced by the text the grid shows for them.
            if (!IsNullValue(values[i]) && type != QMetaType::QByteArray && type != QMetaType::QString)
                values[i] = shownText(m_grid, model(), row, columns[i]);
        }
        records.append(values);
    }
    return EncodeRecordData(records);
}

// Puts both forms on the clipboard, so other programs get text while a grid can take the fuller
// record data. The clipboard takes ownership of the mime object.
void ColorTableView::copy()
{
    if (selectedRowIndexes().isEmpty() && selectedTableColumns().isEmpty()) {
        QApplication::beep();
    } else {
        auto *mime = new QMimeData;
        mime->setText(recordValues());
        mime->setData(ColorTableViewCopyType, recordData());
        QApplication::clipboard()->setMimeData(mime);
    }
    // The field limit serves one copy and is cleared even when nothing was selected.
    m_iLimitNumFields = -1;
    setStatusText(QString());
}

void ColorTableView::cut()
{
    if (m_isReadOnly || !m_grid) {
        QApplication::beep();
        return;
    }
    if (selectedRowIndexes().isEmpty())
        return;
    // The copy comes first because it reads the rows that DeleteRow() then removes. A selection of
    // whole columns yields no rows and has already returned above.
    copy();
    m_grid->rows().DeleteRow();
}

void ColorTableView::paste()
{
    if (m_isReadOnly || !m_grid) {
        QApplication::beep();
        return;
    }
    setStatusText(QString());
    // A row being inserted, or no selected row, means that no selected record gets replaced, so
    // the paste runs without a question.
    if (m_grid->state() == kGridInsert || selectedRowIndexes().isEmpty()) {
        pasteFromClipboard(QApplication::clipboard()->mimeData());
        return;
    }
    // Pasting over selected rows replaces their values: asked first.
    auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                         Localized(QStringLiteral("warning")), Localized(QStringLiteral("resurePasteRows")),
                         QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("pasteOverwriteAlert"));
    QPushButton *ok = box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    box->setDefaultButton(ok);
    QPointer<ColorTableView> self(this);
    // The sheet doesn't block, so the clipboard may change while it is open. Its contents are
    // fetched anew on OK instead of keeping a pointer from before.
    connect(box, &QMessageBox::finished, this, [self, box, ok] {
        if (self && box->clickedButton() == ok && QApplication::clipboard()->mimeData() &&
            QApplication::clipboard()->mimeData()->hasText())
            self->pasteFromClipboard(QApplication::clipboard()->mimeData());
    });
    box->open();
}

// Record data wins over text because text can't tell null from empty. The field limit is dropped
// whichever form is found.
void ColorTableView::pasteFromClipboard(const QMimeData *mime)
{
    if (mime && mime->hasFormat(ColorTableViewCopyType))
        setRecordData(mime->data(ColorTableViewCopyType));
    else if (mime && mime->hasText())
        setRecordValues(mime->text());
    m_iLimitNumFields = -1;
}

CustomTableHeaderView::CustomTableHeaderView(SQLDatasetView *grid, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_grid(grid)
{
    // Tracking delivers mouse moves with no button held, which the hover arrow depends on.
    setMouseTracking(true);
    setSectionsClickable(true);
    setHighlightSections(true);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("sortPullDown"));
    const struct
    {
        const char *key;
        int item;
    } items[] = {{"sortasc", 1}, {"sortdesc", 2}, {"removesort", 3}};
    for (const auto &entry : items) {
        QAction *action = m_menu->addAction(Localized(QLatin1String(entry.key)));
        action->setObjectName(QLatin1String(entry.key));
        // The item number is captured by value, since the table of entries is gone once the
        // constructor ends.
        connect(action, &QAction::triggered, this, [this, item = entry.item] { sortCol(item); });
    }
}

bool CustomTableHeaderView::isSorted(int logicalIndex) const
{
    const CustomTableColumn *column = m_grid ? m_grid->tableColumnAt(logicalIndex) : nullptr;
    return column && column->sortType != 0;
}

// Measured back from the section's right edge in viewport coordinates. paintSection() uses the
// same inset and width, so the arrow and its click area must be changed together.
QRect CustomTableHeaderView::sortFrame(int logicalIndex) const
{
    const int x = sectionViewportPosition(logicalIndex);
    return QRect(x + sectionSize(logicalIndex) - kSortButtonInset, 0, kSortButtonWidth, height());
}

// The arrow appears on a hovered, unsorted column; a sorted one already shows its direction in the
// title. mousePressEvent() doesn't ask this, so the menu also opens on a sorted column.
bool CustomTableHeaderView::showsSortFor(int logicalIndex) const
{
    return m_grid && logicalIndex >= 0 && logicalIndex == m_hovered && !isSorted(logicalIndex);
}

void CustomTableHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    const int section = logicalIndexAt(event->position().toPoint());
    if (section != m_hovered) {
        m_hovered = section;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(event);
}

void CustomTableHeaderView::leaveEvent(QEvent *event)
{
    m_hovered = -1;
    viewport()->update();
    QHeaderView::leaveEvent(event);
}

void CustomTableHeaderView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int section = logicalIndexAt(at);
    if (m_grid && section >= 0 && event->button() == Qt::LeftButton) {
        // From the pull-down's left edge to the header's right edge.
        const QRect frame = sortFrame(section).adjusted(0, 0, 3, 0);
        if (frame.contains(at)) {
            // Remembered before the popup, which returns at once; sortCol() reads it when an item
            // is chosen.
            m_menuSection = section;
            // Items act only while the grid browses: edited rows keep their order.
            for (QAction *action : m_menu->actions())
                action->setEnabled(m_grid->state() == kGridBrowse);
            m_menu->popup(viewport()->mapToGlobal(frame.bottomLeft()));
            event->accept();
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void CustomTableHeaderView::sortCol(int item)
{
    // The state is tested again because the grid may have begun an edit since the menu opened.
    if (!m_grid || m_grid->state() != kGridBrowse || m_menuSection < 0)
        return;
    // Item 3 removes the sorting of all columns, not just of the one whose menu was used.
    if (item == 3) {
        GridCommands::RemoveAllSortingsDoRefresh(*m_grid, true);
        return;
    }
    // A sort chosen on one column's header sorts by that column alone, whatever else is selected.
    if (QTableView *table = m_grid->dbgrid(); table && table->selectionModel() && table->model())
        table->selectionModel()->select(table->model()->index(0, m_menuSection),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Columns);
    GridCommands::SortColumn(*m_grid, item, true);
}

void CustomTableHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (const auto *view = qobject_cast<const CustomTableView *>(parentWidget()))
        if (view->highlightedTableColumn() == logicalIndex) {
            QColor mark = palette().color(QPalette::Highlight);
            mark.setAlphaF(0.35f);
            painter->save();
            painter->setClipRect(rect);
            painter->setOpacity(1.0);
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter->fillRect(rect, mark);
            painter->restore();
        }
    if (!showsSortFor(logicalIndex))
        return;
    painter->save();
    // The section's own painting leaves the painter clipped to nothing: the arrow gets its section.
    painter->setClipRect(rect, Qt::ReplaceClip);
    // QRect::right() is the last pixel inside, hence the + 1: a section from 100 with width 80 has
    // right 179, and the inset is taken from 180, as in sortFrame().
    const QRect frame(rect.right() + 1 - kSortButtonInset, rect.top(), kSortButtonWidth, rect.height());
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = QRect(frame.left(), frame.center().y() - 4, kSortButtonWidth, 8);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
    painter->restore();
}
