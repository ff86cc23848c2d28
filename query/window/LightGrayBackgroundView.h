#pragma once

// A plain view that paints the control background colour before drawing its children, for layouts
// that need an opaque backdrop behind a builder.

#include <QWidget>

class LightGrayBackgroundView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};
