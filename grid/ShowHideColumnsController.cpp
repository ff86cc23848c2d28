/*
 * Keeps a shown flag for each listed column of a grid and puts the matching check-box list beside
 * the grid on request. reloadColumns() rebuilds the entries from the dataset's fields, the
 * delegate's answers and the flags held so far. A changed flag goes through changed(), which
 * redraws the grid and then tells the delegate. Rows of the list and entries of m_columns share
 * their index, so the two must be filled in the same order.
 */
#include "grid/ShowHideColumnsController.h"

#include "grid/RowSelectionAuxController.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "platform/Localized.h"

#include <QAction>
#include <QLayout>
#include <QListWidget>
#include <QSplitter>

ShowHideColumnsController::ShowHideColumnsController(SQLDatasetView *grid) : m_datasetView(grid)
{
    // The list starts without a parent and belongs to this object until toggleShowHideColumns()
    // puts it into a splitter.
    m_colgrid = new QListWidget;
    m_colgrid->setObjectName(QStringLiteral("showHideColumns"));
    m_colgrid->resize(150, 200);
    m_colgrid->setFocusPolicy(Qt::NoFocus);
    m_colgrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction *all = new QAction(Localized(QStringLiteral("selectAll")), m_colgrid);
    QAction *none = new QAction(Localized(QStringLiteral("deselectAll")), m_colgrid);
    connect(all, &QAction::triggered, this, [this] { SelectAll(); });
    connect(none, &QAction::triggered, this, [this] { DeselectAll(); });
    m_colgrid->addActions({all, none});
    // The handler takes the row as the index of the entry; m_filling keeps it quiet while
    // fillList() builds the rows.
    connect(m_colgrid, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_filling)
            setShown(m_colgrid->row(item), item->checkState() == Qt::Checked);
    });
}

ShowHideColumnsController::~ShowHideColumnsController()
{
    // Inside a splitter the list is deleted along with its parent, so only a list without one is
    // deleted here.
    if (m_colgrid && !m_colgrid->parent())
        delete m_colgrid.data();
}

void ShowHideColumnsController::reloadColumns()
{
    const QList<ShowHideColumn> old = m_columns;
    QStringList fields;
    if (m_datasetView && m_datasetView->dataset())
        for (const DatasetFieldRef &f : m_datasetView->dataset()->fieldsInOrder())
            fields.append(f->composedName);
    std::optional<QStringList> defaults;
    if (m_delegate) {
        // Ignored fields leave the list before the defaults are asked for, so the delegate is
        // asked about the remaining fields only.
        if (const std::optional<QStringList> ignored =
                m_delegate->ignoreFieldsForShowHideColumnsController(this, fields))
            for (const QString &name : *ignored)
                fields.removeAll(name);
        defaults = m_delegate->defaultShowFieldsForShowHideColumnsController(this, fields);
    }
    const QVariantMap *stored = m_delegate ? m_delegate->showcolumns() : nullptr;
    m_columns.clear();
    for (const QString &name : fields) {
        // A flag is settled in this order: the delegate's defaults win, then the flag the column
        // had, then the stored map, and otherwise the column is shown. With a stored map holding
        // only id = true, a new column note starts hidden; with an empty map it starts shown.
        auto reused =
            std::find_if(old.cbegin(), old.cend(), [&](const ShowHideColumn &c) { return c.m_name == name; });
        ShowHideColumn entry{name, true};
        if (reused != old.cend())
            entry = *reused;
        else if (stored && !stored->isEmpty())
            entry.m_shown = stored->value(name, false).toBool(); // a column added since is hidden
        if (defaults)
            entry.m_shown = defaults->contains(name);
        m_columns.append(entry);
    }
    fillList();
}

bool ShowHideColumnsController::shouldShowColumnWithField(const SQLDatasetField &field) const
{
    for (const ShowHideColumn &c : m_columns)
        if (c.m_name == field.composedName)
            return c.m_shown;
    // A field without an entry, such as an ignored one, counts as shown.
    return true;
}

QStringList ShowHideColumnsController::getShownColumns() const
{
    QStringList names;
    for (const ShowHideColumn &c : m_columns)
        if (c.m_shown)
            names.append(c.m_name);
    return names;
}

void ShowHideColumnsController::fillList()
{
    if (!m_colgrid)
        return;
    // Creating and checking items emits itemChanged. Without the flag, setShown() would run for
    // half-built rows and redraw the grid in the middle of the refill.
    m_filling = true;
    m_colgrid->clear();
    for (const ShowHideColumn &c : m_columns) {
        auto *item = new QListWidgetItem(c.m_name, m_colgrid);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(c.m_shown ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void ShowHideColumnsController::changed()
{
    if (m_datasetView)
        m_datasetView->RedrawDBGrid();
    if (m_delegate)
        m_delegate->ShowHideColumnsControllerSelectionDidChange(this);
}

void ShowHideColumnsController::setShown(int entry, bool shown)
{
    if (entry < 0 || entry >= m_columns.size())
        return;
    m_columns[entry].m_shown = shown;
    changed();
}

void ShowHideColumnsController::changeAllTo(bool shown)
{
    // The flags are set directly rather than through setShown(), so the grid is redrawn and the
    // delegate told once, not once per column.
    for (ShowHideColumn &c : m_columns)
        c.m_shown = shown;
    fillList();
    changed();
}

void ShowHideColumnsController::toggleShowHideColumns()
{
    if (!m_datasetView || !m_datasetView->dbgrid())
        return;
    // The grid, or the row header container around it; in form view the form's container.
    DBFormView *form = m_datasetView->isGridView() ? nullptr : m_datasetView->form().formView();
    QWidget *wrapped = m_datasetView->dbgrid();
    if (form)
        wrapped = form->dbFormContainer();
    else if (auto *rowHeader = qobject_cast<RowSelectionAuxController *>(wrapped->parentWidget()))
        wrapped = rowHeader;
    if (m_splitview) {
        QWidget *holder = m_splitview->parentWidget();
        wrapped = m_splitview->widget(1); // what the list was shown beside
        // The list must leave the splitter before the splitter is deleted, or it would be
        // destroyed with it. From here on the destructor is responsible for it again.
        m_colgrid->setParent(nullptr);
        if (auto *around = qobject_cast<DBFormView *>(holder))
            around->setContentView(wrapped);
        else if (auto *outer = qobject_cast<QSplitter *>(holder))
            outer->replaceWidget(outer->indexOf(m_splitview), wrapped);
        else if (holder && holder->layout())
            delete holder->layout()->replaceWidget(m_splitview, wrapped);
        wrapped->show();
        m_splitview->deleteLater();
        // deleteLater() takes effect only later, so the pointer is cleared by hand for
        // isShowControl() to answer false at once.
        m_splitview = nullptr;
        return;
    }
    // Read before anything is moved, since afterwards the parent of the wrapped widget is a
    // different one.
    QWidget *holder = wrapped->parentWidget();
    auto *split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("showHideColumnsSplit"));
    split->setHandleWidth(6);
    if (form)
        form->setContentView(split);
    else if (auto *outer = qobject_cast<QSplitter *>(holder))
        outer->replaceWidget(outer->indexOf(wrapped), split);
    else if (holder && holder->layout())
        delete holder->layout()->replaceWidget(wrapped, split);
    else
        return;
    // The order matters: the list becomes widget 0 and the grid widget 1, which is the one taken
    // back when the list is hidden.
    split->addWidget(m_colgrid);
    split->addWidget(wrapped);
    split->setStretchFactor(1, 1);
    // 114 for the list and 6 for the handle make the 120 taken off: a splitter 800 wide leaves 680
    // for the grid, which is never given less than 100 here.
    split->setSizes({114, std::max(split->width() - 120, 100)});
    m_colgrid->show();
    wrapped->show();
    m_splitview = split;
}
