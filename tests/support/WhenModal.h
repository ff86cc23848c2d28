#pragma once

// The test plays the user at a modal window: acts on the next one once it shows (of that object name
// when one is given). Only within the test that asked: a window that never came is not answered in a
// later test, and the poll ends with the test.

#include <QApplication>
#include <QLatin1String>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

inline void WhenModal(const char *name, std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    const ::testing::TestInfo *asking = ::testing::UnitTest::GetInstance()->current_test_info();
    QObject::connect(timer, &QTimer::timeout, [timer, name, act = std::move(act), asking] {
        const bool sameTest = ::testing::UnitTest::GetInstance()->current_test_info() == asking;
        QWidget *modal = sameTest ? QApplication::activeModalWidget() : nullptr;
        if (sameTest && (!modal || (name && modal->objectName() != QLatin1String(name))))
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            act(modal);
    });
    timer->start();
}

inline void WhenModal(std::function<void(QWidget *)> act)
{
    WhenModal(nullptr, std::move(act));
}
