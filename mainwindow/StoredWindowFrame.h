#pragma once

// A window's frame kept in the user defaults under a name, as "x y width height".

#include <QRect>
#include <QString>
#include <optional>

class QWidget;

std::optional<QRect> StoredWindowFrame(const QString &name);
void StoreWindowFrame(const QString &name, const QRect &frame);
// Places the window by the frame stored under the name, kept inside the screen it falls on; leaves it
// where it is when there is none. Answers whether a frame was applied.
bool PlaceWindowByStoredFrame(QWidget *window, const QString &name);
