#pragma once

// Column widths and order of a table kept in the user defaults under its autosave name: restored now,
// stored again whenever the user resizes or moves a column.

class QHeaderView;
class QString;

void AutosaveTableColumns(QHeaderView *header, const QString &autosaveName);
