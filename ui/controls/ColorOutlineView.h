#pragma once

// Outline views of the connection tree and the lists: per-row context menus, a selection veto,
// slow-second-click renaming, Return/Escape/Delete through the data source and type-select.
// Delegate and data-source operations are optional: an empty function means "does not answer", and
// the view then behaves as a plain tree view.

#include <QColor>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QRectF>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <functional>

class ColorOutlineView;
class QMenu;

struct ColorOutlineViewDelegate
{
    std::function<QMenu *(ColorOutlineView *, int row)> menuForRow;
    std::function<bool(ColorOutlineView *, int row, bool extend)> shouldSelectRow;
    std::function<bool(ColorOutlineView *)> shouldUseCustomSelectAll;
    std::function<void(ColorOutlineView *)> customSelectAll;
    std::function<bool(ColorOutlineView *, int column, const QModelIndex &item)> shouldEditTableColumn;
    // The item argument is always invalid: the delegate renames its own selection.
    std::function<void(ColorOutlineView *, int column, const QModelIndex &item)> editTableColumn;
    std::function<void()> removeSelectionOnObjectList;
    // ConnectionOutlineView only: the row's colour, or an invalid colour for none.
    std::function<QColor(ColorOutlineView *, int row)> colorForRow;
};

struct ColorOutlineViewDataSource
{
    std::function<void()> DeselectMajoroutlineview;
    std::function<void(ColorOutlineView *)> DeleteOutlineView;
    // Dragging, once writeItems is set: the drag data of the selected rows (null refuses the drag),
    // the operation a drop would get (IgnoreAction refuses it) and the drop itself. The target is
    // the row under the drop (invalid: the view); childIndex is -1 for a drop onto it, else the
    // position between its children.
    std::function<QMimeData *(ColorOutlineView *, const QModelIndexList &rows)> writeItems;
    std::function<Qt::DropAction(ColorOutlineView *, const QMimeData *, const QModelIndex &target,
                                 int childIndex)>
        validateDrop;
    std::function<bool(ColorOutlineView *, const QMimeData *, const QModelIndex &target, int childIndex,
                       const QPoint &globalPos)>
        acceptDrop;
    // The Edit menu's Copy and Paste while the view has the focus.
    std::function<void()> copy, paste;
};

// Where a drop at y lands on a row spanning [top, top + height): onto it (-1), or before (0) or
// after (1) it within the margin at either edge.
int DropPositionInRow(int y, int top, int height, int margin);

// The type-select run: characters typed within a second of each other, at most 256.
class TypeSelectRun
{
public:
    // Adds the typed characters at time nowMs (milliseconds) and answers the search string.
    QString append(const QString &characters, qint64 nowMs);
    void reset() { m_search.clear(); }
    QString searchString() const { return m_search; }

private:
    QString m_search;
    qint64 m_lastKeyInTime = 0;
};

// The row a type-select picks: the first whose lower-cased text equals the search string, else the
// first that begins with it; -1 for none.
int TypeSelectMatch(const QStringList &rowTexts, const QString &search);

// Selection model that asks the view's delegate before a selection change takes effect.
class VetoingSelectionModel : public QItemSelectionModel
{
    Q_OBJECT
public:
    VetoingSelectionModel(QAbstractItemModel *model, ColorOutlineView *view);
    void select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;

private:
    bool allowed(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) const;
    ColorOutlineView *m_view;
};

class ColorOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit ColorOutlineView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    ColorOutlineViewDelegate &colorDelegate() { return m_delegate; }
    ColorOutlineViewDataSource &colorDataSource() { return m_dataSource; }
    // Sent by Return and Enter and by a double click.
    void setDoubleAction(std::function<void()> action) { m_doubleAction = std::move(action); }
    // The view's own menu, used when the delegate gives none.
    void setViewMenu(QMenu *menu) { m_menu = menu; }
    // The clock in milliseconds (type-select pauses and slow clicks).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // Rows as the outline shows them: visible rows from 0 at the top.
    int rowForIndex(const QModelIndex &index) const;
    QModelIndex indexForRow(int row) const;
    int numberOfRows() const;
    int selectedRow() const;      // the first selected row, -1 for none
    void selectRowAlone(int row); // through the veto

    void resetTypeSelection() { m_typeSelect.reset(); }
    void selectAll() override;
    int lastSelectedRow() const { return m_lastSelectedRow; }
    // A slow click on the selected row renames it once the double-click interval has passed
    // without a second click.
    bool renamePending() const { return m_pendingRename.isActive(); }

public slots:
    // The Edit menu reaches the focused view by these names.
    void copy();
    void paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    ColorOutlineViewDelegate m_delegate;

private:
    // The row under a drop point and the child index of the drop (see ColorOutlineViewDataSource).
    QModelIndex dropTarget(const QPoint &pos, int *childIndex) const;
    qint64 now() const;
    bool typeSelect(const QString &characters);

    ColorOutlineViewDataSource m_dataSource;
    std::function<void()> m_doubleAction;
    std::function<qint64()> m_clock;
    QMenu *m_menu = nullptr;
    TypeSelectRun m_typeSelect;
    qint64 m_lastClickedTime = -1; // -1: no remembered click
    int m_lastSelectedRow = -1;
    QTimer m_pendingRename;
    int m_pendingRenameColumn = 0;
};

// The same view with the seamless texture laid over its background.
class TextureColorOutlineView : public ColorOutlineView
{
    Q_OBJECT
public:
    using ColorOutlineView::ColorOutlineView;
    double seamlessTextureAlpha() const { return m_seamlessTextureAlpha; }
    void setSeamlessTextureAlpha(double alpha) { m_seamlessTextureAlpha = alpha; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_seamlessTextureAlpha = 0;
};

// Geometry of the connection tree's coloured rows (level counts from 0 at the top level).
QRectF ConnectionRowColorRect(const QRectF &rowRect, int level, double indent);
// The 10-point marker circle before a selected coloured row.
QRectF ConnectionRowMarkerRect(const QRectF &rowRect, int level, double indent);

// The connection tree: a colour band behind each coloured row's indentation, a marker before a
// selected one.
class ConnectionOutlineView : public ColorOutlineView
{
    Q_OBJECT
public:
    explicit ConnectionOutlineView(QWidget *parent = nullptr);
    int levelForIndex(const QModelIndex &index) const;

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
};

// A table whose Delete keys ask the data source to remove the selected row.
class ScheduleTableView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    void setRemoveButton(std::function<void(ScheduleTableView *)> remove)
    {
        m_removeButton = std::move(remove);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void(ScheduleTableView *)> m_removeButton;
};
