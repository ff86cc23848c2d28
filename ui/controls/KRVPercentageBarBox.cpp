#include "ui/controls/KRVPercentageBarBox.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

QList<KRVPercentageBarSegment> KRVPercentageBarSegments(const QList<KRVPercentageBarColorItem> &items)
{
    QList<KRVPercentageBarSegment> segments;
    for (const KRVPercentageBarColorItem &item : items)
        segments.append({item.color, float(item.proportion)});
    return segments;
}

QList<QRectF> KRVPercentageBarSegmentRects(const QList<KRVPercentageBarSegment> &segments,
                                           const QSizeF &frame)
{
    QList<QRectF> rects;
    double x = 0;
    for (const KRVPercentageBarSegment &segment : segments) {
        const double width = double(segment.proportion) * frame.width();
        rects.append(QRectF(x, 0, width, frame.height()));
        x += width;
    }
    return rects;
}

QRectF KRVPercentageBarOutlineRect(const QSizeF &frame)
{
    const double right = std::floor(frame.width()) - 0.5, bottom = std::floor(frame.height()) - 0.5;
    return QRectF(QPointF(0.5, 0.5), QPointF(right, bottom));
}

QList<double> KRVPercentageBarLegendWidths(const QList<KRVPercentageBarColorItem> &items, double width)
{
    auto longer = [](const KRVPercentageBarColorItem &item) {
        return double(std::max(item.labelString.size(), item.labelExtraString.size()));
    };
    const qsizetype n = items.size();
    QList<double> units(n, 1.0);
    for (qsizetype i = n - 2; i >= 0; --i) {
        const double next = longer(items[i + 1]);
        units[i] = units[i + 1] * (next == 0 ? 1.0 : longer(items[i]) / next);
    }
    double total = 0;
    for (double unit : units)
        total += unit;
    QList<double> widths;
    for (double unit : units)
        widths.append(total > 0 ? unit / total * width : 0);
    return widths;
}

KRVPercentageBar::KRVPercentageBar(QWidget *parent) : QWidget(parent)
{
    setEnabled(false);
}

void KRVPercentageBar::setDrawBackgroundGradient(bool draws)
{
    m_drawBackgroundGradient = draws;
    update();
}

void KRVPercentageBar::setSegments(const QList<KRVPercentageBarSegment> &segments)
{
    m_segments = segments;
    update();
}

void KRVPercentageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QSizeF frame = size();
    QPainterPath outline;
    outline.addRoundedRect(KRVPercentageBarOutlineRect(frame), 3, 3);
    painter.save();
    painter.setClipPath(outline);
    if (m_drawBackgroundGradient) {
        QLinearGradient background(0, frame.height(), 0, 0); // grey 0.98 at the bottom, 0.8 at the top
        background.setColorAt(0, QColor::fromRgbF(0.98f, 0.98f, 0.98f));
        background.setColorAt(1, QColor::fromRgbF(0.8f, 0.8f, 0.8f));
        painter.fillRect(QRectF(QPointF(0, 0), frame), background);
    }
    if (isEnabled()) {
        const QList<QRectF> rects = KRVPercentageBarSegmentRects(m_segments, frame);
        for (qsizetype i = 0; i < rects.size(); ++i)
            painter.fillRect(rects[i], m_segments[i].color);
    } else {
        painter.fillRect(QRectF(QPointF(0, 0), frame), QColor::fromRgbF(0, 0, 0, 0.5f));
    }
    if (m_drawBackgroundGradient) {
        painter.setPen(QPen(QColor(0, 0, 0, 90), 2));
        painter.drawPolyline(
            QPolygonF({QPointF(frame.width(), 0), QPointF(0, 0), QPointF(0, frame.height())}));
    }
    painter.restore();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(QPen(QColor::fromRgbF(0.85f, 0.85f, 0.85f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

KRVPercentageBarLabel::KRVPercentageBarLabel(const QColor &color, const QString &string,
                                             const QString &extraString, QWidget *parentView, QWidget *parent)
    : QWidget(parent), m_color(color), m_string(string), m_extraString(extraString), m_parentView(parentView)
{
    if (parentView)
        setFixedHeight(16);
}

namespace {

QFont LegendFont(const QWidget &entry)
{
    QFont font = entry.font();
    font.setPixelSize(13);
    return font;
}

// Where the two-line entry's texts start, after the swatch.
constexpr double kLegendTextX = 18;

} // namespace

double KRVPercentageBarLabel::textWidth() const
{
    const QFontMetricsF metrics(LegendFont(*this));
    return kLegendTextX +
           std::max(metrics.horizontalAdvance(m_string), metrics.horizontalAdvance(m_extraString));
}

void KRVPercentageBarLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont font = LegendFont(*this);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    if (isInOneLine()) {
        painter.fillRect(QRectF(3, 5, 10, 10), m_color);
        painter.drawText(QPointF(20, metrics.ascent()), m_string);
        const double parentWidth = m_parentView->width();
        const double x = std::floor(0.9 * parentWidth - metrics.horizontalAdvance(m_extraString));
        painter.drawText(QPointF(mapFrom(m_parentView, QPoint(int(x), 0)).x(), metrics.ascent()),
                         m_extraString);
        return;
    }
    painter.fillRect(QRectF(3, 1, 10, 10), m_color);
    painter.drawText(QPointF(kLegendTextX, metrics.ascent()), m_string);
    painter.drawText(QPointF(kLegendTextX, 18 + metrics.ascent()), m_extraString);
}

KRVPercentageBarBox::KRVPercentageBarBox(QWidget *parent) : QFrame(parent)
{
    m_bar = new KRVPercentageBar(this);
    m_bar->setObjectName(QStringLiteral("m_bar"));
    m_bar->setFixedHeight(20);
    m_quotaLabel = new QLabel(this);
    m_quotaLabel->setObjectName(QStringLiteral("m_quotaLabel"));
    m_quotaLabel->setTextFormat(Qt::PlainText);
    m_quotaLabel->setAlignment(Qt::AlignHCenter);
    m_labelListView = new QWidget(this);
    m_labelListView->setObjectName(QStringLiteral("m_labelListView"));
    m_labelListView->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addSpacing(6);
    layout->addWidget(m_quotaLabel);
    layout->addSpacing(4);
    layout->addWidget(m_labelListView, 1);
}

void KRVPercentageBarBox::setItems(const std::optional<QList<KRVPercentageBarColorItem>> &items)
{
    setItems(items, false);
}

void KRVPercentageBarBox::setItems(const std::optional<QList<KRVPercentageBarColorItem>> &items,
                                   bool isVertical)
{
    m_bar->setEnabled(items.has_value());
    qDeleteAll(legendEntries());
    m_items = items.value_or(QList<KRVPercentageBarColorItem>());
    m_isVertical = isVertical;
    for (const KRVPercentageBarColorItem &item : m_items) {
        auto *entry = new KRVPercentageBarLabel(item.color, item.labelString, item.labelExtraString,
                                                isVertical ? this : nullptr, m_labelListView);
        entry->show();
    }
    m_bar->setSegments(KRVPercentageBarSegments(m_items));
    m_labelListView->setMinimumHeight(isVertical ? int(m_items.size()) * 16 : (m_items.isEmpty() ? 0 : 36));
    // The columns share the width by their texts' lengths in characters; the legend is made wide enough
    // that each column still holds its texts as they are drawn.
    double minimumWidth = 0;
    if (!isVertical) {
        const QList<double> shares = KRVPercentageBarLegendWidths(m_items, 1.0);
        const QList<KRVPercentageBarLabel *> entries = legendEntries();
        for (qsizetype i = 0; i < entries.size() && i < shares.size(); ++i)
            if (shares[i] > 0)
                minimumWidth = std::max(minimumWidth, (entries[i]->textWidth() + 1) / shares[i]);
    }
    m_labelListView->setMinimumWidth(int(std::ceil(minimumWidth)));
    layOutLegend();
    m_bar->repaint();
}

QList<KRVPercentageBarLabel *> KRVPercentageBarBox::legendEntries() const
{
    return m_labelListView->findChildren<KRVPercentageBarLabel *>(Qt::FindDirectChildrenOnly);
}

bool KRVPercentageBarBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_labelListView && event->type() == QEvent::Resize)
        layOutLegend();
    return QFrame::eventFilter(watched, event);
}

void KRVPercentageBarBox::layOutLegend()
{
    const QList<KRVPercentageBarLabel *> entries = legendEntries();
    const int width = m_labelListView->width();
    if (m_isVertical) {
        for (qsizetype i = 0; i < entries.size(); ++i)
            entries[i]->setGeometry(0, int(i) * 16, width, 16);
        return;
    }
    // Columns 32 high, 4 below the legend's top; a single entry takes the whole width.
    const QList<double> widths = KRVPercentageBarLegendWidths(m_items, width);
    double x = 0;
    for (qsizetype i = 0; i < entries.size() && i < widths.size(); ++i) {
        entries[i]->setGeometry(int(std::lround(x)), 4, int(std::lround(x + widths[i]) - std::lround(x)), 32);
        x += widths[i];
    }
}
