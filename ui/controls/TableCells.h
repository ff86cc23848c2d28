#pragma once

// Cells of table columns: an editable text with a "…" button in the single selected row, a check
// box with an image between box and title, and a colour swatch. The geometry is in free functions.

#include <QStyledItemDelegate>

// The "…" button of a cell frame, for a button b wide: the right-hand b + 3 points, 1 narrower.
QRect TextFieldButtonRect(const QRect &frame, int buttonWidth);
// Whether a point presses the button: inside the right-hand b + 3 points of the frame.
bool TextFieldButtonHit(const QRect &frame, int buttonWidth, const QPoint &point);
// Where the text editor goes: the frame without its right-hand b + 7 points.
QRect TextFieldEditorRect(const QRect &frame, int buttonWidth);
// The stroked frame of a colour swatch: the cell inset by half a point, at most three times as
// wide as high, centred.
QRectF ColorWellFrame(const QRectF &cellFrame);

class TextFieldAndButtonCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TextFieldAndButtonCell(QObject *parent = nullptr);
    // The small "…" button's size and width.
    QSize buttonSize() const;
    int buttonWidth() const;
    // The row showing the button: the table's only selected row, -1 with none or several.
    static int selectedRowOfTableView(const QAbstractItemView *table);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    // The "…" button of the cell at index was pressed and released.
    void buttonClicked(const QModelIndex &index);

private:
    bool showsButton(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    QPersistentModelIndex m_pressed;
};

// A check box (the check-state role, mixed included) with the decoration image between box and
// title.
class ImageAndButtonCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // The base size widened by the image's width + 3 (by 3 without an image).
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Where the sub-cells of a jigsaw cell go in a frame: each at its own width, `separation` apart,
// the last that does not fit taking the rest; none after a sub-frame of width 0.
QList<QRectF> JigsawSubframes(const QRectF &frame, const QList<double> &widths, double separation);
// The size of sub-cells side by side: their widths added with the gaps, the largest height.
QSizeF JigsawCellSize(const QList<QSizeF> &sizes, double separation);

// A text cell that shows a list of texts side by side once the list exists; without one it is a
// plain text cell. Its sub-cells take no selection.
class JigsawTextFieldsCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void addText(const QString &text) { m_subcells.append(text); }
    void removeAllText() { m_subcells.clear(); }
    bool hasSubcells() const { return !m_subcells.isEmpty(); }
    double separation() const { return m_fltSeparation; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QList<QSizeF> subcellSizes(const QStyleOptionViewItem &option) const;

    QStringList m_subcells;
    double m_fltSeparation = 1.0;
};

// The colour of the display role as a framed swatch.
class ColorWellCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
