#pragma once

// The test plays the user at a modal window or a pop-up: acts on the next one once it shows (of that
// object name when one is given). Only within the test that asked: a window that never came is not
// answered in a later test, and the poll ends with the test.

#include <QApplication>
#include <QGuiApplication>
#include <QLatin1String>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

// The window system has made the shown pop-up the focus window, as it has before a user can act on it.
// The offscreen platform does it by a queued event: acted on before that event, the pop-up is gone
// when the event makes it the focus window, and the window below is left without focus (a cell's editor
// then closes as if the user had gone to another program).
inline bool Settled(QWidget *shown)
{
    return QGuiApplication::platformName() != QLatin1String("offscreen") || !shown->windowHandle() ||
           QGuiApplication::focusWindow() == shown->windowHandle();
}

// Acts on the window `showing` answers once it shows (of that object name when one is given).
inline void WhenShown(QWidget *(*showing)(), const char *name, std::function<void(QWidget *)> act,
                      bool (*settled)(QWidget *) = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    const ::testing::TestInfo *asking = ::testing::UnitTest::GetInstance()->current_test_info();
    QObject::connect(timer, &QTimer::timeout, [timer, showing, name, act = std::move(act), asking, settled] {
        const bool sameTest = ::testing::UnitTest::GetInstance()->current_test_info() == asking;
        QWidget *shown = sameTest ? showing() : nullptr;
        if (sameTest &&
            (!shown || (name && shown->objectName() != QLatin1String(name)) || (settled && !settled(shown))))
            return;
        timer->stop();
        timer->deleteLater();
        if (shown)
            act(shown);
    });
    timer->start();
}

inline void WhenModal(const char *name, std::function<void(QWidget *)> act)
{
    WhenShown([] { return QApplication::activeModalWidget(); }, name, std::move(act));
}

// The same for the next pop-up (a menu), shown with popup() or run with exec().
inline void WhenPopup(const char *name, std::function<void(QWidget *)> act)
{
    WhenShown([] { return QApplication::activePopupWidget(); }, name, std::move(act), Settled);
}

inline void WhenModal(std::function<void(QWidget *)> act)
{
    WhenModal(nullptr, std::move(act));
}
