#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// Our own pictures by name (object kinds, their states, the bottom bar's commands), drawn by
// scripts/draw-object-icons.py at the sizes they are shown; a null icon for a name without one.
// Each name is read once and the same icon handed out again.
QIcon OwnIcon(const QString &name);
// The same picture as an image, decoded on each call (any thread); a null image for a name without one.
QImage OwnImage(const QString &name);
