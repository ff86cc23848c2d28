#include "mainwindow/window/ToolbarHover.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

class StaleHoverFilter : public QObject
{
public:
    explicit StaleHoverFilter(QToolBar *toolbar) : QObject(toolbar), m_toolbar(toolbar)
    {
        // The window's own moves come to its platform window, which exists once the window is shown.
        m_toolbar->window()->installEventFilter(this);
        watchPlatformWindow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_toolbar->window() &&
            (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show))
            watchPlatformWindow();
        else if (event->type() == QEvent::MouseMove && watched == m_watched)
            clearStaleHover(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return false;
    }

private:
    void watchPlatformWindow()
    {
        QWindow *handle = m_toolbar->window()->windowHandle();
        if (!handle || handle == m_watched)
            return;
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = handle;
        m_watched->installEventFilter(this);
    }
    void clearStaleHover(const QPoint &global) const
    {
        for (QToolButton *button : m_toolbar->findChildren<QToolButton *>()) {
            if (!button->testAttribute(Qt::WA_UnderMouse) ||
                button->rect().contains(button->mapFromGlobal(global)))
                continue;
            button->setAttribute(Qt::WA_UnderMouse, false);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(button, &leave);
            button->update();
        }
    }

    QToolBar *m_toolbar;
    QPointer<QWindow> m_watched;
};

} // namespace

void ClearStaleToolbarHover(QToolBar *toolbar)
{
    if (toolbar)
        new StaleHoverFilter(toolbar);
}
