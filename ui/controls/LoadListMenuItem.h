#pragma once

// A menu entry whose submenu is rebuilt from a data source each time it is shown: one entry per row,
// each reporting its row; one disabled "empty" entry for no rows, nothing for a negative count.

#include <QAction>
#include <QPointer>

class LoadListMenuItem;
class LoadListMenuItemDataSource
{
public:
    virtual ~LoadListMenuItemDataSource() = default;
    virtual qint64 numberOfSubmenuItemsInMenuItem(LoadListMenuItem *item) = 0;
    virtual QString menuTitleForRow(LoadListMenuItem *item, qint64 row) = 0;
};

class QMenu;

class LoadListMenuItem : public QAction
{
    Q_OBJECT
public:
    explicit LoadListMenuItem(const QString &title, QObject *parent = nullptr);
    ~LoadListMenuItem() override;
    void setDataSource(LoadListMenuItemDataSource *dataSource) { m_dataSource = dataSource; }
    // Refills the submenu from the data source.
    void rebuild();

signals:
    // A generated entry was chosen.
    void submenuItemTriggered(qint64 row);

private:
    LoadListMenuItemDataSource *m_dataSource = nullptr;
    QMenu *m_menu;
};
