#pragma once

// The rules the import wizard's pages apply to their values, apart from any widget: field matching,
// the modes a job may use, the check options, the type list, the locale's date and time formats, the
// row fields' starting values, the nearest item of a chooser and the file a profile name is saved as.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class ImportFieldMapping;
class ImportSourceField;

// Existing table: each target field takes the source field of its name (upper case, whole names;
// the last equal one wins), or the source field at its position, or none.
void SmartMatchAll(ImportFieldMapping &mapping);
void DirectMatchAll(ImportFieldMapping &mapping);
void UnmatchAll(ImportFieldMapping &mapping);

// One enabled source as the mode page sees it.
struct ImportTargetState
{
    bool newTable = true;
    bool hasKey = false;
};
// Which of the five modes (Append, Update, UpdateAppend, Delete, Copy) may be chosen.
std::array<bool, 5> EnabledImportModes(const QList<ImportTargetState> &targets);

// The check option of a menu item's tag: its bit of value 4 limits it to the selected rows, its two
// lowest bits choose check (0), uncheck (1), invert (2) or nothing (3).
constexpr int kCheckOptionSelectedOnly = 4;
void ApplyImportCheckOption(int tag, const QList<ImportSourceField *> &all, const QList<int> &selectedRows);

// A new table's type list: the schema's types, without "BFILE" on Oracle.
QStringList ImportFieldTypeList(QStringList types, int32_t serverType);

// The date order ("MDY", "DMY", ...) and date delimiter a short date format shows, and the time
// delimiter of a short time format. An order not found is empty; a delimiter not found, or only a
// blank, is the default.
struct ImportDateFormatScan
{
    QString order;
    QChar delimiter;
};
ImportDateFormatScan ScanShortDateFormat(const QString &format);
QChar ScanShortTimeFormat(const QString &format);
// The six order keys in code order ("mdy", "dmy", "ymd", "ydm", "dym", "myd").
const QStringList &ImportDateOrderKeys();

// The row fields of step 4 before the user types in them, for an import type: a delimited text file
// names its fields in its first line and its data follows; the other formats name their fields
// themselves, so nothing is skipped (empty fields take their defaults when step 4 is left).
struct ImportRowDefaults
{
    QString fieldNameRow, firstRow;
};
ImportRowDefaults ImportRowDefaultsOfType(int32_t type);

// End of editing in a chooser: the item equal to the text, else (exact false) the first item that
// begins with it or that it begins with, else the first item; -1 for an empty list.
int NearestChooserItem(const QStringList &items, const QString &text, bool *exact);

// The file a profile named by the user is saved as in folder: the extension replaced by ext unless
// it is ext already. Empty for a name that holds NUL, "/" or a line end, or that would leave folder.
QString ImportProfileSavePath(const QString &folder, const QString &name, const QString &ext);
