#pragma once

#include "ui/controls/ColorOutlineView.h"

#include <functional>

// The object list of the main window: copy and paste go to the controller.
class KorvaneMainColorOutlineView : public ColorOutlineView
{
    Q_OBJECT
public:
    using ColorOutlineView::ColorOutlineView;
    std::function<void()> copy, paste;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
