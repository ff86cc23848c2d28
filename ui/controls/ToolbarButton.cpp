#include "ui/controls/ToolbarButton.h"

#include <QFontMetricsF>

ToolbarButton::ToolbarButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFont(buttonFont());
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

double ToolbarButton::widthOfString(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text) + 10;
}

QFont ToolbarButton::buttonFont()
{
    QFont font;
    font.setPointSizeF(11);
    return font;
}
