/*
 * Shows sectioned data in a flat one-column Qt table by translating row numbers on demand. Setting
 * a data source or reloading resets the model and then places a widget and a height for each flat
 * row. The model, the selection check and the view lookup all go through the same mapping
 * functions, which question the data source each time. Its counts must therefore stay the same
 * between reloads, or rows and widgets drift apart. Painting adds separator lines by row number,
 * and a timer turns a burst of resizes into one notification.
 */
#include "ui/controls/SectionWithNoExtraSeparatorTableView.h"

#include "platform/NotificationCenter.h"
#include "ui/controls/KRVViews.h"

#include <QHeaderView>
#include <QPainter>
#include <QTimer>

qint64 SectionedRowMapping::numberOfSections(SectionWithNoExtraSeparatorTableViewDataSource &source,
                                             SectionWithNoExtraSeparatorTableView *table)
{
    return source.numberOfSectionsInTableView(table).value_or(1);
}

bool SectionedRowMapping::hasHeader(SectionWithNoExtraSeparatorTableViewDataSource &source,
                                    SectionWithNoExtraSeparatorTableView *table, qint64 section)
{
    return source.hasHeaderViewForSection(table, section).value_or(false);
}

qint64 SectionedRowMapping::sizeOfSection(SectionWithNoExtraSeparatorTableViewDataSource &source,
                                          SectionWithNoExtraSeparatorTableView *table, qint64 section)
{
    // The header takes a flat row of its own, so a section with a header and 2 rows has size 3,
    // and an empty one without a header takes no row at all.
    return source.numberOfRowsInSection(table, section) + (hasHeader(source, table, section) ? 1 : 0);
}

// Callers must set the flag to false first, because it is only ever raised here. The 0 returned
// for a data row is no statement about its section; indexPathForRow gives that.
qint64 SectionedRowMapping::getSectionFromRow(SectionWithNoExtraSeparatorTableViewDataSource &source,
                                              SectionWithNoExtraSeparatorTableView *table, qint64 row,
                                              bool *isSection)
{
    const qint64 sections = numberOfSections(source, table);
    // In a single section only row 0 can be a header, so other rows need no search.
    if (row != 0 && sections == 1)
        return 0;
    // The row is counted down by each section's size and is 0 exactly at a section's first row.
    // With sizes 3 and 2, both with headers, row 3 becomes 0 at section 1 and is its header; row 4
    // becomes 1, then -1, and matches none.
    for (qint64 i = 0; i < sections; ++i) {
        if (row == 0 && hasHeader(source, table, i)) {
            *isSection = true;
            return i;
        }
        row -= sizeOfSection(source, table, i);
    }
    return 0;
}

std::optional<SectionIndexPath>
SectionedRowMapping::indexPathForRow(SectionWithNoExtraSeparatorTableViewDataSource &source,
                                     SectionWithNoExtraSeparatorTableView *table, qint64 row)
{
    const qint64 sections = numberOfSections(source, table);
    if (sections <= 0)
        return std::nullopt;
    for (qint64 i = 0; i < sections; ++i) {
        const qint64 size = sizeOfSection(source, table, i);
        // The header shifts the data rows by one. With sizes 3 and 2, both with headers, flat row
        // 4 leaves 1 in section 1 and so is its row 0. A header itself comes out as row -1, so
        // callers that must tell headers apart ask getSectionFromRow first.
        if (row < size)
            return SectionIndexPath::indexPathForRow(hasHeader(source, table, i) ? row - 1 : row, i);
        row -= size;
    }
    // Rows past the last section have no path.
    return std::nullopt;
}

qint64 SectionedRowMapping::numberOfRows(SectionWithNoExtraSeparatorTableViewDataSource &source,
                                         SectionWithNoExtraSeparatorTableView *table)
{
    qint64 rows = 0;
    const qint64 sections = numberOfSections(source, table);
    for (qint64 i = 0; i < sections; ++i)
        rows += sizeOfSection(source, table, i);
    return rows;
}

// In a table of 5 rows, rows 0 and 2 get both lines, row 3 only the bottom one, and rows 1 and 4
// none. The line between rows 1 and 2 is thus drawn once, as the top of row 2.
SectionedRowSeparators SectionedRowSeparatorsForRow(qint64 row, qint64 rowCount)
{
    return {row == 0 || row == 2, row != 1 && row != rowCount - 1};
}

SectionWithNoExtraSeparatorTableModel::SectionWithNoExtraSeparatorTableModel(
    SectionWithNoExtraSeparatorTableView *table)
    : QAbstractTableModel(table), m_table(table)
{
}

// Nothing changes between the two calls because the model holds no rows itself. The reset makes
// the view ask for the count again and invalidates its indexes, so the row widgets must be placed
// anew afterwards.
void SectionWithNoExtraSeparatorTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int SectionWithNoExtraSeparatorTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, as Qt expects of a table model.
    if (parent.isValid() || !m_table->dataSource())
        return 0;
    return int(SectionedRowMapping::numberOfRows(*m_table->dataSource(), m_table));
}

int SectionWithNoExtraSeparatorTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant SectionWithNoExtraSeparatorTableModel::data(const QModelIndex &index, int role) const
{
    // Only the height is served as data; the visible content comes from the row widgets.
    if (!index.isValid() || role != Qt::SizeHintRole || !m_table->dataSource())
        return QVariant();
    auto *source = m_table->dataSource();
    bool isSection = false;
    const qint64 section = m_table->getSectionFromRow(index.row(), &isSection);
    // The fractional height is cut to whole pixels, so 24.6 becomes 24. The width of 0 does not
    // matter, as the only column stretches.
    if (isSection)
        return QSize(0, int(source->heightForHeaderViewForSection(m_table, section)));
    if (const auto path = m_table->indexPathForRow(index.row()))
        return QSize(0, int(source->heightForRowAtIndexPath(m_table, *path)));
    return QVariant();
}

Qt::ItemFlags SectionWithNoExtraSeparatorTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Asked of the delegate on every query, so a changed answer takes effect without a reload.
    return m_table->shouldSelectRow(index.row()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                 : Qt::ItemIsEnabled;
}

SectionWithNoExtraSeparatorTableView::SectionWithNoExtraSeparatorTableView(QWidget *parent)
    : QTableView(parent)
{
    m_model = new SectionWithNoExtraSeparatorTableModel(this);
    setModel(m_model);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    // Lets rows be lower than the style's usual minimum, so the data source's heights are kept.
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(false); // Qt's grid never runs past the last row; the row views draw the lines
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resizeSettle = new QTimer(this);
    // Named: what waits for the rows' new layout asks it.
    m_resizeSettle->setObjectName(QStringLiteral("resizeSettle"));
    m_resizeSettle->setSingleShot(true);
    m_resizeSettle->setInterval(150);
    connect(m_resizeSettle, &QTimer::timeout, this,
            &SectionWithNoExtraSeparatorTableView::viewDidEndLiveResize);
}

// The source is only borrowed: it must outlive its use here or be replaced first. Passing null
// empties the table.
void SectionWithNoExtraSeparatorTableView::setDataSource(
    SectionWithNoExtraSeparatorTableViewDataSource *source)
{
    m_dataSource = source;
    reloadData();
}

void SectionWithNoExtraSeparatorTableView::reloadData()
{
    m_model->reload();
    placeRowViews();
}

// Must follow a model reset, since the widgets are tied to the new indexes. Headers and data rows
// are told apart first, because a header's path would carry row -1.
void SectionWithNoExtraSeparatorTableView::placeRowViews()
{
    if (!m_dataSource)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        bool isSection = false;
        const qint64 section = getSectionFromRow(row, &isSection);
        QWidget *view = nullptr;
        if (isSection)
            view = m_dataSource->viewForHeaderInSection(this, section);
        else if (const auto path = indexPathForRow(row))
            view = m_dataSource->viewForIndexPath(this, *path);
        setRowHeight(row, index.data(Qt::SizeHintRole).toSize().height());
        // The table takes ownership of the widget and deletes it when it is replaced, so the data
        // source must not delete it or rely on keeping it.
        if (view)
            setIndexWidget(index, view);
    }
}

qint64 SectionWithNoExtraSeparatorTableView::getSectionFromRow(qint64 row, bool *isSection)
{
    return m_dataSource ? SectionedRowMapping::getSectionFromRow(*m_dataSource, this, row, isSection) : 0;
}

std::optional<SectionIndexPath> SectionWithNoExtraSeparatorTableView::indexPathForRow(qint64 row)
{
    return m_dataSource ? SectionedRowMapping::indexPathForRow(*m_dataSource, this, row) : std::nullopt;
}

std::optional<SectionIndexPath> SectionWithNoExtraSeparatorTableView::indexPathForView(const QWidget *view)
{
    qint64 found = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QWidget *placed = indexWidget(m_model->index(row, 0));
        // A control nested inside a row's widget counts as that row, so a button can pass itself
        // to find its row. If nothing matches, the search result stays at row 0.
        if (placed && view && (placed == view || placed->isAncestorOf(view))) {
            found = row;
            break;
        }
    }
    bool isSection = false;
    getSectionFromRow(found, &isSection);
    return isSection ? std::nullopt : indexPathForRow(found);
}

// Decides the selectable flag in the model. Without a delegate, without an answer or past the last
// row, the row cannot be selected.
bool SectionWithNoExtraSeparatorTableView::shouldSelectRow(qint64 row)
{
    if (!m_delegate)
        return false;
    bool isSection = false;
    const qint64 section = getSectionFromRow(row, &isSection);
    if (isSection)
        return m_delegate->shouldSelectSection(this, section).value_or(false);
    const auto path = indexPathForRow(row);
    return path && m_delegate->shouldSelectRowAtIndexPath(this, *path).value_or(false);
}

void SectionWithNoExtraSeparatorTableView::selectionChanged(const QItemSelection &selected,
                                                            const QItemSelection &deselected)
{
    // The inherited handling runs first, so the view has dealt with the change before the delegate
    // hears of it.
    QTableView::selectionChanged(selected, deselected);
    if (m_delegate)
        m_delegate->tableViewSelectionDidChange(this);
}

void SectionWithNoExtraSeparatorTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The lines go on the viewport, over what the table has painted. Row positions are relative to
    // it, so they follow scrolling.
    QPainter painter(viewport());
    const int rows = m_model->rowCount();
    for (int row = 0; row < rows; ++row) {
        const SectionedRowSeparators lines = SectionedRowSeparatorsForRow(row, rows);
        // A temporary row view serves only as the drawing helper and is not placed in the table.
        KRVSeparatorContainingTableRowView rowView;
        rowView.setDrawTopSeparator(lines.top);
        rowView.setDrawBottomSeparator(lines.bottom);
        const QRect rect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
        rowView.drawSeparatorInRect(painter, rect);
    }
}

void SectionWithNoExtraSeparatorTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // start() restarts a running timer, so a drag with many resize events posts once, 150 ms after
    // the last of them.
    m_resizeSettle->start();
}

void SectionWithNoExtraSeparatorTableView::viewDidEndLiveResize()
{
    // The table travels as a QObject pointer, the type under which a receiver must take it out of
    // the QVariant.
    NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(ActivityLogViewDidResizeNotification), QVariant::fromValue<QObject *>(this));
}
