#pragma once

// The container through which the query window embeds a grid: it owns the grid, is its owner, and
// posts the grid's status text and busy flag as notifications.

#include "grid/GridCallbackView.h"

#include <QString>
#include <QWidget>
#include <memory>

class Editor;
class KRVSQLDatasetViewDelegate;
class SQLDatasetView;

extern const QString KRVSQLDatasetViewStatusStringDidChangeNotification;
extern const QString KRVSQLDatasetViewWillStartProcessingNotification;
extern const QString KRVSQLDatasetViewDidEndProcessingNotification;

class KRVSQLDatasetView : public QWidget, public GridCallbackView
{
    Q_OBJECT
public:
    explicit KRVSQLDatasetView(QWidget *parent = nullptr);
    ~KRVSQLDatasetView() override;

    void setDatasetViewObject(std::unique_ptr<SQLDatasetView> grid);
    SQLDatasetView *datasetViewObject() const { return m_object.get(); }
    void setRowHeight(double height);
    // The cell value pane below a query or explain result's grid, made on first use (null for any
    // other grid); the container owns it.
    Editor *cellValueEditor();
    KRVSQLDatasetViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRVSQLDatasetViewDelegate *delegate) { m_delegate = delegate; }

    // GridCallbackView
    Kind ownerKind() const override { return Kind::Container; }
    QWidget *window() override { return QWidget::window(); }
    QWidget *contentView() override { return this; }
    SQLDatasetView *gridView() override { return m_object.get(); }
    bool answersStatusString() const override { return true; }
    QString statusString() const { return m_statusString; }
    void setStatusString(const QString &text) override;
    bool answersProcessing() const override { return true; }
    bool isProcessing() const { return m_processing; }
    void setProcessing(bool busy) override;
    void showQueryError(const QString &message) override;
    bool showsQueryErrors() const override { return true; }

private:
    void dropCellValueEditor();

    std::unique_ptr<SQLDatasetView> m_object;
    std::unique_ptr<Editor> m_editor;
    KRVSQLDatasetViewDelegate *m_delegate = nullptr;
    QString m_statusString;
    bool m_processing = false;
};
