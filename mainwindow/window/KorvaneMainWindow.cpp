#include "mainwindow/window/KorvaneMainWindow.h"

#include "mainwindow/KorvaneMain.h"

#include <QCloseEvent>

KorvaneMainWindow::KorvaneMainWindow(KorvaneMain *controller) : m_controller(controller) {}

void KorvaneMainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, so it asks as Quit does.
    if (!m_controller || m_controller->hasClosed()) {
        event->accept();
        return;
    }
    event->ignore();
    QMetaObject::invokeMethod(m_controller, &KorvaneMain::terminate, Qt::QueuedConnection);
}
