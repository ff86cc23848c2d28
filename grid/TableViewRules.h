#pragma once

#include <optional>

// The rules of the table data window's per-table state record, without a widget: the record limit
// taken at opening and written at close, the column widths kept, and the record built at close.

#include <QRect>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>

// The limit pair of a grid: whether records are limited and the rows per page.
struct RecordLimit
{
    bool useLimit = true;
    int64_t rpp = 1000;
    bool operator==(const RecordLimit &) const = default;
};

// The pair from the preferences "fLimitRecords" and "rpp"; when either is missing, YES and the
// application's default rows per page.
RecordLimit DefaultRecordLimit(const QVariantMap &preferences, int64_t applicationDefaultRpp);
// The pair at opening: the record's "limitrecord" entry when it has both keys, else the default.
RecordLimit RecordLimitAtOpening(const QVariant &limitrecord, const RecordLimit &defaults);
// The "limitrecord" entry to write at close, or an invalid value when the grid's limit matches the
// default. gridRpp is -1 when unlimited; fieldText is the rows-per-page field's text.
QVariant LimitRecordToWrite(const RecordLimit &defaults, int64_t gridRpp, const QString &fieldText);

// The widths kept at close: entries equal to the preference "DefaultColumnWidth" (as integers)
// are dropped when that preference exists.
QVariantMap FieldWidthsToWrite(const QVariantMap &widths, const QVariant &defaultColumnWidth);

// The frame of a saved-frame string "x y w h"; none unless it is four integers with a width and a
// height above 0.
std::optional<QRect> FrameFromSavedString(const QString &text);

// What the window knows at close, and the record it writes.
struct TableWindowClosingState
{
    QString framestring;
    QVariantMap fieldwidth;
    double rowHeight = 0;
    int64_t gridRpp = -1;
    QString recordsPerPageText;
    bool showtextingrid = true;
    bool showimageingrid = false;
    bool previewbfile = false;
    int editorKind = -1;
    // The stored word-wrap choice, written back unchanged (invalid: none).
    QVariant wordwrap;
    QVariantList foreignkeys;
    // Column name to shown; only kept when at least one column is hidden.
    QVariantMap showcolumns;
    // The value read at opening, written back unchanged (invalid: none read).
    QVariant showgridview;
    // The limit the window took from the preferences at opening (none: it took a stored one). A grid
    // still at that limit writes none, so a limit changed in Preferences meanwhile applies next time.
    std::optional<RecordLimit> limitFromDefaults;
    // The height the grid took from the preferences at opening (none: it took a stored one). A grid still
    // at it writes none, though the grid shows the height a little taller than the preference asked.
    std::optional<double> rowHeightFromDefaults;
};
QVariantMap TableWindowStateAtClose(const TableWindowClosingState &state, const QVariantMap &preferences,
                                    int64_t applicationDefaultRpp);

// What the transaction commands of a table window depend on.
struct TransactionContext
{
    bool nonTransactionalTable = false; // a MySQL or MariaDB table whose known type is not InnoDB
    bool editPending = false;           // the grid is not browsing or batch editing
    bool autoCommit = true;
    bool transactionInAutoCommit = false;
    bool needCommit = false;
    bool httpTunnel = false;
};
bool ValidateCommit(const TransactionContext &c);
bool ValidateRollBack(const TransactionContext &c);
bool ValidateBeginTransaction(const TransactionContext &c);
bool ValidateImportAndExport(const TransactionContext &c);

// The tool bar of a table window: its identifier (which keys its saved item list), the items it
// may show and those it shows by default. Spaces are "space" and "flexible-space", separators
// "separator".
QString TableToolbarIdentifier(int serverType, bool autoCommit);
QStringList TableToolbarAllowedItems(bool isTable, bool autoCommit, bool transactionInAutoCommit);
QStringList TableToolbarDefaultItems(bool isTable, bool autoCommit, bool transactionInAutoCommit);
// The items shown: the saved list's allowed items in its order, else the defaults.
QStringList TableToolbarItems(const QVariant &savedConfiguration, const QStringList &allowed,
                              const QStringList &defaults);

// The value editor kinds of the window's editor buttons: the localised title key of kinds 0 to 3
// (any other kind is the text editor's).
QString EditorKindTitleKey(int kind);

// The choices of the export amount dialog (localisation keys, in order); empty when the dialog is not
// shown and the whole object is exported.
QStringList ExportAmountChoices(bool manyPages, bool filterApplied, bool rowsSelected);

// What the window's menu items depend on.
struct TableMenuContext
{
    bool browse = true;      // the grid's state is browse
    bool isTable = true;     // a table, not a view
    bool batchState = false; // the grid's state is batch edit
    bool columnsSelectedOrEdited = false;
    bool hasSortings = false;
    bool hasFilters = false;
    bool editSegmentEnabled[4] = {}; // add, delete, post, cancel
    bool reloadSegmentEnabled[2] = {};
    bool rowSelected = false;
    bool searchBarInData = false;
    bool setNullAllowed = false;
    bool gridAllows = true; // the grid's own answer for the items it validates
    TransactionContext transaction;
    // The commands whose window has no opener installed.
    QStringList withoutOpener;
};
// Whether the item of that action (its selector name, "Ascending:") is enabled.
bool ValidateTableMenuItem(const QString &action, const TableMenuContext &c);
