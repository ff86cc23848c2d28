#include "ui/tabs/TabNewQueryButton.h"

#include "ui/tabstrip/TBXKorvaneTabStyle.h"

#include <QPainter>

TabNewQueryButton::TabNewQueryButton(QWidget *parent) : QToolButton(parent)
{
    setText(QStringLiteral("+"));
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

QColor TabNewQueryButton::backgroundColor(bool mainWindow)
{
    const int grey = TBXKorvaneTabStyle::listButtonBackground(mainWindow);
    return QColor(grey, grey, grey);
}

void TabNewQueryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor(window() && window()->isActiveWindow()));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
