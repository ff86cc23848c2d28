#pragma once

// The Customize Columns dialog: one page per kind of the object list, each a list of the kind's
// columns with a "show" check and the column title, reordered by dragging ("name" stays first and
// visible unless everything is deselected). OK stores each page's visible columns as "selectedfield".

#include "mainwindow/objectlist/ObjectListDetailColumns.h"
#include "mainwindow/objectlist/ObjectListRules.h"
#include "ui/controls/TableReordering.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <memory>

class QComboBox;
class QTableView;

class CustomizeTableColumnsProxy : public QAbstractTableModel
{
    Q_OBJECT
public:
    CustomizeTableColumnsProxy(const QStringList &selectedFields, const DetailColumnSet &set,
                               const QString &key, QObject *parent = nullptr);

    QString ownkey() const { return m_ownkey; }
    QStringList tableRows() const { return m_orderedFields; }
    QStringList mostUpdatedSelectedFields() const { return m_selectedFields; }
    bool isShown(const QString &identifier) const { return m_setOfSelectedFields.contains(identifier); }
    // The table that shows the rows: a drop selects the rows it moved there.
    void setTable(QTableView *table) { m_table = table; }
    void setDefault();
    void selectAll();
    void deselectAll();
    // Stores the visible fields in display order as the key's "selectedfield" (the caller saves).
    bool SaveColumnsSetting();
    static QStringList subarrayFor(const QStringList &list, int size);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    QString headerOf(const QString &identifier) const;

    QSet<QString> m_setOfSelectedFields;
    QStringList m_orderedFields;
    std::unique_ptr<TableViewProxyForArrayReordering> m_reorderProxy;
    QPointer<QTableView> m_table;
    QStringList m_selectedFields;
    QString m_ownkey;
    DetailColumnSet m_set;
};

class CustomizeColumns : public QDialog
{
    Q_OBJECT
public:
    // Opening stores the default visible columns of every page that has none yet.
    CustomizeColumns(ObjectListDetailColumns &columns, QWidget *parent = nullptr);
    void SetViewPopupButton(int typeId);
    CustomizeTableColumnsProxy *currentProxy() const;
    void OKButton();

private:
    void ChangeViewColumns();

    QComboBox *viewPopUpButton = nullptr;
    QTableView *columnList = nullptr;
    QList<CustomizeTableColumnsProxy *> columnProxys;
};
