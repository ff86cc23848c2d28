#pragma once

// The window that runs a maintenance script on a table or a database and shows its outcome: the
// rows the statements answer in a data grid, or a list of one row per statement with its outcome
// ("finished" or the server's message). The statements run one after another on the main thread;
// one that fails does not stop the rest. Main thread only.

#include "grid/GridCallbackView.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>

class QAbstractTableModel;
class QTableView;
class QWidget;
class SQLConnection;
class SQLDatasetView;
class SQLExecuter;
class TAdmObject;

class TableMaintain : public QObject, public GridCallbackView
{
    Q_OBJECT
public:
    TableMaintain();
    ~TableMaintain() override;

    void setDatabase(const std::shared_ptr<TAdmObject> &database) { m_database = database; }
    void setConnection(SQLConnection *connection) { m_connection = connection; }
    void setMaintainsql(const QString &sql) { m_maintainsql = sql; }
    // The executor and the grid; false when the connection has no executor.
    bool PrepareShow();
    void setTitle(const QString &title);
    void showWindow();
    // Runs every statement of the script; with showResults the grid shows what they answer, else the
    // message list lists each statement's outcome.
    void startMaintain(bool showResults);
    void CloseButton();

    QWidget *windowWidget() const { return m_window; }
    QTableView *messagegrid() const { return m_messagegrid; }
    SQLExecuter *sqlExecuter() const { return m_sqlExecuter.get(); }
    SQLDatasetView *datasetView() const { return m_datasetView.get(); }
    const QList<QVariantMap> &resultrows() const { return m_resultrows; }

    // GridCallbackView
    Kind ownerKind() const override { return Kind::Maintenance; }
    QWidget *window() override { return m_window; }
    QWidget *contentView() override { return m_contentView; }
    SQLDatasetView *gridView() override { return m_datasetView.get(); }
    void setupSQLDatasetView() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawMessagegrid();
    void saveFrame();

    QPointer<QWidget> m_window;
    QWidget *m_contentView = nullptr;
    QTableView *m_messagegrid = nullptr;
    QAbstractTableModel *m_messageModel = nullptr;
    std::shared_ptr<SQLExecuter> m_sqlExecuter;
    std::unique_ptr<SQLDatasetView> m_datasetView;
    std::shared_ptr<TAdmObject> m_database;
    SQLConnection *m_connection = nullptr;
    QString m_maintainsql;
    QList<QVariantMap> m_resultrows;
};
