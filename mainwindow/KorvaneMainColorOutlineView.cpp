#include "mainwindow/KorvaneMainColorOutlineView.h"

#include <QKeyEvent>

void KorvaneMainColorOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && copy)
        return copy();
    if (event->matches(QKeySequence::Paste) && paste)
        return paste();
    ColorOutlineView::keyPressEvent(event);
}
