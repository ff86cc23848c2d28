#pragma once

// The new-query button beside every tab strip: a borderless button on the grey of the strip's list
// button, darker while its window is the active one.

#include <QToolButton>

class TabNewQueryButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TabNewQueryButton(QWidget *parent = nullptr);
    // The background in an active (main) window or not.
    static QColor backgroundColor(bool mainWindow);

protected:
    void paintEvent(QPaintEvent *event) override;
};
