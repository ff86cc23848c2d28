#include "ui/controls/TextViews.h"

#include "platform/Localized.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

CustomTextView::CustomTextView(QWidget *parent) : QTextEdit(parent)
{
    setWordWrap(true);
}

void CustomTextView::setWordWrap(bool wrap)
{
    if (wrap) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setLineWrapMode(QTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    m_isWordWrap = wrap;
    viewport()->update();
}

QMenu *CustomTextView::menu()
{
    QMenu *menu = createStandardContextMenu();
    const QString title = Localized(QStringLiteral("wordwrap"));
    QAction *wrapItem = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == title)
            wrapItem = action;
    if (!wrapItem) {
        menu->addSeparator();
        wrapItem = menu->addAction(title, this, &CustomTextView::toggleWordWrap);
    }
    wrapItem->setCheckable(true);
    wrapItem->setChecked(m_isWordWrap);
    return menu;
}

void CustomTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *own = menu();
    QMenu *shown = m_menuHook ? m_menuHook(event, this, own) : own;
    if (shown)
        shown->exec(event->globalPos());
    if (shown != own)
        delete shown;
    delete own;
}

void TextViewWithClick::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    emit clickOnControl();
}

bool OpenLinkURL(const QUrl &url)
{
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto")};
    if (!url.isValid() || !allowed.contains(url.scheme().toLower())) {
        QApplication::beep();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

TextViewWithLink::TextViewWithLink(QWidget *parent) : TextViewWithClick(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    viewport()->setMouseTracking(true);
}

bool TextViewWithLink::isSelectable() const
{
    return textInteractionFlags() & Qt::TextSelectableByMouse;
}

int TextViewWithLink::characterIndexAt(const QPoint &point) const
{
    const QPointF documentPoint(point.x() + horizontalScrollBar()->value(),
                                point.y() + verticalScrollBar()->value());
    return document()->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
}

QString TextViewWithLink::linkAt(int index) const
{
    if (index < 0)
        return QString();
    // The format of a character is the one of the cursor just after it.
    QTextCursor cursor(document());
    cursor.setPosition(index);
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().anchorHref();
}

void TextViewWithLink::mousePressEvent(QMouseEvent *event)
{
    if (!isSelectable() && event->button() == Qt::LeftButton) {
        const int index = characterIndexAt(event->position().toPoint());
        if (index < 0)
            return; // no text here: not even the click report
        const QString link = linkAt(index);
        if (!link.isEmpty())
            OpenLinkURL(QUrl(link));
    }
    TextViewWithClick::mousePressEvent(event);
}

void TextViewWithLink::mouseMoveEvent(QMouseEvent *event)
{
    const bool overLink = !linkAt(characterIndexAt(event->position().toPoint())).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    TextViewWithClick::mouseMoveEvent(event);
}

void LinkedTextView::mousePressEvent(QMouseEvent *event)
{
    if (!window()->isActiveWindow() || isSelectable() || event->button() != Qt::LeftButton)
        return;
    const int index = characterIndexAt(event->position().toPoint());
    if (index >= 0 && m_delegate)
        m_delegate->didMouseDownOnTextView(this, index);
}

void LinkedTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!window()->isActiveWindow())
        return;
    const int index = characterIndexAt(event->position().toPoint());
    if (index >= 0 && m_delegate)
        m_delegate->didMouseMovedOnTextView(this, index, mapTo(window(), event->position().toPoint()));
}

void LinkedTextView::leaveEvent(QEvent *event)
{
    if (window()->isActiveWindow() && m_delegate)
        m_delegate->didMouseExitedOnTextView();
    QWidget::leaveEvent(event);
}

void LinkedTextView::wheelEvent(QWheelEvent *event)
{
    // Inside a table's cell the table scrolls, never the text itself.
    QAbstractItemView *table = nullptr;
    for (QWidget *up = parentWidget(); up && !table; up = up->parentWidget())
        table = qobject_cast<QAbstractItemView *>(up);
    if (!table || !m_delegate || !m_delegate->didMouseScrolledOnTextView()) {
        event->accept();
        return;
    }
    QWheelEvent forwarded(table->viewport()->mapFromGlobal(event->globalPosition().toPoint()),
                          event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                          event->modifiers(), event->phase(), event->inverted());
    QApplication::sendEvent(table->viewport(), &forwarded);
    event->accept();
}
