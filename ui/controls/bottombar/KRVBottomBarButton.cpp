/*
 * Gives the plain and the pull-down bottom-bar button one look through a shared helper that each
 * constructor calls.
 */
#include "ui/controls/bottombar/KRVBottomBarButton.h"

#include <QFontMetricsF>

namespace {

void applyBottomBarLook(QToolButton *button)
{
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Works on a copy of the button's font, so family and weight stay as they were.
    QFont font = button->font();
    font.setPointSize(11);
    button->setFont(font);
}

} // namespace

KRVBottomBarButton::KRVBottomBarButton(QWidget *parent) : QToolButton(parent)
{
    applyBottomBarLook(this);
}

// Measures with the font passed in, not a button's own, and adds 10 for padding.
double KRVBottomBarButton::widthOfString(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text) + 10;
}

KRVBottomBarPullDownButton::KRVBottomBarPullDownButton(QWidget *parent) : PullDownButton(parent)
{
    applyBottomBarLook(this);
    setPullDownEnabled(true);
    // The arrow goes right of the image, as on tool-bar pull-downs.
    setUsedInToolbar(true);
}
