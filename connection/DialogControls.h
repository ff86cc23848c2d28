#pragma once

// Null-safe reads and writes of the connection dialog's controls: a control a server type does not
// show is never made.

#include <QCheckBox>
#include <QWidget>

inline void enable(QWidget *w, bool on)
{
    if (w)
        w->setEnabled(on);
}

inline bool ticked(const QCheckBox *box)
{
    return box && box->isChecked();
}
