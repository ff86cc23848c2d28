#pragma once

// The table designer's rules that need no widget: the definition item categories, the pages and
// which table types keep them, the change-status marks, the Tab walk of the fields grid, the drop
// index of a dragged field, the type guess of a newly named field, the status bar text, the Edit
// menu rule and the complete-row rule of the fields.

#include <QString>
#include <QStringList>
#include <optional>

// Definition item status as the table model reads it.
enum DefinitionStatus : int {
    kDefinitionUnchanged = -1,
    kDefinitionDeleted = 9,
    kDefinitionNew = 12,
    kDefinitionChanged = 13,
};

// A field edit: -1 becomes 13, 12, 13 and 9 stay.
inline int FieldMark(int status)
{
    return status & kDefinitionChanged;
}
// An edit of any other row: only -1 becomes 13.
inline int MarkChanged(int status)
{
    return status == kDefinitionUnchanged ? kDefinitionChanged : status;
}

// One definition kind of the designer: its category number, its localisation keys (singular and
// the plural the status bar uses) and the page that shows it.
struct DefinitionCategory
{
    int category;
    const char *nameKey;
    const char *pluralKey;
    const char *pageIdentifier;
};
// The category of that number; none for a number no kind has.
const DefinitionCategory *DefinitionCategoryNumbered(int category);
// The singular key, or "?" for a number no kind has.
QString NameForDefinitionItemCategory(int category);

inline constexpr char TABLE_FIELD_ID[] = "1";
inline constexpr char TABLE_INDEX_ID[] = "2";
inline constexpr char TABLE_FKEY_ID[] = "3";
inline constexpr char TABLE_TRIGGER_ID[] = "4";
inline constexpr char TABLE_OPTION_ID[] = "5";
inline constexpr char TABLE_UNIQUE_ID[] = "6";
inline constexpr char TABLE_CHECK_ID[] = "7";
inline constexpr char TABLE_RULE_ID[] = "8";
inline constexpr char TABLE_COMMENT_ID[] = "9";
inline constexpr char TABLE_EXTERNAL_PROPERTIES_ID[] = "10";
inline constexpr char TABLE_ACCESS_PARAMETERS_ID[] = "11";
inline constexpr char TABLE_STORAGE_ID[] = "12";
inline constexpr char TABLE_EXCLUDE_ID[] = "13";
inline constexpr char TABLE_PREVIEW_ID[] = "preview";

// One page of the designer: its identifier, its label key (empty for pages Oracle lacks) and its
// help subname.
struct TableDesignPage
{
    const char *identifier;
    const char *labelKey;
    const char *helpSubname;
};
// Every page identifier in the page table's order, the preview last.
const QList<TableDesignPage> &TableDesignPages();
// The pages an Oracle table of that type shows, in order, the preview last.
QStringList PagesForTableType(int tableTypeID);
// The help subname of a page: "FIELD" for one not in the table.
QString HelpSubnameOfPage(const QString &identifier);

// The status bar text of a page showing count items of a kind: "%lu %@" with the lower-cased
// singular below 2 and the plural from 2 on; empty for a page that lists no kind.
QString StatusTextForPage(const QString &identifier, qsizetype count);

// A grid cell.
struct GridCell
{
    int row;
    int column;
    bool operator==(const GridCell &) const = default;
};
// What Tab or Shift-Tab does from a cell of the fields grid.
struct TabStep
{
    enum Kind { None, AddRow, Move } kind;
    GridCell target;
};
TabStep FieldsGridTabStep(GridCell from, int columnCount, int rowCount, bool backwards);

// Where a field dragged from row from and dropped between rows before row to lands in the grid's
// list; none when it stays where it is.
std::optional<int> FieldDropIndex(int from, int to);

// The type a field named name gets on a server type (index into the type lists; 3 Oracle) when
// its type is still empty.
QString GuessedFieldType(const QString &name, int serverType);

// The facts the Edit menu rule reads of one menu item.
struct MenuItemFacts
{
    int tag = 0;
    QString action; // the command, such as "Save" or "Find:"
    bool firstPageSelected = false;
    bool inEditMenu = false; // its menu is a submenu of the main menu's Edit menu
    bool onEditItemTagged0 = false;
    int editItemTag = -1; // the tag of the Edit menu item its menu hangs on
    bool tableHasName = false;
    bool externalTable = false;
    QString selectedPage; // the identifier of the selected page
};
bool ValidateTableDesignMenuItem(const MenuItemFacts &item);

// A field row as the field check sees it.
struct FieldRowFacts
{
    QString name;
    QString type;
};
// The first incomplete field, skipping row skip (-1 skips none), and the column to edit there
// ("Type" when the name is filled, else "Name").
struct IncompleteRow
{
    int row;
    QString column;
};
std::optional<IncompleteRow> FirstIncompleteField(const QList<FieldRowFacts> &rows, int skip);

// Oracle field kinds the field pane tells apart (the field's Oracle type number).
enum OracleFieldKind : int {
    kFieldKindChar = 4,
    kFieldKindIntervalDayToSecond = 10,
    kFieldKindIntervalYearToMonth = 11,
    kFieldKindNvarchar = 17,
    kFieldKindRaw = 18,
    kFieldKindTimestamp = 20,
    kFieldKindTimestampWithZone = 21,
    kFieldKindVarchar = 23,
    kFieldKindUserDefined = 24,
};
// The rows of the field pane below the default value and the comment for a field of that kind on a
// server of that version, and the label key of the interval precision row.
struct FieldPaneRows
{
    bool sizeUnit = false;
    bool intervalPrecision = false;
    bool fractionalSecond = false;
    bool userDefinedType = false;
    QString intervalLabelKey; // "yearprecision" or "dayprecision"
    bool operator==(const FieldPaneRows &) const = default;
};
FieldPaneRows PaneRowsForField(int fieldKind, int serverVersion);
// The kinds the server takes only with a size: the variable-length texts and RAW.
bool FieldKindNeedsSize(int fieldKind);

// The options page's rows a server version and the table type show (the rest are hidden, and the
// rows below move up).
struct OptionsPageLayout
{
    bool compression = true;
    bool cache = true;
    bool rowMovement = true;
    bool indexOrganized = false; // key compression, PCTTHRESHOLD, mapping table, overflow
    bool lastIndexColumn = false;
    bool operator==(const OptionsPageLayout &) const = default;
};
OptionsPageLayout OptionsPageLayoutFor(int serverVersion, bool indexOrganized);
// The compression pop-up's items, the empty one (not given) first.
QStringList CompressionItems(int serverVersion);
// A degree or prefix length as typed: its leading integer; text that starts with none reads 0.
qint64 LeadingInteger(const QString &text);
// The last index column list: the fields not in the primary key and the key's last column, in
// field order. keyPositions holds each field's position in the key (0: not in it).
QStringList LastIndexColumnChoices(const QStringList &fields, const QList<int> &keyPositions);

// Find among the field names: mode 0 looks from row start itself, 1 from the next row, 2 from the
// previous one (backwards, and the last occurrence within a name), wrapping around once.
struct FieldNameMatch
{
    int row;
    qsizetype location;
    qsizetype length;
};
std::optional<FieldNameMatch> FindFieldName(const QStringList &names, int start, const QString &text,
                                            int mode, bool matchCase);
// The rows whose name holds the text, in order.
QList<int> RowsMatchingFieldName(const QStringList &names, const QString &text, bool matchCase);

// A generated CREATE or ALTER TABLE statement as the preview shows it: the blanks where its clauses
// meet made one, none at the end; quoted names and literals, and any other statement, as they are.
QString TidyPreviewStatement(const QString &statement);
