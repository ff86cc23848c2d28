/*
 * Draws and lays out the small widgets by hand, without Qt layouts. The geometry comes from free
 * functions that depend only on their arguments, and the paint and tile methods apply it. TopBar
 * places its visible children whenever tile() runs, which happens on a resize and on a new
 * alignment. The texture is generated once and faded anew for each drawing.
 */
#include "ui/controls/BorderView.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QStyleOptionButton>
#include <cmath>

QImage SeamlessTextureImage()
{
    // A fine, tileable grain of light and dark specks on transparency, made once.
    static const QImage texture = [] {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The fixed seed gives the same grain in every run. Alpha is drawn before grey for each
        // pixel, so swapping the two calls would change the pattern.
        QRandomGenerator grain(0x5eed);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Alpha runs from 0 to 27 of 255, so a speck is at most about 11 percent opaque.
                const int alpha = int(grain.bounded(28));
                const int grey = grain.bounded(2) ? 255 : 0;
                image.setPixelColor(x, y, QColor(grey, grey, grey, alpha));
            }
        }
        return image;
    }();
    return texture;
}

void drawSeamlessTexture(double alpha, QPainter &painter, const QRectF &rect)
{
    if (alpha == 0)
        return;
    const QImage texture = SeamlessTextureImage();
    QImage faded(texture.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is blended onto it.
    faded.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is used as a brush.
        QPainter p(&faded);
        p.setOpacity(alpha);
        p.drawImage(0, 0, texture);
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The tiles start at the painter's brush origin, not at the corner of rect, so neighbouring
    // areas drawn with one origin join without a seam.
    painter.fillRect(rect, QBrush(faded));
    painter.restore();
}

QList<QLineF> BorderViewEdgeLines(qint64 flags, const BorderProportions &proportions, const QSizeF &size)
{
    const double w = size.width(), h = size.height();
    // Start and end of a centred part: a length of 100 with a proportion of 0.5 runs from 25 to
    // 75.
    const auto from = [](double length, double p) { return length * (1 - p) / 2; };
    const auto to = [](double length, double p) { return length * ((1 - p) / 2 + p); };
    QList<QLineF> lines;
    // The minY proportion belongs to the bottom edge and maxY to the top, although widget y grows
    // downwards.
    if (flags & BorderLeft)
        lines << QLineF(0.5, from(h, proportions.minX), 0.5, to(h, proportions.minX));
    if (flags & BorderBottom)
        lines << QLineF(from(w, proportions.minY), h - 0.5, to(w, proportions.minY), h - 0.5);
    if (flags & BorderRight)
        lines << QLineF(w - 0.5, from(h, proportions.maxX), w - 0.5, to(h, proportions.maxX));
    if (flags & BorderTop)
        lines << QLineF(from(w, proportions.maxY), 0.5, to(w, proportions.maxY), 0.5);
    return lines;
}

BorderView::BorderView(QWidget *parent) : QWidget(parent) {}

// The fraction is stored without a range check; 1 draws the whole edge and 0 shrinks it to a point
// at the middle.
void BorderView::setBorderProportion(double fraction, quint64 edge)
{
    const float p = float(fraction);
    switch (edge) {
    case 1:
        m_borderProportion.minY = p;
        break;
    case 2:
        m_borderProportion.maxX = p;
        break;
    case 3:
        m_borderProportion.maxY = p;
        break;
    default:
        m_borderProportion.minX = p;
        break;
    }
}

// Layers go from back to front: texture, colour, image, edge lines. An opaque colour therefore
// hides the texture. The colour is invalid until one is set, which leaves that layer out.
void BorderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_seamlessAlpha != 0)
        drawSeamlessTexture(m_seamlessAlpha, painter, rect());
    painter.save();
    if (m_bgColor.isValid())
        painter.fillRect(rect(), m_bgColor);
    if (!m_bgImage.isNull())
        painter.fillRect(rect(), QBrush(m_bgImage));
    painter.setPen(QPen(m_borderColor, m_lineWidth));
    painter.drawLines(BorderViewEdgeLines(m_borderFlag, m_borderProportion, size()));
    painter.restore();
}

// Buttons stand side by side without gaps. Widths 32, 32 and 64 in a bar of 200 leave 72, so
// centring starts at 36 and gives 36, 68 and 100. If the sum reaches the bar's width, they start
// at 0 even when centred.
QList<int> TopBarButtonPositions(const QList<int> &visibleWidths, int alignment, int barWidth)
{
    int sum = 0;
    for (int width : visibleWidths)
        sum += width;
    int x = 0;
    if (alignment == 1 && sum < barWidth)
        x = int(std::floor((barWidth - sum) / 2.0));
    QList<int> positions;
    for (int width : visibleWidths) {
        positions << x;
        x += width;
    }
    return positions;
}

TopBarButton::TopBarButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
}

void TopBarButton::paintEvent(QPaintEvent *)
{
    // Only the image, in the frame the bar gives; no bezel, no title.
    if (icon().isNull())
        return;
    QPainter painter(this);
    // The bar's rule takes one pixel off the right, so a 32 by 27 button paints its icon in 31 by
    // 27.
    const QRect frame = TopBar::drawTopBarButtonWithFrame(rect(), this, isChecked() ? 1 : 0);
    icon().paint(&painter, frame, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

TopBar::TopBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(TopBarHeight());
    tile();
}

void TopBar::setButtonAlignment(int alignment)
{
    if (alignment == m_buttonAlignment)
        return;
    m_buttonAlignment = alignment;
    tile();
}

// The bar is the parent and so owns the button. The explicit show() matters because a child added
// to a visible parent otherwise stays hidden, and tile() would pass it over.
TopBarButton *TopBar::addButton()
{
    auto *button = new TopBarButton(this);
    button->setGeometry(0, 0, 32, 27);
    button->show();
    return button;
}

QComboBox *TopBar::addPopUpButton(bool pullsDown, double width)
{
    auto *button = new QComboBox(this);
    button->setEditable(false);
    button->setFrame(false);
    button->setProperty("pullsDown", pullsDown);
    // A fractional width is cut, not rounded: 90.7 becomes 90.
    button->setGeometry(0, 0, int(width), 27);
    button->show();
    return button;
}

// Places every child widget that is not hidden, in child order, keeping its width and forcing a
// height of 27. That leaves the lowest of the bar's 28 rows free for the line drawn in paintEvent.
void TopBar::tile()
{
    QList<QWidget *> visible;
    QList<int> widths;
    for (QObject *child : children()) {
        auto *view = qobject_cast<QWidget *>(child);
        // isHidden() is false for a shown child even while the bar itself is not yet on screen, so
        // tiling also works before the window appears; isVisible() would not.
        if (view && !view->isHidden()) {
            visible << view;
            widths << view->width();
        }
    }
    const QList<int> positions = TopBarButtonPositions(widths, m_buttonAlignment, width());
    for (qsizetype i = 0; i < visible.size(); ++i)
        visible[i]->setGeometry(positions[i], 0, widths[i], 27);
    update();
}

QRect TopBar::drawTopBarButtonWithFrame(const QRect &frame, QWidget *, int)
{
    return frame.adjusted(0, 0, -1, 0);
}

void TopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    tile();
}

void TopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgbF(0.8f, 0.8f, 0.8f));
}

void TopBar::changeEvent(QEvent *event)
{
    // The line's look follows whether the window is the active one.
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

// The radius is taken off and added back, so the net inset is the line width alone. For 100 by 40
// with line width 1 and radius 10, the inner rectangle is 78 by 18 at (11, 11) and the path 98 by
// 38 at (1, 1).
QPainterPath RoundedBorderPath(const QRectF &rect, double lineWidth, double radius)
{
    const QRectF inner =
        rect.adjusted(lineWidth + radius, lineWidth + radius, -(lineWidth + radius), -(lineWidth + radius));
    QPainterPath path;
    path.addRoundedRect(inner.adjusted(-radius, -radius, radius, radius), radius, radius);
    return path;
}

RoundedGradientView::RoundedGradientView(QWidget *parent) : QWidget(parent) {}

void RoundedGradientView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = borderPathWithRect(rect());
    // The order differs on purpose of look: with focus the blue line lies over the fill at its
    // full width of 2, without it the white fill covers the inner half of the grey line.
    if (m_isFocused) {
        painter.fillPath(path, Qt::white);
        painter.strokePath(path, QPen(QColor(119, 185, 245), 2));
    } else {
        painter.strokePath(path, QPen(QColor::fromRgbF(0.7f, 0.7f, 0.7f), 1));
        painter.fillPath(path, Qt::white);
    }
}

ButtonContentView::ButtonContentView(QWidget *parent)
    : QWidget(parent), _imageView(new QLabel(this)), _titleTextField(new QLabel(this)),
      _subTitleTextField(new QLabel(this))
{
    _imageView->setAlignment(Qt::AlignCenter);
    QFont bold = _titleTextField->font();
    bold.setBold(true);
    bold.setPointSize(13);
    _titleTextField->setFont(bold);
    // Plain text makes markup in a title or subtitle appear literally instead of being rendered.
    for (QLabel *field : {_titleTextField, _subTitleTextField})
        field->setTextFormat(Qt::PlainText);
    _subTitleTextField->setWordWrap(true);
    _subTitleTextField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ButtonContentView::setImage(const QImage &image)
{
    _imageView->setPixmap(QPixmap::fromImage(image));
}

void ButtonContentView::setTitle(const QString &title)
{
    _titleTextField->setText(title);
}

void ButtonContentView::setSubTitle(const QString &subTitle)
{
    _subTitleTextField->setText(subTitle);
}

// The text starts at 80, right of the image, and ends 55 before the right edge. At 300 by 100 the
// image sits at y 40, ending 10 above the bottom, and the subtitle gets 165 by 60.
void ButtonContentView::resizeEvent(QResizeEvent *)
{
    const int w = width(), h = height();
    _imageView->setGeometry(20, h - 60, 50, 50);
    _titleTextField->setGeometry(80, 10, w - 135, 17);
    _subTitleTextField->setGeometry(80, 30, w - 135, h - 40);
}
