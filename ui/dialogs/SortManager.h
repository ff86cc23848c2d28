#pragma once

// The multi-key sort dialog: each row of its table is one key, chosen from the columns the caller
// offers, ascending or descending; "+" adds an unused key below a row, "-" removes the row, rows are
// dragged into the order in which the keys apply. The caller gets the keys in order, or a cancel.

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableView;

// The drag type of row moves; its data holds the dragged row numbers.
inline constexpr char SortManagerDragType[] = "SortManagerDragType";

struct SortDescriptor
{
    QString key;
    bool ascending = true;
    bool operator==(const SortDescriptor &) const = default;
};

// The dialog's rows: the offered keys and the chosen descriptors. No key stands in two rows as
// long as edits come through the table. With no descriptor one prompt row shows only the key column.
class SortManagerModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { KeyColumn, AscendingColumn, DummyColumn, RemoveColumn, AddColumn };

    explicit SortManagerModel(QObject *parent = nullptr);

    void setSortKeys(const QStringList &keys);
    QStringList sortKeys() const { return m_sortKeys; }
    void setSortDescriptors(const QList<SortDescriptor> &descriptors);
    QList<SortDescriptor> sortDescriptors() const { return m_sortDescriptors; }

    void addKey(const QString &key, bool ascending);
    void insertKey(const QString &key, bool ascending, int index);
    void removeKeyAtIndex(int index);
    void moveKeyFromIndex(int from, int to);
    bool isKeyUsed(const QString &key) const;
    // The first offered key no row uses; empty when every key is used.
    QString getUnusedKey() const;
    // The titles of the key pop-up of a row: the prompt first while there is no descriptor.
    QStringList keyItems() const;
    // Whether the key pop-up of the row offers the title (its own key, or one no row uses).
    bool isKeyItemEnabled(int row, const QString &title) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // Rows were added or removed: the dialog refits itself.
    void rowsChangedForTile();

private:
    // The dragged row and where it goes, or false for a drop that moves nothing.
    bool dropMove(const QMimeData *data, int row, const QModelIndex &parent, int *from, int *to) const;
    void rebuild();

    QStringList m_sortKeys;
    QList<SortDescriptor> m_sortDescriptors;
};

// The content height the dialog wants for n rows (at least one): 22 per row plus the buttons.
int SortManagerContentHeight(int descriptorCount);

class SortManager : public QDialog
{
    Q_OBJECT
public:
    explicit SortManager(QWidget *parent = nullptr);

    // No keys: answers 0 and shows nothing. Else runs the dialog application-modal with the given
    // rows and answers 1 after OK, 0 after Cancel or closing.
    virtual qint64 runModalForSortKeys(const QStringList &keys, const QList<SortDescriptor> &descriptors);
    QList<SortDescriptor> sortDescriptors() const { return m_model->sortDescriptors(); }

    // Fits the window to the rows, the top edge staying put.
    void tile();
    // Prepares the dialog for the keys and rows without running it (runModal's first half).
    bool prepareForSortKeys(const QStringList &keys, const QList<SortDescriptor> &descriptors);

    SortManagerModel *model() const { return m_model; }
    QTableView *tblControl() const { return m_tblControl; }
    QPushButton *btnOK() const { return m_btnOK; }
    QPushButton *btnCancel() const { return m_btnCancel; }

private:
    void drawTableControl();

    SortManagerModel *m_model = nullptr;
    QTableView *m_tblControl = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancel = nullptr;
};
