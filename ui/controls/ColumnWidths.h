#pragma once

class QHeaderView;

// Gives a column the width asked for, or more where its header's title needs more, so that a window
// never opens with a cut title ("ompoun" for "Compound"). The user may still narrow it.
void SetColumnWidthShowingTitle(QHeaderView *header, int column, int width);
