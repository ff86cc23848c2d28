#pragma once

// Driving the source designers: acting on a modal window once it shows, a double click in a list.

#include "DesignersOnDemo.h"
#include "designers/source/StoredProcedureView_oracle.h"
#include "support/DemoUnits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the next modal window of that name once it shows.
inline void whenModal(const char *name, std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String(name))
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// The main window on the demo schema with its units and the source designers installed as the
// program installs them, shown at a size that fits the designers' pages.
class SourceDesignersOnDemo : public DesignersOnDemo
{
protected:
    QStringList beforeStart() const override { return DemoUnitStatements(); }
    void SetUp() override
    {
        DesignersOnDemo::SetUp();
        InstallSourceDesigners();
        main->window()->resize(1100, 700);
        main->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    }
};
