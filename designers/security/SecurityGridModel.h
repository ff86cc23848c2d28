#pragma once

// The grids of the user and role designers: fixed columns by identifier (text, check box, pop-up or
// image), whose values and edits the designer answers through three functions. Check boxes are the
// check state of their cell; a pop-up cell keeps the index of its chosen item.

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

struct SecurityGridColumn
{
    enum Kind { Text, Check, Popup, Image };
    QString identifier;
    QString header;
    Kind kind = Text;
    int width = 60;
    QStringList items; // a pop-up's titles
};

class SecurityGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Source
    {
        std::function<int()> rows;
        std::function<QVariant(int row, const QString &column)> value;
        std::function<void(int row, const QString &column, const QVariant &value)> setValue;
        std::function<bool(const QString &column)> editable;
    };
    SecurityGridModel(QList<SecurityGridColumn> columns, Source source, QObject *parent = nullptr);

    const QList<SecurityGridColumn> &columns() const { return m_columns; }
    int columnOf(const QString &identifier) const;
    // Every row again (the lists or the working copy changed).
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<SecurityGridColumn> m_columns;
    Source m_source;
};

// The editor of a pop-up column: a combo box of its titles.
class SecurityPopupDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    SecurityPopupDelegate(QStringList items, QObject *parent)
        : QStyledItemDelegate(parent), m_items(std::move(items))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList m_items;
};
