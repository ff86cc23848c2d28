/*
 * Lays out, hit-tests and paints a row of cells addressed by id. colorCellIDAtIndex() turns the
 * three flags into the order shown and rectForColorCellID() turns an id into a place; painting and
 * cellAt() both use this pair, so what is drawn is what is hit. Mouse moves change only the
 * tracked cell, while a release goes through clickAt() to at most one callback. The owner stores
 * the new colour in selectedColor itself, and as the fields are plain members, it must also ask
 * for a repaint.
 */
#include "ui/controls/MyColorPickerView.h"

#include "platform/Localized.h"

#include <QColor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qint64 ClearCell = 1, DefaultCell = 2, FirstColour = 3, LastColour = 9, OtherCell = 10;

} // namespace

PickerColor PickerColor::fromQColor(const QColor &color)
{
    if (!color.isValid())
        return clear();
    // The stored colours are 8-bit ("#AARRGGBB"), so these divisions give the palette's values.
    const QColor rgb = color.toRgb();
    // Division rounds the exact quotient, so 102 / 255.0 is the very double written 0.4 and 204 /
    // 255.0 is 0.8. This is what lets NSEqualColors() do without a tolerance.
    return {rgb.red() / 255.0, rgb.green() / 255.0, rgb.blue() / 255.0, rgb.alpha() / 255.0};
}

QColor PickerColor::toQColor() const
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

bool NSEqualColors(const PickerColor &a, const PickerColor &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

MyColorPickerView::MyColorPickerView(QWidget *parent) : QWidget(parent)
{
    title = Localized(QStringLiteral("color"));
    // The size fits the fullest row: with all ten cells, Other starts at 20 + 9 * 17 + 3 * 7 = 194
    // and ends at 210. The height leaves 50 - 34 = 16 for the body, which makes the cells square.
    setFixedSize(210, 50);
    // Without tracking, moves arrive only while a button is held and the footer would not follow
    // the pointer.
    setMouseTracking(true);
}

void MyColorPickerView::titleRect(QRectF *title, QRectF *body, QRectF *footer) const
{
    // Top to bottom: title (20), body, footer (14).
    const QRectF bounds(rect());
    if (title)
        *title = QRectF(bounds.x(), bounds.y(), bounds.width(), 20);
    if (footer)
        *footer = QRectF(bounds.x(), bounds.bottom() - 14, bounds.width(), 14);
    if (body)
        *body = QRectF(bounds.x(), bounds.y() + 20, bounds.width(), bounds.height() - 34);
}

int MyColorPickerView::numberOfColorCells() const
{
    return 7 + int(hasClear) + int(hasDefault) + int(hasOther);
}

// Hidden cells take no index: with Clear but no Default, index 0 is id 1 and index 1 is id 3. An
// index out of range gives 0, which is no cell's id.
qint64 MyColorPickerView::colorCellIDAtIndex(int index) const
{
    QList<qint64> order;
    if (hasClear)
        order << ClearCell;
    if (hasDefault)
        order << DefaultCell;
    for (qint64 id = FirstColour; id <= LastColour; ++id)
        order << id;
    if (hasOther)
        order << OtherCell;
    return index >= 0 && index < order.size() ? order.at(index) : 0;
}

qint64 MyColorPickerView::indexOfColorCellID(qint64 id) const
{
    for (int i = 0; i < numberOfColorCells(); ++i) {
        if (colorCellIDAtIndex(i) == id)
            return i;
    }
    return NoCell;
}

// The fixed colours are tried first, then Clear; whatever matches none of them exactly belongs to
// Other if it is shown. Default is never the answer, so opaque white gives Other or NoCell.
qint64 MyColorPickerView::selectedColorCellID() const
{
    for (qint64 id = FirstColour; id <= LastColour; ++id) {
        if (NSEqualColors(colorForColorCellID(id), selectedColor))
            return id;
    }
    if (hasClear && NSEqualColors(selectedColor, PickerColor::clear()))
        return ClearCell;
    return hasOther ? OtherCell : NoCell;
}

// Cells are 16 wide in steps of 17, with 7 more after Clear, after Default and before Other. With
// only Clear shown, id 3 has index 1 and stands at 20 + 17 + 7 = 44. The comparisons rely on ids
// rising in display order. An id that is not shown is placed as index 0, so a rectangle does not
// prove that the cell exists.
QRectF MyColorPickerView::rectForColorCellID(qint64 id) const
{
    QRectF body;
    titleRect(nullptr, &body, nullptr);
    const qint64 index = indexOfColorCellID(id);
    double x = body.x() + 20 + 17.0 * double(index == NoCell ? 0 : index);
    if (hasClear && id > ClearCell)
        x += 7;
    if (hasDefault && id > DefaultCell)
        x += 7;
    if (hasOther && id == OtherCell)
        x += 7;
    return QRectF(x, body.y(), 16, body.height());
}

PickerColor MyColorPickerView::colorForColorCellID(qint64 id) const
{
    switch (id) {
    case DefaultCell:
        return {1, 1, 1, 1};
    case 3:
        return {1.0, 0.4, 0.4, 1};
    case 4:
        return {1.0, 128 / 255.0, 0.0, 1};
    case 5:
        return {1.0, 1.0, 0.4, 1};
    case 6:
        return {128 / 255.0, 1.0, 0.0, 1};
    case 7:
        return {0.0, 128 / 255.0, 1.0, 1};
    case 8:
        return {0.8, 0.4, 1.0, 1};
    case 9:
        return {0.8, 0.8, 0.8, 1};
    case OtherCell:
        // The Other cell shows the current colour, whatever it is.
        return selectedColor;
    default:
        return PickerColor::clear();
    }
}

QString MyColorPickerView::nameForColorCellID(qint64 id)
{
    static const char *const names[] = {"clear", "default", "red",    "orange", "yellow",
                                        "green", "blue",    "purple", "gray",   "other"};
    // The table is in id order, starting at 1; the check also keeps NoCell from being used as an
    // index.
    if (id < 1 || id > 10)
        return QString();
    return Localized(QString::fromLatin1(names[id - 1]));
}

QString MyColorPickerView::footerText() const
{
    if (m_trackedColorCellID == NoCell)
        return QString();
    return QStringLiteral("\u201c%1\u201d").arg(nameForColorCellID(m_trackedColorCellID));
}

// Only shown cells are tried. The point-wide gaps between them, the title and the footer give
// NoCell.
qint64 MyColorPickerView::cellAt(const QPointF &point) const
{
    for (int i = 0; i < numberOfColorCells(); ++i) {
        const qint64 id = colorCellIDAtIndex(i);
        if (rectForColorCellID(id).contains(point))
            return id;
    }
    return NoCell;
}

// A cell whose callback is empty fails every branch and reports nothing. NoCell is the largest
// qint64, so the upper bound on the colours is what keeps it out of didSelectColor. The callback
// runs before the menu closes, and only the nearest enclosing menu is closed.
void MyColorPickerView::clickAt(const QPointF &point)
{
    const qint64 id = cellAt(point);
    if (id == DefaultCell && didSelectDefaultColor)
        didSelectDefaultColor(this);
    else if (id == ClearCell && didSelectClearColor)
        didSelectClearColor(this);
    else if (id == OtherCell && didSelectOtherColor)
        didSelectOtherColor(this);
    else if (id >= FirstColour && id <= LastColour && didSelectColor)
        didSelectColor(this, colorForColorCellID(id));
    // Every click closes the menu, also one between the cells.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            menu->close();
            break;
        }
    }
}

void MyColorPickerView::mouseMoveEvent(QMouseEvent *event)
{
    const qint64 id = cellAt(event->position());
    // Repaints only when the pointer enters another cell or a gap, not on every move.
    if (id != m_trackedColorCellID) {
        m_trackedColorCellID = id;
        update();
    }
}

void MyColorPickerView::leaveEvent(QEvent *)
{
    // No move event follows once the pointer is outside, so the last cell would otherwise stay lit
    // and named.
    m_trackedColorCellID = NoCell;
    update();
}

void MyColorPickerView::mouseReleaseEvent(QMouseEvent *event)
{
    clickAt(event->position());
}

void MyColorPickerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF titleArea, footerArea;
    titleRect(&titleArea, nullptr, &footerArea);
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    painter.setFont(titleFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(titleArea.adjusted(20, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     title + QLatin1Char(':'));

    const qint64 selected = selectedColorCellID();
    const QColor disabledText = palette().color(QPalette::Disabled, QPalette::WindowText);
    for (int i = 0; i < numberOfColorCells(); ++i) {
        const qint64 id = colorCellIDAtIndex(i);
        const QRectF cell = rectForColorCellID(id);
        QPainterPath path;
        path.addRoundedRect(cell, 1, 1);
        if (id == m_trackedColorCellID)
            painter.fillPath(path, QColor(200, 200, 200, 178));
        // The tracked cell gets fill and outline, the selected one the outline alone.
        if (id == m_trackedColorCellID || id == selected) {
            painter.setPen(QPen(QColor(128, 128, 128, 178), 1));
            painter.drawPath(path);
        }
        // In a 16-point cell the swatch is 8 x 8. Raised by half a point, it spans 3.5 to 11.5 and
        // its shadow 4.5 to 12.5, so the two together are centred on 8.
        const QRectF swatch = cell.adjusted(4, 4, -4, -4).translated(0, -0.5);
        if (id == ClearCell) {
            painter.setPen(QPen(disabledText, 2));
            const QRectF cross = cell.adjusted(4, 4, -4, -4);
            painter.drawLine(cross.topLeft(), cross.bottomRight());
            painter.drawLine(cross.topRight(), cross.bottomLeft());
            continue;
        }
        const PickerColor colour = colorForColorCellID(id);
        // The clear colour has alpha 0 and would leave only the shadow visible, so Other then
        // shows a white swatch with a red diagonal.
        const bool clearOther = id == OtherCell && NSEqualColors(colour, PickerColor::clear());
        QPainterPath swatchPath;
        swatchPath.addRoundedRect(swatch, 1, 1);
        // The shadow under the swatch.
        painter.fillPath(swatchPath.translated(0, 1), QColor(0, 0, 0, 60));
        painter.fillPath(swatchPath, clearOther ? QColor(Qt::white) : colour.toQColor());
        if (clearOther) {
            painter.setPen(QPen(Qt::red, 1));
            const QRectF line = swatch.adjusted(1, 1, -1, -1);
            painter.drawLine(line.bottomLeft(), line.topRight());
        }
    }
    QFont footerFont = font();
    footerFont.setPixelSize(11);
    footerFont.setBold(true);
    painter.setFont(footerFont);
    painter.setPen(disabledText);
    painter.drawText(footerArea.adjusted(20, 0, -20, 0), Qt::AlignCenter, footerText());
}
