#include "cloud/TextViewWithPlaceHolder.h"

#include "platform/Localized.h"

#include <QPalette>

TextViewWithPlaceHolder::TextViewWithPlaceHolder(QWidget *parent) : QTextEdit(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::PlaceholderText, QColor(Qt::gray));
    setPalette(colours);
    setPlaceholderText(Localized(QStringLiteral("enterkorvaneid")));
}
