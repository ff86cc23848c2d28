#pragma once

#include <QIcon>
#include <QString>

// Our own pictures by name (object kinds, their states, the bottom bar's commands), drawn by
// scripts/draw-object-icons.py at the sizes they are shown; a null icon for a name without one.
// Each name is read once and the same icon handed out again.
QIcon OwnIcon(const QString &name);
