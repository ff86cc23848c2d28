#include "ui/controls/KRVSignInCells.h"

#include "ui/controls/KRVToolkitImages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <cmath>

namespace {

const QColor kTextButtonGrey(88, 88, 88);
const QColor kDeepBlue(36, 120, 224);
const QColor kBrightBlue(26, 131, 252);
const QColor kLightBlue(96, 180, 249);
const QColor kPaleBlue(194, 217, 243);
const QColor kFieldBorderGrey(235, 235, 235);

QColor PressedShade()
{
    return QColor::fromRgbF(0, 0, 0, 0.3f);
}

void FillRounded(QPainter &painter, const QRectF &rect, const QColor &color)
{
    QPainterPath path;
    path.addRoundedRect(rect, 3, 3);
    painter.fillPath(path, color);
}

} // namespace

QString KRVLoginAvatarBadgeImageName(double percentageUsed)
{
    if (percentageUsed < double(0.9f) || percentageUsed > 1)
        return QString();
    return percentageUsed == 1 ? QStringLiteral("Warning_Exceed") : QStringLiteral("Warning_Reach90");
}

QRectF KRVLoginAvatarBadgeRect(double cellHeight, const QSizeF &image)
{
    return QRectF(-1, cellHeight + 1 - image.height(), image.width(), image.height());
}

QRect KRVLoginAvatarImageRect(const QAbstractButton &button)
{
    const auto *tool = qobject_cast<const QToolButton *>(&button);
    if (!tool || tool->icon().isNull() || tool->toolButtonStyle() == Qt::ToolButtonTextOnly)
        return button.rect();
    // As the style lays out a tool button's label: inside the frame, the image centred across and, with
    // the title under it, in a band of its height plus 4 at the top.
    QStyleOptionToolButton option;
    option.initFrom(tool);
    option.iconSize = tool->iconSize();
    option.toolButtonStyle = tool->toolButtonStyle();
    option.subControls = QStyle::SC_ToolButton;
    QStyle *style = tool->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, tool);
    const QRect label = style->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, tool)
                            .adjusted(frame, frame, -frame, -frame);
    const QSize image = tool->icon().actualSize(tool->iconSize());
    QRect band = label;
    if (option.toolButtonStyle == Qt::ToolButtonTextUnderIcon)
        band.setHeight(image.height() + 4);
    return QStyle::alignedRect(tool->layoutDirection(), Qt::AlignCenter, image, band);
}

QSize KRVPopUpCellSize(double titleWidth, double titleHeight)
{
    return QSize(int(std::floor(titleWidth)) + 16, int(std::floor(titleHeight)));
}

QRectF KRVTextFieldDrawingRect(const QRectF &platformRect, const QRectF &bounds, double fontSize, bool secure)
{
    QRectF r = platformRect;
    r.setWidth(platformRect.width() - 26);
    r.moveLeft(13);
    const double h = secure ? fontSize * 1.5 : double(float(std::floor(fontSize)) * 1.5f);
    const double y = secure ? (bounds.height() - h) * 0.5 : std::floor(bounds.height() - h) * 0.5;
    r.setHeight(h);
    r.moveTop(y);
    return r;
}

KRVTextButtonCell::KRVTextButtonCell(const QString &title, QWidget *parent)
    : QPushButton(title, parent), m_fontColor(kTextButtonGrey)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

void KRVTextButtonCell::setFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

void KRVTextButtonCell::setUnderlined(bool underlined)
{
    m_underlined = underlined;
    update();
}

QColor KRVTextButtonCell::titleColor() const
{
    return isDown() ? QColor(Qt::black) : m_fontColor;
}

void KRVTextButtonCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBezel(painter);
    QFont font = this->font();
    font.setUnderline(m_underlined);
    painter.setFont(font);
    painter.setPen(titleColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

KRVBigBlueButtonCell::KRVBigBlueButtonCell(const QString &title, QWidget *parent)
    : KRVTextButtonCell(title, parent)
{
    setFontColor(Qt::white);
}

void KRVBigBlueButtonCell::drawBezel(QPainter &painter)
{
    const QRectF frame = rect();
    FillRounded(painter, frame, kDeepBlue);
    FillRounded(painter, QRectF(frame.x(), frame.y(), frame.width(), frame.height() - 2), kBrightBlue);
    if (isDown())
        FillRounded(painter, frame, PressedShade());
}

KRVLightBlueButtonCell::KRVLightBlueButtonCell(const QString &title, QWidget *parent)
    : KRVTextButtonCell(title, parent)
{
    setFontColor(Qt::white);
}

void KRVLightBlueButtonCell::drawBezel(QPainter &painter)
{
    FillRounded(painter, rect(), isEnabled() ? kLightBlue : QColor::fromRgbF(0.7f, 0.7f, 0.7f));
    if (isDown())
        FillRounded(painter, rect(), PressedShade());
}

KRVBlueBorderButtonCell::KRVBlueBorderButtonCell(const QString &title, QWidget *parent)
    : KRVTextButtonCell(title, parent)
{
    setFontColor(kBrightBlue);
}

void KRVBlueBorderButtonCell::drawBezel(QPainter &painter)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 3, 3);
    painter.strokePath(path, QPen(kBrightBlue, 2));
    painter.fillPath(path, isDown() ? kPaleBlue : QColor(Qt::white));
}

KRVTextFieldCell::KRVTextFieldCell(QWidget *parent) : KRVTextFieldCell(false, parent) {}

KRVTextFieldCell::KRVTextFieldCell(bool secure, QWidget *parent) : QLineEdit(parent), m_secure(secure)
{
    setFrame(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, QColor(200, 200, 200));
    setPalette(palette);
    if (secure)
        setEchoMode(QLineEdit::Password);
}

void KRVTextFieldCell::resizeEvent(QResizeEvent *event)
{
    const QRectF text = KRVTextFieldDrawingRect(rect(), rect(), font().pointSizeF(), m_secure);
    setTextMargins(int(text.left()), int(text.top()), int(width() - text.right()), 0);
    QLineEdit::resizeEvent(event);
}

void KRVTextFieldCell::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath border;
    border.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
    painter.strokePath(border, QPen(kFieldBorderGrey, 2));
}

KRVSecureTextFieldCell::KRVSecureTextFieldCell(QWidget *parent) : KRVTextFieldCell(true, parent) {}

KRVLoginPopUpButtonCell::KRVLoginPopUpButtonCell(QWidget *parent)
    : KRVLoginPopUpButtonCell(QFont(QStringLiteral("Helvetica Neue"), 14), QColor(Qt::lightGray), true,
                              parent)
{
}

KRVLoginPopUpButtonCell::KRVLoginPopUpButtonCell(const QFont &font, const QColor &color, bool ownHeight,
                                                 QWidget *parent)
    : QComboBox(parent), m_color(color), m_ownHeight(ownHeight)
{
    setFont(font);
}

double KRVLoginPopUpButtonCell::titleWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(currentText());
}

double KRVLoginPopUpButtonCell::titleHeight() const
{
    return QFontMetricsF(font()).height();
}

QSize KRVLoginPopUpButtonCell::sizeHint() const
{
    const QSize size = KRVPopUpCellSize(titleWidth(), titleHeight());
    return m_ownHeight ? size : QSize(size.width(), QComboBox::sizeHint().height());
}

void KRVLoginPopUpButtonCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_color);
    const QRect frame = rect().adjusted(0, 0, -14, 0);
    const QString title = QFontMetrics(font()).elidedText(currentText(), Qt::ElideMiddle, frame.width());
    painter.drawText(frame, Qt::AlignVCenter | Qt::AlignLeft, title);
}

KRVGreyPopUpButtonCell::KRVGreyPopUpButtonCell(QWidget *parent)
    : KRVLoginPopUpButtonCell(
          [] {
              QFont menu = QApplication::font("QMenu");
              menu.setPointSize(13);
              return menu;
          }(),
          QColor(Qt::gray), false, parent)
{
}

KRVLoginAvatarButtonCell::KRVLoginAvatarButtonCell(QAbstractButton *button)
    : QObject(button), m_button(button)
{
    setObjectName(QStringLiteral("KRVLoginAvatarButtonCell"));
    button->installEventFilter(this);
}

KRVLoginAvatarButtonCell *KRVLoginAvatarButtonCell::attachedTo(QAbstractButton *button)
{
    if (auto *cell = button->findChild<KRVLoginAvatarButtonCell *>(QStringLiteral("KRVLoginAvatarButtonCell"),
                                                                   Qt::FindDirectChildrenOnly))
        return cell;
    return new KRVLoginAvatarButtonCell(button);
}

void KRVLoginAvatarButtonCell::setPercentageUsed(double used)
{
    m_percentageUsed = used;
    if (m_button)
        m_button->update();
}

bool KRVLoginAvatarButtonCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_button || event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    // The button paints itself first; the badge goes on top.
    static_cast<QObject *>(m_button.data())->event(event);
    const QString name = KRVLoginAvatarBadgeImageName(m_percentageUsed);
    if (!name.isEmpty()) {
        const QPixmap badge = KRVToolkitImage(name);
        QPainter painter(m_button);
        // At the image's corner: on a toolbar button the title stands under the image.
        const QRect image = KRVLoginAvatarImageRect(*m_button);
        painter.drawPixmap(KRVLoginAvatarBadgeRect(image.height(), badge.size()).translated(image.topLeft()),
                           badge, QRectF(badge.rect()));
    }
    return true;
}
