/*
 * Keeps at most one grid and its cell value editor alive, and detaches both before either is
 * replaced or destroyed. The grid reports back through the callback interface; status text and the
 * busy flag become notifications when they change, and query errors go straight to the delegate.
 * The editor belongs to one particular grid, so it is dropped with it and built again on request.
 */
#include "grid/KRVSQLDatasetView.h"

#include "grid/Editor.h"
#include "grid/KRVSQLDatasetViewDelegate.h"
#include "grid/SQLDatasetView.h"
#include "platform/NotificationCenter.h"

#include <QHeaderView>
#include <QVBoxLayout>

const QString KRVSQLDatasetViewStatusStringDidChangeNotification =
    QStringLiteral("KRVSQLDatasetViewStatusStringDidChangeNotification");
const QString KRVSQLDatasetViewWillStartProcessingNotification =
    QStringLiteral("KRVSQLDatasetViewWillStartProcessingNotification");
const QString KRVSQLDatasetViewDidEndProcessingNotification =
    QStringLiteral("KRVSQLDatasetViewDidEndProcessingNotification");

KRVSQLDatasetView::KRVSQLDatasetView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

KRVSQLDatasetView::~KRVSQLDatasetView()
{
    // The grid still exists here; its links to this container are cut before the members are
    // destroyed.
    dropCellValueEditor();
    if (m_object) {
        m_object->unbindStatusBarProperty();
        m_object->setCallbackView(nullptr);
    }
}

// Null empties the container. The old grid is unbound first because the move assignment below
// destroys it.
void KRVSQLDatasetView::setDatasetViewObject(std::unique_ptr<SQLDatasetView> grid)
{
    if (grid.get() == m_object.get())
        return;
    dropCellValueEditor();
    if (m_object) {
        m_object->unbindStatusBarProperty();
        m_object->setCallbackView(nullptr);
    }
    m_object = std::move(grid);
    if (!m_object)
        return;
    SQLDatasetView *g = m_object.get();
    g->unbindStatusBarProperty(); // a grid set up for another owner follows this container now
    g->setCallbackView(this);
    g->setupView();
    g->DrawDBGrid();
    g->showControls(true);
    g->UpdateState(g->state());
    if (g->tableModel())
        g->tableModel()->reloadData();
    g->pager().RefreshPageTextField();
    if (g->contentView())
        layout()->addWidget(g->contentView());
}

// A null answer is not remembered: a later call tries again, and succeeds once a query grid with a
// splitter is set.
Editor *KRVSQLDatasetView::cellValueEditor()
{
    if (!m_editor && m_object && m_object->isQueryView() && m_object->splitview()) {
        m_editor = std::make_unique<Editor>(m_object->splitview(), m_object.get());
        m_object->setEditor(m_editor.get());
    }
    return m_editor.get();
}

// The grid forgets the editor before the editor is deleted, so it holds no dangling pointer.
void KRVSQLDatasetView::dropCellValueEditor()
{
    if (m_object && m_editor)
        m_object->setEditor(nullptr);
    m_editor.reset();
}

// Fractions are cut off: 18.7 gives 18.
void KRVSQLDatasetView::setRowHeight(double height)
{
    if (m_object && m_object->dbgrid())
        m_object->dbgrid()->setRowHeight(static_cast<int>(height));
}

void KRVSQLDatasetView::setStatusString(const QString &text)
{
    if (text == m_statusString)
        return;
    // Stored before posting, so an observer that reads statusString() gets the new text.
    m_statusString = text;
    NotificationCenter::defaultCenter().postNotification(KRVSQLDatasetViewStatusStringDidChangeNotification,
                                                         QVariant::fromValue<void *>(this),
                                                         {{QStringLiteral("statusString"), text}});
}

// Repeated values are dropped, so start and end notifications alternate, beginning with a start.
void KRVSQLDatasetView::setProcessing(bool busy)
{
    if (busy == m_processing)
        return;
    m_processing = busy;
    NotificationCenter::defaultCenter().postNotification(
        busy ? KRVSQLDatasetViewWillStartProcessingNotification
             : KRVSQLDatasetViewDidEndProcessingNotification,
        QVariant::fromValue<void *>(this));
}

void KRVSQLDatasetView::showQueryError(const QString &message)
{
    if (m_delegate)
        m_delegate->datasetViewDidEncounterQueryError(this, message);
}
