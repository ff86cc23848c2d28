#include "ui/controls/ColumnWidths.h"

#include <QHeaderView>
#include <algorithm>

void SetColumnWidthShowingTitle(QHeaderView *header, int column, int width)
{
    if (!header)
        return;
    // The hint measures the title in the header's own font, with its margins and sort mark.
    header->resizeSection(column, std::max(width, header->sectionSizeHint(column)));
}
