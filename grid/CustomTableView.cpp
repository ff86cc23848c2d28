/*
 * Shows a dataset grid as a Qt table, with a model that fetches values on demand, a delegate that
 * paints cells and runs their editors, and a view that governs selection, editing and highlights.
 * The model holds a row count but no values, so it must be told through reloadData(),
 * refreshValues() or rowsAppended() when the grid's rows change. Moving to another row by mouse or
 * cursor key first asks the grid's data source, and a refusal leaves the selection where it was.
 * An edit runs from the view through the delegate, which asks the grid for permission, and back
 * through setData() into the grid. Highlight marks are kept per column: the view sets them and the
 * delegate reads them on each paint.
 */
#include "grid/CustomTableView.h"

#include "grid/DatetimePicker.h"
#include "grid/GridCallbackView.h"
#include "grid/GridFormatters.h"
#include "grid/NumberTyping.h"
#include "grid/RowSelectionAuxController.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"

#include "access/PartialText.h"
#include "app/ApplicationFolders.h"
#include "app/PreferenceDefaults.h"
#include "app/Preferences.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QStyleOptionButton>
#include <optional>
#include <stdexcept>

// Returns the position just after the newline, or -1 if there is none: "ab\ncd" gives 3. The
// line's own length is therefore the result minus 1.
qsizetype FirstNewLineCharacterOfString(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char('\n'));
    return at < 0 ? -1 : at + 1;
}

// Gives the start of the last line: "a\nb\nc" gives 4, and text that ends in a newline gives its
// own length. A text of one line gives -1, not 0.
qsizetype LastNewLineCharacterOfString(const QString &text)
{
    const qsizetype at = text.lastIndexOf(QLatin1Char('\n'));
    return at < 0 ? -1 : at + 1;
}

namespace {

const QColor kPendingBackground = QColor::fromRgbF(0.4f, 0.4f, 0.4f);
const QColor kPendingText = QColor::fromRgbF(1.0f, 0.93f, 0.95f);
const QColor kHighlightCell = QColor::fromRgbF(1.0f, 0.9451f, 0.6078f);
const QColor kHighlightRange = QColor::fromRgbF(0.7882f, 0.9569f, 0.6627f);
const QColor kBevelShadow = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
const QColor kBevelLight = QColor(Qt::white);

// Two one-point rings, each edge cut in turn from what is left of the rectangle.
void drawBevel(QPainter *painter, QRect r)
{
    // Four colours per ring in the order bottom, right, top, left. The inner ring has the opposite
    // colour on each side, which makes the edge look cut in.
    const QColor order[8] = {kBevelShadow, kBevelLight,  kBevelLight,  kBevelShadow,
                             kBevelLight,  kBevelShadow, kBevelShadow, kBevelLight};
    // Each strip is taken off the rectangle before the next is drawn, so corners aren't painted
    // twice: 10 x 6 is 8 x 4 after the first ring. A tiny cell runs out of space and ends the loop
    // early.
    for (int i = 0; i < 8 && r.width() > 0 && r.height() > 0; ++i) {
        switch (i % 4) {
        case 0: // maximum y (bottom)
            painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), order[i]);
            r.setBottom(r.bottom() - 1);
            break;
        case 1: // maximum x
            painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), order[i]);
            r.setRight(r.right() - 1);
            break;
        case 2: // minimum y
            painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), order[i]);
            r.setTop(r.top() + 1);
            break;
        default: // minimum x
            painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), order[i]);
            r.setLeft(r.left() + 1);
            break;
        }
    }
}

// The height is that of a single line whatever the text holds, so callers pass one line at a time.
QSize textSize(const QFontMetrics &metrics, const QString &text)
{
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

} // namespace

// A value type of 0 draws the picture and 1 draws the null mark; any other type leaves the cell
// without content. The background for pending edits goes underneath in all cases.
void DrawCustomTableImageCell(QPainter *painter, const QRect &rect, const QByteArray &bytes,
                              const CellLook &look, const QFont &font)
{
    painter->save();
    painter->setClipRect(rect);
    if (look.batchUpdate)
        painter->fillRect(rect, kPendingBackground);
    if (look.valueType == 1) {
        painter->setFont(font);
        painter->setPen(QColor(Qt::lightGray));
        painter->drawText(rect.adjusted(5, 1, -5, -1), Qt::AlignLeft | Qt::AlignVCenter, CellMarkText(1));
    } else if (look.valueType == 0 && !bytes.isEmpty()) {
        // Decoded once per value and cell size while it stays in the cache.
        const QString key = QStringLiteral("korvane-cell-%1-%2-%3x%4")
                                .arg(qHash(bytes))
                                .arg(bytes.size())
                                .arg(rect.width())
                                .arg(rect.height());
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture.loadFromData(bytes);
            // Pictures are shrunk to fit but never enlarged: 40 x 20 in a 20 x 20 cell becomes 20
            // x 10. The cached picture is already scaled, which is why the cell size is part of
            // the key.
            if (!picture.isNull() && (picture.width() > rect.width() || picture.height() > rect.height()))
                picture = picture.scaled(rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPixmapCache::insert(key, picture);
        }
        if (!picture.isNull()) {
            QRect target(QPoint(), picture.size());
            // Centres the picture, so one smaller than the cell has equal margins.
            target.moveCenter(rect.center());
            painter->drawPixmap(target, picture);
        }
    }
    painter->restore();
}

// Layers are painted from back to front: pending background, cell highlight, found range, bevel,
// then text. A fill moved behind the text step would hide the characters.
void DrawCustomTableCell(QPainter *painter, const QRect &rect, const QString &value, const CellLook &look,
                         const QPalette &palette, const QFont &font)
{
    const QString mark = CellMarkText(look.valueType);
    // Marks such as [Null] replace the value. A type without a mark falls back to the value
    // itself.
    const QString text = look.valueType != 0 && !mark.isEmpty() ? mark : value;
    const QRect inner = rect.adjusted(2, 0, -2, 0);
    const QFontMetrics metrics(font);
    // The first line sits in the middle of a one-line cell.
    const int textTop = inner.top() + std::max(0, (inner.height() - metrics.height()) / 2);
    // A number too wide for its cell keeps its first digits in sight.
    const int textWidth = look.alignRight ? metrics.horizontalAdvance(text) : 0;
    // Right alignment is used when the text is a single line that fits. In a cell from 0 with
    // width 100, inner runs from 2 to 97; text 30 wide starts at 98 - 30 = 68 and ends on 97.
    // Anything else starts at the left.
    const int textLeft = look.alignRight && textWidth <= inner.width() && !text.contains(QLatin1Char('\n'))
                             ? inner.right() + 1 - textWidth
                             : inner.left();
    painter->save();
    painter->setClipRect(rect);
    if (look.batchUpdate)
        painter->fillRect(rect, kPendingBackground);
    if (look.highlightCell)
        painter->fillRect(inner.adjusted(0, 2, 0, -2), kHighlightCell);
    if (!look.highlightRange.isNone()) {
        const qint64 location = look.highlightRange.location, length = look.highlightRange.length;
        // A range that reaches past the text is logged and not painted; cutting it to fit would
        // mark characters that weren't meant.
        if (location + length > text.length()) {
            qWarning("%s", qPrintable(QString::asprintf(
                               "Range(%lu, %lu) out of bounds! [length of string = %lu]",
                               static_cast<unsigned long>(location), static_cast<unsigned long>(length),
                               static_cast<unsigned long>(text.length()))));
        } else {
            QPoint point(textLeft, textTop);
            if (location > 0) {
                const QString before = text.left(location);
                // Finds where the range starts. For "ab\ncd" and location 4, before is "ab\nc",
                // its last line starts at 3, so the point moves right by the width of "c" and down
                // by one line.
                const qsizetype last = LastNewLineCharacterOfString(before);
                if (last >= 0) {
                    const QSize size = textSize(metrics, before.mid(last));
                    point += QPoint(size.width(), metrics.height() * before.count(QLatin1Char('\n')));
                } else {
                    point.rx() += metrics.horizontalAdvance(before);
                }
            }
            QString rest = text.mid(location, length);
            // Paints one rectangle per line of the range. For "ab\ncd", next is 3, so "ab" is
            // filled, the point drops a line to the left edge, and "cd" is left for the fill after
            // the loop.
            for (qsizetype next = FirstNewLineCharacterOfString(rest); next >= 0;
                 next = FirstNewLineCharacterOfString(rest)) {
                const QSize size = textSize(metrics, rest.left(next - 1));
                painter->fillRect(QRect(point, size).intersected(inner), kHighlightRange);
                point = QPoint(inner.left(), point.y() + size.height());
                rest = rest.mid(next);
            }
            painter->fillRect(QRect(point, textSize(metrics, rest)).intersected(inner), kHighlightRange);
        }
    }
    if (look.highlightCell || !look.highlightRange.isNone())
        drawBevel(painter, rect);
    // The first match wins: marks stay grey even in a pending row, and pending text goes before
    // selected text. The selection's text colour is skipped on highlighted cells, because their
    // light fill covers the selection behind it.
    QColor color = palette.color(QPalette::Text);
    if (look.valueType != 0 && !mark.isEmpty())
        color = QColor(Qt::lightGray);
    else if (look.batchUpdate)
        color = kPendingText;
    else if (look.selectedFocused && !look.highlightCell && look.highlightRange.isNone())
        color = palette.color(QPalette::HighlightedText);
    painter->setFont(font);
    painter->setPen(color);
    // TextDontClip lets a long text run on past its rectangle; the painter's clip, set to the
    // whole cell, is what cuts it.
    painter->drawText(QRect(textLeft, textTop, inner.right() + 1 - textLeft, inner.bottom() - textTop + 1),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    painter->restore();
}

// The value type is the index into the table. Type 0, an ordinary value, and numbers outside 0 to
// 6 give an empty text, which callers take to mean that there is no mark.
QString CellMarkText(int valueType)
{
    static const char *marks[] = {"", "[Null]", "[BLOB]", "[RAW]", "[TEXT]", "[CLOB]", "[LONG]"};
    return valueType >= 0 && valueType < 7 ? QString::fromLatin1(marks[valueType]) : QString();
}

// A negative wholeLength means that text is the entire value. A larger one means text is just the
// beginning: 100 characters of 5000, if within the shown length, give those 100 followed by an
// ellipsis and "[5000 characters]".
QString BoundedCellText(const QString &text, qsizetype wholeLength)
{
    if (wholeLength < 0)
        wholeLength = text.size();
    if (text.size() <= kCellTextShownLength && wholeLength <= text.size())
        return text;
    // Laying out a text of millions of characters fails and paints nothing at all.
    qsizetype cut = std::min(kCellTextShownLength, text.size());
    // Cutting between the halves of a surrogate pair would leave a broken character at the end, so
    // the lone first half is dropped as well.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("\u2026 [%1 characters]").arg(wholeLength);
}

SQLDatasetTableModel::SQLDatasetTableModel(SQLDatasetView *grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid)
{
}

// Qt asks for children of cells too; a flat table must answer 0 for any valid parent.
int SQLDatasetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SQLDatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_grid->shownColumns().size());
}

// Maps a position among the shown columns to the full list: with shown columns 0, 2 and 5,
// position 1 is column 2 of the list. The pointer leads into that list, so it must not be kept
// across a change of the columns.
const CustomTableColumn *SQLDatasetTableModel::columnAt(int column) const
{
    const QList<int> &shown = m_grid->shownColumns();
    return column >= 0 && column < shown.size() ? &m_grid->allTableColumns()[shown[column]] : nullptr;
}

QVariant SQLDatasetTableModel::data(const QModelIndex &index, int role) const
{
    // Tests against the count last announced to the views, not the grid's current number of rows.
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == BatchUpdateRole) {
        const CustomTableColumn *column = columnAt(index.column());
        if (!column || !m_grid->dataset())
            return false;
        // Looks through the pending edits for this row and column. Columns are compared by
        // identifier because their position can change.
        for (const QVariantMap &cell : m_grid->dataset()->getEditedCellInGrid())
            if (cell.value(QStringLiteral("rowIndex")).toLongLong() == index.row() &&
                cell.value(QStringLiteral("colIdent")).toString() == column->identifier)
                return true;
        return false;
    }
    // Qt asks for many roles per cell. Those not served here return before the value is fetched
    // from the data source.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != ValueTypeRole &&
        role != Qt::ForegroundRole)
        return {};
    const CellValue cell = m_grid->dataSource().objectValueForTableColumn(index.column(), index.row());
    switch (role) {
    case ValueTypeRole:
        return cell.valueType;
    case Qt::ForegroundRole:
        return cell.valueType != 0 ? QVariant(QColor(Qt::lightGray)) : QVariant();
    case Qt::EditRole:
        // The NULL mark is only drawn: an editor opened on NULL starts empty, or typing would extend the
        // mark.
        return cell.valueType == 1 ? QVariant(QString()) : cell.value;
    default:
        if (cell.valueType != 0)
            return CellMarkText(cell.valueType);
        if (cell.value.userType() == QMetaType::QString)
            return BoundedCellText(cell.value.toString());
        // A value loaded in part brings its beginning and its full length, so the shown text can
        // state how much there really is.
        if (IsPartialText(cell.value)) {
            const PartialText partial = cell.value.value<PartialText>();
            return BoundedCellText(partial.beginning(), partial.length());
        }
        return cell.value;
    }
}

// The model stores nothing itself: the grid takes the value, and dataChanged then makes the views
// ask for it again. Roles other than EditRole are refused.
bool SQLDatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_grid->setObjectValue(value, index.column(), index.row());
    emit dataChanged(index, index);
    return true;
}

QVariant SQLDatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const CustomTableColumn *column = columnAt(section);
    if (!column || role != Qt::DisplayRole)
        return {};
    // The arrow is part of the title text, so it takes up room in the section and needs no
    // painting of its own.
    if (column->sortType == 1)
        return column->title + QString::fromUtf8(" \u25b2");
    if (column->sortType == 2)
        return column->title + QString::fromUtf8(" \u25bc");
    return column->title;
}

// This flag follows the field alone and is a first condition. Whether an editor really opens is
// decided later by the grid's shouldEditTableColumn().
Qt::ItemFlags SQLDatasetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const CustomTableColumn *column = columnAt(index.column());
    if (column && column->field->iseditable)
        f |= Qt::ItemIsEditable;
    return f;
}

// Qt counts rows in int, so a larger number is capped at INT_MAX. A reset makes attached views
// drop their selection and open editors; refreshValues() avoids that when the shape is unchanged.
void SQLDatasetTableModel::reloadData()
{
    beginResetModel();
    m_rows = static_cast<int>(std::min<int64_t>(m_grid->numberOfRows(), INT_MAX));
    endResetModel();
}

void SQLDatasetTableModel::refreshValues()
{
    const int rows = static_cast<int>(std::min<int64_t>(m_grid->numberOfRows(), INT_MAX));
    const int columns = columnCount();
    // A changed row count needs a full reset. An empty table does too, since it has no first and
    // last cell to name in dataChanged.
    if (rows != m_rows || rows == 0 || columns == 0) {
        reloadData();
        return;
    }
    emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
}

// rowCount is the new total, not the number added: going from 100 to 150 announces rows 100 to
// 149. The selection and scroll position survive, unlike with a reset. A total that hasn't grown
// is ignored.
void SQLDatasetTableModel::rowsAppended(int rowCount)
{
    if (rowCount <= m_rows)
        return;
    beginInsertRows(QModelIndex(), m_rows, rowCount - 1);
    m_rows = rowCount;
    endInsertRows();
}

CustomTableCell::CustomTableCell(SQLDatasetView *grid, QObject *parent)
    : QStyledItemDelegate(parent), m_grid(grid)
{
}

void CustomTableCell::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(SQLDatasetTableModel::ValueTypeRole).toInt() != 0) {
        // Marks stand in for the value, in light grey, also in a selected row.
        option->palette.setColor(QPalette::Text, Qt::lightGray);
        option->palette.setColor(QPalette::HighlightedText, Qt::lightGray);
    }
}

void CustomTableCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The text is taken out before the style draws, so the style paints just selection and focus,
    // and the text is drawn by the functions above with their own marks and alignment.
    const QString text = opt.text;
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget); // selection and focus
    CellLook look;
    look.valueType = index.data(SQLDatasetTableModel::ValueTypeRole).toInt();
    look.batchUpdate = index.data(SQLDatasetTableModel::BatchUpdateRole).toBool();
    // Marks are looked up through the view because they belong to its columns. Another kind of
    // view simply has none.
    if (auto *view = qobject_cast<CustomTableView *>(const_cast<QWidget *>(widget)))
        if (const CustomTableColumnMarks *marks = view->columnMarks(index.column()))
            marks->lookForRow(index.row(), &look);
    // A find hit in the part of a long text that the cell does not paint marks nothing.
    if (!look.highlightRange.isNone() &&
        look.highlightRange.location + look.highlightRange.length > text.size() &&
        (index.data(Qt::EditRole).toString().size() > kCellTextShownLength ||
         IsPartialText(index.data(Qt::EditRole))))
        look.highlightRange = {};
    look.selectedFocused = (opt.state & QStyle::State_Selected) && (opt.state & QStyle::State_Active) &&
                           widget && widget->hasFocus();
    const auto *model = qobject_cast<const SQLDatasetTableModel *>(index.model());
    const CustomTableColumn *column = model ? model->columnAt(index.column()) : nullptr;
    look.alignRight = column && column->field && column->field->typeIsNumeric();
    // Images read the edit role, which passes the bytes on unchanged; the display role is meant
    // for text.
    if (column && column->cell == CustomTableColumn::Cell::Image) {
        DrawCustomTableImageCell(painter, opt.rect, index.data(Qt::EditRole).toByteArray(), look, opt.font);
        return;
    }
    if (!showsPickerButton(option, index)) {
        DrawCustomTableCell(painter, opt.rect, text, look, opt.palette, opt.font);
        return;
    }
    // The text gets the cell less the button and a gap of 3, so a long value stops before the
    // button instead of running under it.
    const int b = pickerButtonWidth();
    DrawCustomTableCell(painter, opt.rect.adjusted(0, 0, -(b + 3), 0), text, look, opt.palette, opt.font);
    QStyleOptionButton button;
    button.rect = TextFieldButtonRect(opt.rect, b);
    button.text = QString(QChar(0x2026));
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

// Painting, editor placement and hit testing all ask this one function, so the button drawn is the
// button that can be clicked. It takes an editable field in a grid that isn't read-only, a picker
// that suits the column, and this row as the sole one selected in the grid's own view.
bool CustomTableCell::showsPickerButton(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const SQLDatasetTableModel *>(index.model());
    const CustomTableColumn *column = model ? model->columnAt(index.column()) : nullptr;
    return m_grid && column && column->field && column->field->iseditable && !m_grid->isReadOnlyGrid() &&
           (m_grid->foreignKeyPickerForColumn(column->identifier) || opensFilePicker(index) ||
            opensDatetimePicker(index)) &&
           option.widget == m_grid->dbgrid() && m_grid->dbgrid()->onlySelectedRow() == index.row();
}

// A server file is never typed: its cell's button opens the file picker.
bool CustomTableCell::opensFilePicker(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const SQLDatasetTableModel *>(index.model());
    const CustomTableColumn *column = model ? model->columnAt(index.column()) : nullptr;
    return m_grid && m_grid->isOracle() && column && column->field && column->field->typeIsFile();
}

// While a cell is edited its editor leaves the button's place free, so the picker can still be
// clicked.
void CustomTableCell::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    if (showsPickerButton(option, index))
        editor->setGeometry(TextFieldEditorRect(option.rect, pickerButtonWidth()));
    else
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

// Returning null refuses the edit. Image columns are turned away first, then the grid is asked, so
// no editor exists before permission is given.
QWidget *CustomTableCell::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    if (!m_grid)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const auto *model = qobject_cast<const SQLDatasetTableModel *>(index.model());
    if (const CustomTableColumn *column = model ? model->columnAt(index.column()) : nullptr)
        if (column->cell == CustomTableColumn::Cell::Image)
            return nullptr; // an image cell takes no typing
    if (!m_grid->shouldEditTableColumn(index.column(), index.row()))
        return nullptr;
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const int column = index.column();
        // The event filter receives just the widget, so the cell's row and column travel with it
        // as properties.
        line->setProperty("korvaneColumn", column);
        line->setProperty("korvaneRow", index.row());
        line->installEventFilter(const_cast<CustomTableCell *>(this));
        if (const CustomTableColumn *typed = model ? model->columnAt(index.column()) : nullptr)
            SetNumberTyping(line, typed->field && typed->field->typeIsNumeric() && m_grid->editMode() != 1);
        // textEdited fires for typing but not for text set by code, so filling the editor when it
        // opens doesn't count as a change. With the line as context object, the connection ends
        // with the editor.
        QObject::connect(line, &QLineEdit::textEdited, line, [grid = m_grid, column](const QString &text) {
            grid->controlTextDidChange(column);
            grid->NotifyEditorToChangeWithData(text);
        });
        if (GridCallbackView *owner = m_grid->callbackView())
            owner->windowWillReturnFieldEditor(line, column);
    }
    return editor;
}

// Typed keys reach the text only when the grid accepts typing into the column.
bool CustomTableCell::eventFilter(QObject *object, QEvent *event)
{
    // Asked before the grid's commands, so a key refused here can't move to another cell or save.
    if (RefusesLeavingKey(object, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *line = qobject_cast<QLineEdit *>(object);
        const bool backtab = key->key() == Qt::Key_Backtab && !(key->modifiers() & ~Qt::ShiftModifier);
        // Keys from the number pad carry a modifier of their own, which is ignored here. Backtab
        // is let through with Shift because that is how it is typed.
        if (m_grid && line && (backtab || !(key->modifiers() & ~Qt::KeypadModifier))) {
            const int k = key->key();
            const std::optional<CellEditCommand> command =
                backtab             ? std::optional(CellEditCommand::InsertBacktab)
                : k == Qt::Key_Down ? std::optional(CellEditCommand::MoveDown)
                : k == Qt::Key_Up   ? std::optional(CellEditCommand::MoveUp)
                : k == Qt::Key_Tab  ? std::optional(CellEditCommand::InsertTab)
                                    : std::nullopt;
            // The data source may take the key for itself; if it declines, the default delegate
            // handles it, so Tab still commits and moves on.
            if (command &&
                m_grid->dataSource().doCommandBySelector(*command, line->property("korvaneRow").toInt(),
                                                         line->property("korvaneColumn").toInt()))
                return true;
            if ((k == Qt::Key_Return || k == Qt::Key_Enter) && endEditThenGridKey(line, key))
                return true;
        }
        // The first printable key asks the grid whether typing may start. A yes is remembered on
        // the editor and not asked again; after a refusal the key is swallowed and the next one
        // asks anew.
        if (m_grid && line && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !line->property("korvaneTyping").toBool()) {
            const int column = line->property("korvaneColumn").toInt();
            if (!m_grid->textShouldBeginEditing(column))
                return true;
            line->setProperty("korvaneTyping", true);
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// Left to the item view, the cell's end came queued, after the grid's save had already closed the
// editor: Qt then complained of an editor not its own.
bool CustomTableCell::endEditThenGridKey(QLineEdit *line, const QKeyEvent *key) const
{
    CustomTableView *view = m_grid->dbgrid();
    // An editor that doesn't sit directly in this view's viewport isn't closed from here; its key
    // goes the ordinary way.
    if (!view || line->parentWidget() != view->viewport())
        return false;
    // The value is committed before the key is passed on, so a save started by Return already
    // includes what was typed. Sending the key first would save the old value.
    view->commitEditing();
    view->setFocus();
    QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->text());
    QCoreApplication::sendEvent(view, &forwarded);
    return true;
}

// Commits started by Qt and by commitEditing() both pass through here, so a number that can't be
// read is held back in either case.
void CustomTableCell::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (HoldsUnreadNumber(qobject_cast<QLineEdit *>(editor)))
        return; // the cell keeps its value
    QStyledItemDelegate::setModelData(editor, model, index);
}

CustomTableView::CustomTableView(SQLDatasetView *grid, QWidget *parent) : QTableView(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("dbgrid"));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    Preferences::applyGridFont(this);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsMovable(true);
    m_triggerEditingBySingleClick =
        !PreferenceFlag(GetPreferencesDictionary(), "fTriggerEditingByDoubleClick");
    // In single-click mode the double-click trigger is left out, because mouseReleaseEvent() opens
    // the editor itself. F2-style keys and typing start an edit in both modes.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                    (m_triggerEditingBySingleClick ? QAbstractItemView::NoEditTriggers
                                                   : QAbstractItemView::DoubleClicked));
}

// Applies the same choice of triggers as the constructor. Setting the mode it already has does
// nothing, so the row header isn't touched.
void CustomTableView::setTriggerEditingBySingleClick(bool on)
{
    if (on == m_triggerEditingBySingleClick)
        return;
    m_triggerEditingBySingleClick = on;
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                    (on ? QAbstractItemView::NoEditTriggers : QAbstractItemView::DoubleClicked));
    // Single-click editing shows the row header, double-click editing hides it.
    if (m_rowHeader && on == m_rowHeader->isHiden())
        m_rowHeader->toggleRowSelectionAux();
}

QList<int> CustomTableView::selectedTableColumns() const
{
    QList<int> columns;
    if (!selectionModel())
        return columns;
    // Whole rows whose cells also fill whole columns (a single row) are a row selection.
    const QModelIndexList rows = selectionModel()->selectedRows();
    // In a table of one row and four columns, selecting the row gives 1 * 4 = 4 selected cells, so
    // it counts as a row although each column is full as well. Select All passes the same test and
    // also counts as rows.
    if (!rows.isEmpty() && rows.size() * model()->columnCount() == selectionModel()->selectedIndexes().size())
        return columns;
    for (const QModelIndex &c : selectionModel()->selectedColumns())
        columns.append(c.column());
    // The result holds logical numbers, sorted by where the columns stand on screen.
    std::sort(columns.begin(), columns.end(), [this](int a, int b) {
        return horizontalHeader()->visualIndex(a) < horizontalHeader()->visualIndex(b);
    });
    return columns;
}

// With no whole column selected, the column being edited stands in, so a column command still has
// a target.
QList<int> CustomTableView::getSelectedTableColumns() const
{
    QList<int> columns = selectedTableColumns();
    if (columns.isEmpty() && editedColumn() >= 0)
        columns.append(editedColumn());
    return columns;
}

// Gives each row once, in ascending order. A row counts as soon as one of its cells is selected
// outside the wholly selected columns.
QList<int> CustomTableView::selectedRowIndexes() const
{
    // Cells of wholly selected columns select the column, not their rows.
    QList<int> rows;
    const QList<int> columns = selectedTableColumns();
    if (selectionModel())
        for (const QModelIndex &i : selectionModel()->selectedIndexes())
            if (!columns.contains(i.column()) && !rows.contains(i.row()))
                rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CustomTableView::onlySelectedRow() const
{
    // From the selection's ranges, not its cells: every painted cell asks, also under Select All.
    int row = -1;
    // Several ranges are accepted as long as they lie on the same row, as when separate cells of
    // one row are picked. A taller range or a second row gives -1, as does no selection.
    for (const QItemSelectionRange &range :
         selectionModel() ? selectionModel()->selection() : QItemSelection()) {
        if (range.top() != range.bottom() || (row >= 0 && range.top() != row))
            return -1;
        row = range.top();
    }
    return row;
}

// Closes the open editor and discards its text. Without an open editor it does nothing, so callers
// needn't check first.
void CustomTableView::abortEditing()
{
    if (state() == EditingState)
        if (QWidget *editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void CustomTableView::commitEditing()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        // Data is written first and the editor closed after; closing it first would lose the text.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Qt calls this as well as the methods above, so the state of an edit is cleared here however it
// ends. The closed cell is noted before the base call, since a hint such as EditNextItem moves the
// current index.
void CustomTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    m_lastClosedEditor = currentIndex();
    m_preEditedRow = -1;
    m_preEditedCol = -1;
    setEditingRow(-1);
    QTableView::closeEditor(editor, hint);
    // Runs after the base call, which may already have opened the next cell's editor; the header
    // then follows the edit as it stands now.
    HighlightHeaderCell();
}

// Tells the row header which row is being edited, with -1 for none, and repaints it when the row
// changes.
void CustomTableView::setEditingRow(int row)
{
    if (row == m_editingRow)
        return;
    m_editingRow = row;
    if (m_rowHeader && m_rowHeader->rowHeader())
        m_rowHeader->rowHeader()->viewport()->update();
}

bool CustomTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool started = QTableView::edit(index, trigger, event);
    // The row is marked at the first typed character, not when the editor opens. m_preEditedRow is
    // read at that moment rather than captured, because mouseReleaseEvent() sets it after this
    // method has returned.
    if (started)
        if (auto *line = qobject_cast<QLineEdit *>(indexWidget(index)))
            connect(line, &QLineEdit::textEdited, this, [this] { setEditingRow(m_preEditedRow); });
    if (started && state() == EditingState)
        setHighlightedTableColumn(index.column());
    return started;
}

// Only the header is repainted, since its sections draw this mark; -1 removes it.
void CustomTableView::setHighlightedTableColumn(int column)
{
    if (column == m_highlightedColumn)
        return;
    m_highlightedColumn = column;
    horizontalHeader()->viewport()->update();
}

void CustomTableView::HighlightHeaderCell()
{
    setHighlightedTableColumn(editedColumn());
}

void CustomTableView::UnhighlightHeaderCell()
{
    setHighlightedTableColumn(-1);
}

// The row menu gets the current row if it is selected, else the last selected one, else -1: with
// rows 2 and 5 selected, current row 2 gives 2 and current row 7 gives 5. When there is no row
// menu, the table menu is asked with the clicked cell.
QMenu *CustomTableView::menuForEvent(const QModelIndex &clicked)
{
    const QList<int> rows = selectedRowIndexes();
    const int selected = currentIndex().isValid() && rows.contains(currentIndex().row())
                             ? currentIndex().row()
                             : (rows.isEmpty() ? -1 : rows.last());
    if (m_menuForRow)
        if (QMenu *menu = m_menuForRow(this, selected))
            return menu;
    return m_tableMenu ? m_tableMenu(clicked) : nullptr;
}

// The row header is a separate widget, so it must get the same height or its rows drift away from
// the table's.
void CustomTableView::setRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    if (m_rowHeader)
        m_rowHeader->setRowHeight(height);
}

void CustomTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.row() == previous.row() || !model())
        return;
    // A cell's look can depend on its row, as the picker button does, so the old and the new row
    // are repainted over the full width and not just the two cells.
    for (const QModelIndex &at : {previous, current})
        if (at.isValid())
            viewport()->update(
                QRect(0, rowViewportPosition(at.row()), viewport()->width(), rowHeight(at.row())));
}

void CustomTableView::contextMenuEvent(QContextMenuEvent *event)
{
    // Delivered from the viewport: the position is in its coordinates.
    QMenu *menu = menuForEvent(indexAt(event->pos()));
    if (!menu) {
        QTableView::contextMenuEvent(event);
        return;
    }
    // The menu deletes itself on closing, so the functions that supply menus must hand out a new
    // one for each call.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Marks belong to the grid's columns, or to a list of this view's own when it has no grid. That
// list grows on demand, which can move its entries, so the pointer is for immediate use. Null
// means that the column doesn't exist.
CustomTableColumnMarks *CustomTableView::columnMarks(int column)
{
    if (column < 0 || !model() || column >= model()->columnCount())
        return nullptr;
    if (m_grid)
        return m_grid->tableColumnAt(column);
    while (m_ownMarks.size() < model()->columnCount())
        m_ownMarks.append(CustomTableColumnMarks());
    return &m_ownMarks[column];
}

// Throws std::invalid_argument with the given reason, so callers of the two highlight methods must
// pass a cell that the model has now.
void CustomTableView::checkHighlightIndexes(int column, int row, const char *reason) const
{
    if (!model() || row < 0 || row >= model()->rowCount() || column < 0 || column >= model()->columnCount())
        throw std::invalid_argument(reason);
}

void CustomTableView::redisplayCell(int column, int row)
{
    if (model())
        viewport()->update(visualRect(model()->index(row, column)));
}

// At most one range is tracked: the previous one is removed first, and stays removed even if the
// new position is then rejected with an exception.
void CustomTableView::highlightRange(const CellRange &range, int column, int row)
{
    if (m_lastHighlightedRow != -1 || m_lastHighlightedColumn != -1)
        unhighlightLastRange();
    checkHighlightIndexes(column, row, "Row/column out of index in highlight range");
    const QModelIndex cell = model()->index(row, column);
    scrollTo(cell);
    CustomTableColumnMarks *marks = columnMarks(column);
    if (!marks)
        return;
    marks->highlightRangeAtRow(range, row);
    m_lastHighlightedRow = row;
    m_lastHighlightedColumn = column;
    m_lastHighlightRange = range;
    redisplayCell(column, row);
    // An open editor covers the painted cell and its mark, so the same range is selected inside
    // the editor instead.
    if (state() == EditingState && currentIndex() == cell)
        if (auto *line = qobject_cast<QLineEdit *>(indexWidget(cell)))
            line->setSelection(static_cast<int>(range.location), static_cast<int>(range.length));
}

void CustomTableView::unhighlightLastRange()
{
    if (m_lastHighlightedRow == -1 || m_lastHighlightedColumn == -1)
        return;
    // The column may have disappeared since it was marked; there is then nothing to clear, but the
    // record below is reset all the same.
    if (CustomTableColumnMarks *marks = columnMarks(m_lastHighlightedColumn)) {
        marks->unhighlightRange();
        redisplayCell(m_lastHighlightedColumn, m_lastHighlightedRow);
    }
    m_lastHighlightedRow = -1;
    m_lastHighlightedColumn = -1;
    m_lastHighlightRange = {};
}

// The view keeps no record of this mark, unlike that of highlightRange(), so
// unhighlightLastRange() leaves it alone and unhighlightAllCells() is what clears it.
void CustomTableView::highlightCellAtColumn(int column, int row)
{
    checkHighlightIndexes(column, row, "Row/column out of index in highlight cell");
    if (CustomTableColumnMarks *marks = columnMarks(column)) {
        marks->highlightCellAtRow(row);
        redisplayCell(column, row);
    }
}

// No list of marked cells is kept here, so each column is cleared and the whole viewport
// repainted.
void CustomTableView::unhighlightAllCells()
{
    for (int c = 0; model() && c < model()->columnCount(); ++c)
        if (CustomTableColumnMarks *marks = columnMarks(c))
            marks->unhighlightAllCells();
    viewport()->update();
}

// A change of row is announced to the grid first, with -1 for the column because no particular
// cell was clicked. If the data source refuses, NoUpdate keeps the selection; moves within the
// current row aren't asked about.
QItemSelectionModel::SelectionFlags CustomTableView::selectionCommand(const QModelIndex &index,
                                                                      const QEvent *event) const
{
    if (m_grid && selectionModel() && index.isValid() && index.row() != currentIndex().row()) {
        m_grid->noteClickedCell(index.row(), -1);
        if (!m_grid->dataSource().selectionShouldChange())
            return QItemSelectionModel::NoUpdate;
    }
    return QTableView::selectionCommand(index, event);
}

bool CustomTableCell::opensDatetimePicker(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const SQLDatasetTableModel *>(index.model());
    const CustomTableColumn *column = model ? model->columnAt(index.column()) : nullptr;
    return m_grid && column && column->field && TakesDatetimePicker(*column->field);
}

// The cell under the point when the point is on its picker button.
QModelIndex CustomTableView::pickerButtonAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    auto *cells = qobject_cast<CustomTableCell *>(itemDelegate());
    if (!index.isValid() || !cells)
        return {};
    // showsPickerButton() needs the view, and the hit test needs the cell's rectangle, so the
    // option carries just these two.
    QStyleOptionViewItem option;
    option.widget = this;
    option.rect = visualRect(index);
    return cells->showsPickerButton(option, index) &&
                   TextFieldButtonHit(option.rect, cells->pickerButtonWidth(), point)
               ? index
               : QModelIndex();
}

void CustomTableView::mousePressEvent(QMouseEvent *event)
{
    UnhighlightHeaderCell();
    // The picker button takes its click before the cell does, also while the cell's editor is open.
    m_pressedPickerButton = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton)
        if (const QModelIndex button = pickerButtonAt(event->position().toPoint()); button.isValid()) {
            // A persistent index follows its cell when rows are inserted and turns invalid on a
            // model reset, so the release can't act on a different row.
            m_pressedPickerButton = button;
            event->accept();
            return;
        }
    const QModelIndex index = indexAt(event->position().toPoint());
    // Cleared before the grid is asked, so a refused press leaves no cell for the release to open.
    m_pressedRow = -1;
    m_pressedColumn = -1;
    if (m_grid && selectionModel() && index.isValid() && index.row() != currentIndex().row()) {
        m_grid->noteClickedCell(index.row(), index.column());
        // A refused press never reaches the base class, which would otherwise move the current
        // cell and the selection.
        if (!m_grid->dataSource().selectionShouldChange()) {
            event->accept();
            return;
        }
    }
    if (event->button() == Qt::LeftButton) {
        m_pressedRow = index.row();
        m_pressedColumn = index.column();
    }
    QTableView::mousePressEvent(event);
}

// Qt delivers the second press of a double click here instead of to mousePressEvent(). The pressed
// cell therefore stays cleared after the first release, and the second release opens no editor.
void CustomTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_triggerEditingBySingleClick) {
        // The single click already decided editing; the double click is still the view's double
        // action (a picker chooses its row by it).
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && event->button() == Qt::LeftButton)
            emit doubleClicked(index);
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void CustomTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressedPickerButton.isValid()) {
        const QModelIndex pressed = m_pressedPickerButton;
        // Forgotten before a picker opens, so a later release can't open it a second time.
        m_pressedPickerButton = QPersistentModelIndex();
        event->accept();
        const auto *cells = qobject_cast<CustomTableCell *>(itemDelegate());
        // The button must be released where it was pressed; dragging off it cancels the click.
        if (m_grid && cells && pickerButtonAt(event->position().toPoint()) == pressed) {
            // File comes first, then date and time; a foreign value is what remains, since the
            // button was shown for one of the three.
            if (cells->opensFilePicker(pressed))
                m_grid->pickers().setFile(pressed.column(), pressed.row());
            else if (cells->opensDatetimePicker(pressed))
                m_grid->pickers().setDatetime(pressed.column(), pressed.row());
            else
                m_grid->pickers().chooseForeignValue(pressed.column(), pressed.row());
        }
        return;
    }
    QTableView::mouseReleaseEvent(event);
    const int row = m_pressedRow, column = m_pressedColumn;
    m_pressedRow = -1;
    m_pressedColumn = -1;
    // A view that takes no edits (a picker's listing) opens no editor: its double click must reach it.
    if (!m_triggerEditingBySingleClick || editTriggers() == QAbstractItemView::NoEditTriggers ||
        event->button() != Qt::LeftButton || row < 0 || column < 0 || !model())
        return;
    // Press and release must fall on the same cell, so dragging out a selection doesn't open an
    // editor. The range is checked again because the model may have changed in between.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.row() != row || index.column() != column || row >= model()->rowCount() ||
        column >= model()->columnCount())
        return;
    // The rows of the selected cells themselves: in a table of one row a selected cell also fills its
    // column, which selectedRowIndexes() counts as a column selection and no row.
    if (!selectionModel())
        return;
    // Cells selected in several rows mean that the user is selecting, not editing.
    for (const QModelIndex &selected : selectionModel()->selectedIndexes())
        if (selected.row() != row)
            return;
    // A Ctrl+click that has just deselected the cell must not open it.
    if (!selectionModel()->isSelected(index))
        return;
    if (m_grid ? !m_grid->shouldEditTableColumn(column, row) : !(index.flags() & Qt::ItemIsEditable))
        return;
    editCell(index, false);
    // Noted after editCell(), because closing an earlier editor on the way resets both fields to
    // -1, and because the grid may have refused the edit.
    if (state() == EditingState) {
        m_preEditedRow = row;
        m_preEditedCol = column;
    }
}

void CustomTableView::editCell(const QModelIndex &index, bool selectText)
{
    setCurrentIndex(index);
    // AllEditTriggers opens the editor whatever triggers are set, which single-click mode relies
    // on. The cell must still be editable, and the delegate can still refuse.
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    // Qt selects the whole text when an editor opens. A click removes that selection, so the next
    // key adds to the value instead of replacing it, while Shift+Return keeps it. A refused edit
    // has no widget here.
    if (auto *line = qobject_cast<QLineEdit *>(indexWidget(index))) {
        if (selectText)
            line->selectAll();
        else
            line->deselect();
    }
}

// The keyboard's counterpart to the check in mousePressEvent(). Returning the current index makes
// the key move nothing when the grid won't leave its row.
QModelIndex CustomTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (m_grid && next.isValid() && next.row() != currentIndex().row()) {
        m_grid->noteClickedCell(next.row(), -1);
        if (!m_grid->dataSource().selectionShouldChange())
            return currentIndex();
    }
    return next;
}
