#pragma once

#include "ui/controls/ColorOutlineView.h"

#include <functional>

// The object list of the main window: the copy and paste keys go to the controller.
class KorvaneMainColorOutlineView : public ColorOutlineView
{
    Q_OBJECT
public:
    using ColorOutlineView::ColorOutlineView;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
