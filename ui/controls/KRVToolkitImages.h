#pragma once

#include <QPixmap>
#include <QString>

// A named image of the toolkit: the bundle's resource file when there is one ("<name>.png" or
// "<name>.tiff" in the resources folder), else the toolkit's own drawing of it (close buttons, quota
// badges, the bar pop-ups' "arrowdown"), else a null pixmap.
QPixmap KRVToolkitImage(const QString &name);
