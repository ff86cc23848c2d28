/*
 * Saves a window's frame as four numbers in one string and puts the window back by it.
 * StoreWindowFrame and StoredWindowFrame must agree on the order of the numbers.
 */
#include "mainwindow/StoredWindowFrame.h"

#include "app/ApplicationFolders.h"
#include "mainwindow/MainWindowRules.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

std::optional<QRect> StoredWindowFrame(const QString &name)
{
    const QStringList parts = GetUserDefaultValue(1, name).toString().split(u' ', Qt::SkipEmptyParts);
    // Parts after the fourth are ignored.
    if (parts.size() < 4)
        return std::nullopt;
    bool ok[4] = {};
    const QRect frame(parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]),
                      parts[3].toInt(&ok[3]));
    // Negative x and y are allowed, as a screen may lie left of or above the primary one; a size
    // must be positive.
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || frame.width() <= 0 || frame.height() <= 0)
        return std::nullopt;
    return frame;
}

void StoreWindowFrame(const QString &name, const QRect &frame)
{
    SetUserDefaultValue(
        name,
        QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
}

bool PlaceWindowByStoredFrame(QWidget *window, const QString &name)
{
    const std::optional<QRect> saved = StoredWindowFrame(name);
    if (!window || !saved)
        return false;
    // The centre picks the screen, so a frame across two screens goes to the one that holds its
    // middle.
    QScreen *screen = QGuiApplication::screenAt(saved->center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // A frame saved on a screen that is gone or smaller comes back inside the screen we have.
    const QRect frame =
        ClampWindowFrame(*saved, screen ? screen->availableGeometry() : QRect(), window->minimumSize());
    window->resize(frame.size());
    window->move(frame.topLeft());
    return true;
}
