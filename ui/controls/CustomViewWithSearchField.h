#pragma once

#include <QWidget>

class QLineEdit;
class QStackedWidget;
class QTableView;
class QTreeView;

// A list with a search field under it: an outline view or a table view, one of them shown.
class CustomViewWithSearchField : public QWidget
{
    Q_OBJECT
public:
    explicit CustomViewWithSearchField(QWidget *parent = nullptr);

    // NO shows the outline view, YES the table view; the caller gives the shown view its model.
    void setUsingTableView(bool useTableView);
    bool usingTableView() const { return m_usingTableView; }
    QTreeView *outlineView() const { return m_outlineView; }
    QTableView *tableView() const { return m_tableView; }
    QLineEdit *searchField() const { return m_searchField; }

private:
    QLineEdit *m_searchField;
    QStackedWidget *m_stack;
    QTreeView *m_outlineView;
    QTableView *m_tableView;
    bool m_usingTableView = false;
};
