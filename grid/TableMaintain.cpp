/*
 * Runs a maintenance script statement by statement in a window of its own and shows either a
 * result grid or a table pairing each statement with its message. PrepareShow() has to succeed
 * before startMaintain() does anything, as it obtains the executer and the grid. The message table
 * reads m_resultrows through a callback, so new rows appear once its model is reloaded. Closing
 * the window also ends the object: eventFilter() saves the frame and schedules the deletion, and
 * the destructor deletes the window.
 */
#include "grid/TableMaintain.h"

#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "grid/GridTypes.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "model/EntityKinds.h"
#include "platform/Localized.h"
#include "query/DictionaryRowsModel.h"
#include "query/ScriptSplitting.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kFrameKey = QStringLiteral("NSWindow Frame tablemaintain");

// Opens a read-only line edit on a message cell, so that its text can be selected. The object name
// given here is the one TableMaintain::eventFilter() looks for when it refuses typing.
class ReadOnlyCellEditor : public QStyledItemDelegate
{
public:
    ReadOnlyCellEditor(TableMaintain *filter, QObject *parent) : QStyledItemDelegate(parent), m_filter(filter)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *line = new QLineEdit(parent);
        line->setObjectName(QStringLiteral("messageCellEditor"));
        line->setReadOnly(true);
        line->installEventFilter(m_filter);
        return line;
    }

private:
    TableMaintain *m_filter;
};

} // namespace

TableMaintain::TableMaintain()
{
    m_window = new QWidget;
    m_window->setObjectName(QStringLiteral("TableMaintain"));
    // The close event must not delete the window, because the destructor of this object does.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->installEventFilter(this);
    auto *column = new QVBoxLayout(m_window);
    column->setContentsMargins(0, 0, 0, 0);
    m_contentView = new QWidget(m_window);
    m_contentView->setObjectName(QStringLiteral("m_contentView"));
    (new QVBoxLayout(m_contentView))->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_contentView);
    m_messagegrid = new QTableView(m_contentView);
    m_messagegrid->setObjectName(QStringLiteral("messagegrid"));
    // Cells open for selecting their text; the editor takes no typing.
    m_messageModel = new DictionaryRowsModel(
        m_messagegrid, {QStringLiteral("query"), QStringLiteral("message")},
        {QStringLiteral("Query"), QStringLiteral("Message")}, [this] { return m_resultrows; });
    m_messagegrid->setItemDelegate(new ReadOnlyCellEditor(this, m_messagegrid));
    m_contentView->layout()->addWidget(m_messagegrid);
    // Centred, then where it was left.
    m_window->resize(520, 360);
    if (QScreen *screen = QApplication::primaryScreen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    // The saved text holds x, y, width and height: "100 80 520 360" puts a 520 by 360 window at
    // 100, 80. Text that does not split into four parts leaves the window centred.
    const QStringList frame = GetUserDefaultValue(1, kFrameKey).toString().split(u' ');
    if (frame.size() == 4)
        m_window->setGeometry(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
}

TableMaintain::~TableMaintain()
{
    // The executer and the grid are told to forget this object first, so that neither calls back
    // into it while it is being destroyed. The grid is then released while the window that holds
    // its widget still exists.
    if (m_sqlExecuter)
        m_sqlExecuter->setCallbackView(nullptr);
    if (m_datasetView)
        m_datasetView->setCallbackView(nullptr);
    m_datasetView.reset();
    delete m_window.data();
}

// Connection, database and script must be set beforehand. On false there is no executer, and
// startMaintain() then returns at once.
bool TableMaintain::PrepareShow()
{
    setTitle(Localized(QStringLiteral("tablemaintain")));
    m_sqlExecuter =
        SQLExecuter::GetInstanceByContext(m_connection, GetDefaultSchemaConfig(m_database.get()), this);
    if (!m_sqlExecuter)
        return false;
    m_sqlExecuter->setQueryString(m_maintainsql);
    m_datasetView = SQLDatasetView::GetInstanceWithoutDatasetByContext(m_sqlExecuter->connection(),
                                                                       kResultViewMaintenance);
    m_datasetView->setSQLExecuter(m_sqlExecuter);
    // Added after the message table, so the grid's widget becomes the last child of the content
    // view; startMaintain() finds it by that position.
    if (QWidget *grid = m_datasetView->contentView())
        m_contentView->layout()->addWidget(grid);
    setupSQLDatasetView();
    m_messagegrid->hide();
    m_resultrows.clear();
    return true;
}

void TableMaintain::setTitle(const QString &title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

void TableMaintain::showWindow()
{
    if (m_window)
        m_window->show();
}

void TableMaintain::setupSQLDatasetView()
{
    SQLDatasetView *grid = m_datasetView.get();
    if (!grid || !m_sqlExecuter)
        return;
    // Only a single result set can be shown. With none or several the grid gets no dataset, and
    // this object becomes its callback view instead.
    if (m_sqlExecuter->resultSets().size() == 1) {
        grid->setSQLDataset(m_sqlExecuter->resultSets().first());
    } else {
        grid->setSQLDataset(nullptr);
        grid->setCallbackView(this);
    }
    grid->setupView();
    if (grid->dataset())
        grid->DrawDBGrid();
    grid->UpdateState(kGridBrowse);
    if (grid->tableModel())
        grid->tableModel()->reloadData();
}

void TableMaintain::drawMessagegrid()
{
    // The header has no sections until the model is set, so the widths must come after it.
    m_messagegrid->setModel(m_messageModel);
    m_messagegrid->horizontalHeader()->resizeSection(0, 300);
    m_messagegrid->horizontalHeader()->resizeSection(1, 200);
}

void TableMaintain::startMaintain(bool showResults)
{
    if (!m_sqlExecuter)
        return;
    SQLConnection *connection = m_sqlExecuter->connection();
    // The script is split before the loop, because each pass overwrites the executer's query
    // string; afterwards it holds the last statement, not the script. A script that cannot be
    // split runs nothing.
    const std::optional<QStringList> statements =
        MyParseScript(m_sqlExecuter->queryString(), connection, connection->encoding());
    bool listed = false;
    for (const QString &statement : statements.value_or(QStringList())) {
        m_sqlExecuter->setQueryString(statement);
        m_sqlExecuter->OpenQueryNoThread();
        if (showResults)
            continue;
        // The message table replaces the grid once, at the first statement, so a script without
        // statements leaves the grid in place.
        if (!listed) {
            listed = true;
            drawMessagegrid();
            m_messagegrid->show();
            // The grid's view is the content's last one.
            const QList<QWidget *> views = m_contentView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            // The last child is the message table itself when the grid had no widget to add; it
            // must not be hidden then.
            if (!views.isEmpty() && views.last() != m_messagegrid)
                views.last()->hide();
        }
        // The error is read right after its statement, before the next one runs. A failure does
        // not end the loop: if the first of two statements fails, the rows hold its error and then
        // the message of the second.
        const QString error = connection->getLastErrorMessage();
        m_resultrows.append(
            {{QStringLiteral("query"), statement},
             {QStringLiteral("message"), error.isEmpty() ? Localized(QStringLiteral("finished")) : error}});
    }
    if (!showResults)
        static_cast<DictionaryRowsModel *>(m_messageModel)->reload();
}

void TableMaintain::CloseButton()
{
    if (m_window)
        m_window->close();
}

void TableMaintain::saveFrame()
{
    const QRect frame = m_window->geometry();
    // Four numbers separated by single blanks, the form the constructor splits again.
    SetUserDefaultValue(
        kFrameKey,
        QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
}

bool TableMaintain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        saveFrame();
        // The object must have been created with new. It is not deleted on the spot because its
        // destructor deletes the window, which is still handling this event; returning false lets
        // the close go on.
        deleteLater();
        return false;
    }
    // The messages are for reading: typed text is refused.
    if (event->type() == QEvent::KeyPress && watched->objectName() == QLatin1String("messageCellEditor")) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only printable text is held back. Arrow keys carry no text and Ctrl+C a control
        // character, so moving and copying still reach the editor.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            QApplication::beep();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
