#pragma once

// Saves a picture of a window when KORVANE_SCREENSHOT_DIR names a folder: the tests that show a
// window a user sees can be run under a virtual display to look at it.

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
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
