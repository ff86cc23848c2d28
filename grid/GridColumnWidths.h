#pragma once

// Column widths by column identifier as the user gave them; the header applies them in whole pixels.
// A header of its own: the query window keeps them per result without the grid's other names.

#include <QHash>
#include <QString>

using GridColumnWidths = QHash<QString, double>;
