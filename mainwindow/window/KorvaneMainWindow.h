#pragma once

#include "ui/tabs/TabControlEnclosingWindow.h"

class KorvaneMain;

// The main window: closing it asks the controller first (the platform's quit cannot be vetoed).
class KorvaneMainWindow : public TabControlEnclosingWindow
{
    Q_OBJECT
public:
    explicit KorvaneMainWindow(KorvaneMain *controller);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    KorvaneMain *m_controller;
};
