#include "mainwindow/KorvaneMainColorOutlineView.h"

#include <QKeyEvent>

void KorvaneMainColorOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && colorDataSource().copy)
        return copy();
    if (event->matches(QKeySequence::Paste) && colorDataSource().paste)
        return paste();
    ColorOutlineView::keyPressEvent(event);
}
