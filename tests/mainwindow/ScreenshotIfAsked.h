#pragma once

// Saves a picture of a window when KORVANE_SCREENSHOT_DIR names a folder: the tests that show a
// window a user sees can be run under a virtual display to look at it.

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

inline void SaveScreenshotIfAsked(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty() || !window)
        return;
    QCoreApplication::processEvents();
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The whole screen, as the user sees which window is in front and the box over it, once the box given is
// on the screen.
inline void SaveScreenIfAsked(const QString &name, QWidget *shown = nullptr)
{
    const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    QScreen *screen = QGuiApplication::primaryScreen();
    if (folder.isEmpty() || !screen)
        return;
    if (shown && QTest::qWaitForWindowExposed(shown, 5000))
        QTest::qWait(50); // its first paint
    QDir().mkpath(folder);
    screen->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
