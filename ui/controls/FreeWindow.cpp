/*
 * Shows a window centred over another and gives it close-on-Escape. ShowFreeWindow installs the
 * key filter, places the window only while it is hidden, then raises and activates it, so a
 * visible window keeps its position.
 */
#include "ui/controls/FreeWindow.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QPoint FreeWindowTopLeft(const QRect &anchorFrame, const QSize &size, const QRect &screenArea)
{
    QPoint topLeft = anchorFrame.center() - QPoint(size.width() / 2, size.height() / 2);
    if (screenArea.isEmpty())
        return topLeft;
    // right() is the last pixel inside, hence the + 1: on a 1920-wide screen from 0, a 400-wide
    // window gets x at most 1520. The outer max wins when the window is wider than the screen,
    // keeping its left edge in view.
    topLeft.setX(std::max(screenArea.left(), std::min(topLeft.x(), screenArea.right() + 1 - size.width())));
    topLeft.setY(std::max(screenArea.top(), std::min(topLeft.y(), screenArea.bottom() + 1 - size.height())));
    return topLeft;
}

namespace {

constexpr const char *kEscapeName = "freeWindowEscape";

// Escape that no control of the window took closes it, as a dialog's Escape does.
class EscapeCloses : public QObject
{
public:
    explicit EscapeCloses(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kEscapeName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                m_window->close();
                return true;
            }
        }
        return false;
    }

private:
    QWidget *m_window;
};

void CloseOnEscape(QWidget *window)
{
    // The filter is a child of the window found by name, so showing the window again adds no
    // second one.
    if (!window->findChild<EscapeCloses *>(QLatin1String(kEscapeName), Qt::FindDirectChildrenOnly))
        new EscapeCloses(window);
}

} // namespace

void ShowFreeWindow(QWidget *window, const QWidget *anchor)
{
    CloseOnEscape(window);
    if (!window->isVisible()) {
        const QWidget *over = anchor ? anchor->window() : nullptr;
        if (over && over->isVisible()) {
            // Until a size has been set, size() says nothing about the final window, so the hint
            // is used.
            const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
            const QScreen *screen = over->screen();
            window->move(FreeWindowTopLeft(over->frameGeometry(), size,
                                           screen ? screen->availableGeometry() : QRect()));
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}
