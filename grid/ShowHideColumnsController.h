#pragma once

// The list of a grid's columns with a shown flag each: a check-box list that can stand at the left
// of the grid, and the answer the grid asks before it draws a field. Entries are rebuilt whenever the
// grid draws its columns, keeping the flags of columns that stay. Main thread only.

#include "access/SQLDatasetField.h"

#include <QList>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QSplitter>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class QWidget;
class SQLDatasetView;
class ShowHideColumnsController;

// Every operation is optional; the answers' flags say which ones the delegate gives.
class ShowHideColumnsDelegate
{
public:
    virtual ~ShowHideColumnsDelegate() = default;
    // Fields that get no entry; null when not answered.
    virtual std::optional<QStringList> ignoreFieldsForShowHideColumnsController(ShowHideColumnsController *,
                                                                                const QStringList &)
    {
        return std::nullopt;
    }
    // When answered, an entry is shown exactly when its field is listed.
    virtual std::optional<QStringList>
    defaultShowFieldsForShowHideColumnsController(ShowHideColumnsController *, const QStringList &)
    {
        return std::nullopt;
    }
    virtual void ShowHideColumnsControllerSelectionDidChange(ShowHideColumnsController *) {}
    // A table data window's stored map of column name to shown; null for other delegates.
    virtual const QVariantMap *showcolumns() const { return nullptr; }
};

struct ShowHideColumn
{
    QString m_name;
    bool m_shown = true;
};

class ShowHideColumnsController : public QObject
{
    Q_OBJECT
public:
    explicit ShowHideColumnsController(SQLDatasetView *grid);
    ~ShowHideColumnsController() override;

    void setDelegate(ShowHideColumnsDelegate *delegate) { m_delegate = delegate; }
    ShowHideColumnsDelegate *delegate() const { return m_delegate; }

    void reloadColumns();
    bool shouldShowColumnWithField(const SQLDatasetField &field) const;
    QStringList getShownColumns() const;
    const QList<ShowHideColumn> &getColToDisplay() const { return m_columns; }
    // The check box of one entry, as the user sets it.
    void setShown(int entry, bool shown);
    void SelectAll() { changeAllTo(true); }
    void DeselectAll() { changeAllTo(false); }

    // Shows the list at the left of the grid, or takes it away.
    void toggleShowHideColumns();
    bool isShowControl() const { return m_splitview != nullptr; }
    QListWidget *colgrid() const { return m_colgrid; }

private:
    void changeAllTo(bool shown);
    void fillList();
    void changed();

    SQLDatasetView *m_datasetView;
    QPointer<QListWidget> m_colgrid;
    QPointer<QSplitter> m_splitview;
    QList<ShowHideColumn> m_columns;
    ShowHideColumnsDelegate *m_delegate = nullptr;
    bool m_filling = false;
};
