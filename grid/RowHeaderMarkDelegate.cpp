/*
 * Draws a cell in two passes: the style paints the background and selection with the text removed,
 * then the mark is painted over it. The mark may first be swapped for a glyph the font has, and
 * its font shrinks until the ink fits the cell.
 */
#include "grid/RowHeaderMarkDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {

// The space kept free between a mark's ink and the cell's edges.
constexpr int kMarkMargin = 2;
// Marks are not shrunk below this pixel size.
constexpr int kLeastMarkPixels = 4;

struct MarkStandIns
{
    char32_t mark;
    char32_t standIns[2];
};
// The edit mark: a pencil, else an asterisk every font has.
constexpr MarkStandIns kMarkStandIns[] = {{0xA024, {0x270E, U'*'}}};

QString TextOfCodePoint(char32_t ucs4)
{
    return QString::fromUcs4(&ucs4, 1);
}

} // namespace

QString RowHeaderDrawnMark(const QString &mark, const QFont &font)
{
    // Counted in code points, so a surrogate pair is one mark.
    const QList<uint> codes = mark.toUcs4();
    if (codes.size() != 1)
        return mark;
    const QFontMetrics metrics(font);
    if (metrics.inFontUcs4(codes.first()))
        return mark;
    for (const MarkStandIns &entry : kMarkStandIns) {
        if (entry.mark != codes.first())
            continue;
        for (char32_t standIn : entry.standIns)
            if (metrics.inFontUcs4(standIn))
                return TextOfCodePoint(standIn);
    }
    return mark;
}

void RowHeaderMarkDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString mark = RowHeaderDrawnMark(cell.text, cell.font);
    cell.text.clear();
    const QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    if (mark.isEmpty())
        return;

    const QRect room = cell.rect.adjusted(kMarkMargin, kMarkMargin, -kMarkMargin, -kMarkMargin);
    QFont font = cell.font;
    // A font set in points has a pixel size of -1, so its height is the starting size.
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    font.setPixelSize(pixels);
    QRect ink = QFontMetrics(font).tightBoundingRect(mark);
    // Measures the ink, not the line height, one pixel smaller each time. It stops at the least
    // size even if the mark still does not fit; the clip below then cuts it at the cell's edge.
    while (pixels > kLeastMarkPixels && (ink.width() > room.width() || ink.height() > room.height())) {
        font.setPixelSize(--pixels);
        ink = QFontMetrics(font).tightBoundingRect(mark);
    }
    // The baseline origin that puts the ink's centre on the cell's centre.
    const QPointF origin(room.left() + (room.width() - ink.width()) / 2.0 - ink.left(),
                         room.top() + (room.height() - ink.height()) / 2.0 - ink.top());
    painter->save();
    painter->setClipRect(cell.rect);
    painter->setFont(font);
    const bool selected = cell.state & QStyle::State_Selected;
    painter->setPen(
        cell.palette.color(cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                           selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(origin, mark);
    painter->restore();
}
