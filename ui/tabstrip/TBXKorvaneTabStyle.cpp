#include "ui/tabstrip/TBXKorvaneTabStyle.h"

#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabstrip/TBXProgressIndicator.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabCell.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

QColor tabStripWhite(int level, double alpha)
{
    QColor colour(level, level, level);
    colour.setAlphaF(alpha);
    return colour;
}

bool tabStripWindowIsActive(const QWidget *widget)
{
    return widget && widget->window() && widget->window()->isActiveWindow();
}

namespace {
// The close images of the strip, drawn once: a cross, with a round backing under the pointer and a
// darker one while pressed.
QPixmap closeImage(int backing)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (backing > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tabStripWhite(backing, 0.9));
        painter.drawEllipse(QRectF(1, 1, 14, 14));
    }
    painter.setPen(QPen(tabStripWhite(90), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    return image;
}

QColor labelColorOf(const TBXTabCell &cell)
{
    return cell.representedObject() ? cell.representedObject()->labelColor() : QColor();
}

QString counterText(qint64 count)
{
    return QLocale().toString(count);
}
} // namespace

TBXKorvaneTabStyle::TBXKorvaneTabStyle()
    : m_metalCloseButton(closeImage(0)), m_metalCloseButtonDown(closeImage(160)),
      m_metalCloseButtonOver(closeImage(200))
{
}

QFont TBXKorvaneTabStyle::titleFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

QFont TBXKorvaneTabStyle::counterFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

QRectF TBXKorvaneTabStyle::closeButtonRectForTabCell(const TBXTabCell &cell) const
{
    if (!cell.hasCloseButton)
        return QRectF();
    const QRectF &f = cell.frame;
    const QSizeF size = m_metalCloseButton.deviceIndependentSize();
    return QRectF(f.x() + f.width() - size.width() - 8, f.y() + 4, size.width(), size.height());
}

QRectF TBXKorvaneTabStyle::iconRectForTabCell(const TBXTabCell &cell) const
{
    return cell.hasIcon ? QRectF(cell.frame.x() + 8, cell.frame.y() + 3, 16, 16) : QRectF();
}

QRectF TBXKorvaneTabStyle::indicatorRectForTabCell(const TBXTabCell &cell) const
{
    return cell.isIndicatorHidden() ? QRectF() : QRectF(cell.frame.x() + 8, cell.frame.y() + 3, 16, 16);
}

QRectF TBXKorvaneTabStyle::labelColorRectForTabCell(const TBXTabCell &cell) const
{
    if (!labelColorOf(cell).isValid())
        return QRectF();
    const QRectF &f = cell.frame;
    return QRectF(f.x() + 6, f.y() + (f.height() - 8) / 2, 8, 8);
}

QRectF TBXKorvaneTabStyle::objectCounterRectForTabCell(const TBXTabCell &cell) const
{
    if (cell.count == 0)
        return QRectF();
    const double textWidth = QFontMetricsF(counterFont()).horizontalAdvance(counterText(cell.count));
    const double width = std::max(20.0, textWidth + 8);
    double x = cell.frame.x() + cell.frame.width() - 6 - width;
    if (!cell.isIndicatorHidden())
        x -= 20;
    return QRectF(x, cell.frame.y() + 4, width, 14);
}

namespace {
double cellWidth(const TBXKorvaneTabStyle &style, const TBXTabCell &cell, double titleWidth)
{
    double width = 6;
    if (cell.hasCloseButton && !cell.closeButtonSuppressed)
        width += style.metalCloseButton().deviceIndependentSize().width() + 4;
    if (cell.hasIcon)
        width += 20;
    width += titleWidth;
    if (cell.count > 0)
        width += style.objectCounterRectForTabCell(cell).width() + 4;
    if (!cell.isIndicatorHidden())
        width += 20;
    return std::ceil(width + 6);
}
} // namespace

double TBXKorvaneTabStyle::minimumWidthOfTabCell(const TBXTabCell &cell) const
{
    return cellWidth(*this, cell, 30);
}

double TBXKorvaneTabStyle::desiredWidthOfTabCell(const TBXTabCell &cell) const
{
    // Measured against the title's own rectangle, so that at this width the title is drawn whole:
    // what surrounds the title does not change with the cell's width.
    const double around = cell.frame.width() - titleRectForTabCell(cell).width();
    return std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(shownTitle(cell)) + around);
}

QString TBXKorvaneTabStyle::shownTitle(const TBXTabCell &cell)
{
    QString title = cell.title();
    if (cell.isEdited)
        title.prepend(QStringLiteral("* "));
    return title;
}

QString TBXKorvaneTabStyle::attributedObjectCountValueForTabCell(const TBXTabCell &cell) const
{
    return counterText(cell.count);
}

QString TBXKorvaneTabStyle::attributedStringValueForTabCell(const TBXTabCell &cell) const
{
    return cell.title();
}

QColor TBXKorvaneTabStyle::titleColor(const TBXTabCell &cell) const
{
    QColor colour(Qt::black);
    colour.setAlphaF(cell.state || cell.pressed ? 0.85 : 0.7);
    return colour;
}

QRectF TBXKorvaneTabStyle::titleRectForTabCell(const TBXTabCell &cell) const
{
    const QRectF &f = cell.frame;
    double x = f.x();
    double free = f.width();
    if (cell.hasCloseButton && !cell.closeButtonSuppressed)
        free -= m_metalCloseButton.deviceIndependentSize().width() + 6;
    x += 6;
    x += labelColorRectForTabCell(cell).width() + 4;
    if (!cell.isIndicatorHidden())
        x += 16;
    else if (cell.hasIcon)
        x += iconRectForTabCell(cell).width();
    x += 4;
    const double left = std::trunc(x + 4);
    double width = std::trunc(free - (left - f.x()) - 4);
    if (cell.count > 0)
        width -= objectCounterRectForTabCell(cell).width() + 4;
    const double textHeight = QFontMetricsF(titleFont()).height();
    return QRectF(left, std::trunc((f.height() - textHeight) / 2), width, std::trunc(textHeight));
}

void TBXKorvaneTabStyle::drawTabCell(QPainter &painter, const TBXTabCell &cell, const QWidget *view) const
{
    const QRectF &f = cell.frame;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (cell.state) {
        if (view)
            painter.fillRect(QRectF(std::trunc(f.x()), std::trunc(f.y()) + 1, std::trunc(f.width()),
                                    std::trunc(f.height()) - 1),
                             tabStripWhite(selectedTabBackground(tabStripWindowIsActive(view))));
        else
            painter.fillRect(f, tabStripWhite(246));
    } else if (view) {
        if (cell.highlighted)
            painter.fillRect(f, QColor(0, 0, 0, 13));
    } else {
        painter.fillRect(f, tabStripWhite(235));
    }
    painter.setPen(tabStripWhite(kHairline));
    painter.drawLine(QPointF(f.x() + f.width() - 1, f.y()),
                     QPointF(f.x() + f.width() - 1, f.y() + f.height()));
    const QColor label = labelColorOf(cell);
    if (label.isValid()) {
        const QRectF swatch = labelColorRectForTabCell(cell);
        QColor fill = label;
        fill.setAlphaF(cell.state ? 0.8 : 0.6);
        painter.fillRect(swatch, fill);
        painter.setPen(tabStripWhite(kHairline));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(swatch.x() - 0.5, swatch.y() - 0.5, 9, 9));
    }
    painter.restore();
    drawInteriorWithTabCell(painter, cell, view);
}

void TBXKorvaneTabStyle::drawInteriorWithTabCell(QPainter &painter, const TBXTabCell &cell,
                                                 const QWidget *view) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (cell.hasCloseButton && !cell.closeButtonSuppressed) {
        const QPixmap &image = cell.closeButtonPressed ? m_metalCloseButtonDown
                               : cell.closeButtonOver  ? m_metalCloseButtonOver
                                                       : m_metalCloseButton;
        painter.drawPixmap(closeButtonRectForTabCell(cell).topLeft(), image);
    }
    const double swatchWidth = labelColorRectForTabCell(cell).width();
    if (!cell.isIndicatorHidden()) {
        if (cell.indicator())
            cell.indicator()->setGeometry(indicatorRectForTabCell(cell).translated(swatchWidth, 0).toRect());
    } else if (cell.hasIcon && cell.representedObject()) {
        const QRectF rect = iconRectForTabCell(cell).translated(swatchWidth + 4, 0);
        QPixmap icon = cell.representedObject()->icon().pixmap(16, 16);
        if (!cell.state && !cell.highlighted) {
            QPainter dim(&icon);
            dim.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            dim.fillRect(icon.rect(), QColor(26, 26, 26, 38));
        }
        painter.drawPixmap(rect, icon, QRectF(icon.rect()));
    }
    if (cell.count > 0) {
        QRectF counter = objectCounterRectForTabCell(cell);
        counter.setTop(counter.top() - 1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tabStripWhite(77, 0.6));
        painter.drawRoundedRect(counter, 7, 7);
        painter.setFont(counterFont());
        painter.setPen(tabStripWhite(255, 0.85));
        painter.drawText(counter, Qt::AlignCenter, counterText(cell.count));
    }
    const QString title = shownTitle(cell);
    const QRectF titleRect = titleRectForTabCell(cell);
    painter.setFont(titleFont());
    const QString shown = QFontMetricsF(titleFont()).elidedText(title, Qt::ElideRight, titleRect.width());
    // The elided title fits the width; the line's own height would cut an underscore off below.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    painter.setPen(tabStripWhite(255, 0.5));
    painter.drawText(titleRect.translated(0, 1), flags, shown);
    painter.setPen(view && !tabStripWindowIsActive(view) ? QColor(Qt::gray) : titleColor(cell));
    painter.drawText(titleRect, flags, shown);
    painter.restore();
}

void TBXKorvaneTabStyle::drawTabBar(QPainter &painter, const TBXTabBarControl &strip,
                                    const QRectF &rect) const
{
    const bool active = tabStripWindowIsActive(&strip);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, tabStripWhite(stripBackground(active)));
    painter.setPen(tabStripWhite(kHairline));
    painter.drawLine(QPointF(rect.x(), rect.y() + 0.5), QPointF(rect.x() + rect.width(), rect.y() + 0.5));
    painter.restore();
    for (const TBXTabCell *cell : strip.cells()) {
        if (cell->isPlaceholder) {
            painter.fillRect(cell->frame, QColor(0, 0, 0, 51));
            continue;
        }
        drawTabCell(painter, *cell, &strip);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(tabStripWhite(kHairline));
    painter.drawLine(QPointF(rect.x() + rect.width() - 0.5, rect.y()),
                     QPointF(rect.x() + rect.width() - 0.5, rect.bottom()));
    painter.drawLine(QPointF(rect.x() + 0.5, rect.y()), QPointF(rect.x() + 0.5, rect.bottom()));
    painter.restore();
}

void TBXKorvaneTabStyle::drawRectForOverflowButton(QPainter &painter, const QAbstractButton &button,
                                                   const QRectF &rect) const
{
    painter.fillRect(rect, tabStripWhite(listButtonBackground(tabStripWindowIsActive(&button))));
    const QPixmap image = button.icon().pixmap(button.iconSize());
    painter.drawPixmap(QPointF(rect.x() + (rect.width() - image.width()) / 2,
                               rect.y() + (rect.height() - image.height()) / 2),
                       image);
}

QString colorRGBAComponent(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return QString::asprintf("%f %f %f %f", rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

TBXKorvaneSeparatorItemView::TBXKorvaneSeparatorItemView(const QColor &labelColor, QWidget *parent)
    : QWidget(parent), m_labelColor(labelColor)
{
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TBXKorvaneSeparatorItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double w = width();
    const double h = height();
    painter.fillRect(QRectF(8, (h - 8) / 2, 8, 8), m_labelColor);
    painter.setPen(tabStripWhite(TBXKorvaneTabStyle::kHairline));
    painter.drawRect(QRectF(7.5, (h - 8) / 2 - 0.5, 9, 9));
    const QRectF line((w - 24) * 0.05 + 24, (h - 1) / 2, (w - 24) * 0.9, 0.5);
    QLinearGradient gradient(line.topLeft(), line.topRight());
    gradient.setColorAt(0, tabStripWhite(77, 0));
    gradient.setColorAt(0.5, tabStripWhite(77, 0.7));
    gradient.setColorAt(1, tabStripWhite(77, 0));
    painter.fillRect(line.adjusted(0, 0, 0, 0.5), gradient);
}
