/*
 * Holds the table designer's decisions as plain functions over values. Fixed tables drive which
 * pages a table type shows, how a page is named in help and in the status bar, and which type a
 * newly named field is guessed to have; the other functions work out grid movement, menu enabling,
 * row checks, name searches and the preview text. No function keeps state between calls: the
 * static lists are filled once and then just read. Callers gather facts from their widgets, pass
 * them in and act on the result, where an empty optional or a null pointer stands for no answer.
 */
#include "designers/table/TableDesignRules.h"

#include "platform/Localized.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

// The category number is not the page identifier: unique is category 4 on page "6", while trigger
// is category 6 on page "4". Compare a number with category and a page with pageIdentifier, never
// one with the other.
const DefinitionCategory kCategories[] = {
    {1, "field", "fields", TABLE_FIELD_ID},          {2, "index", "indexes", TABLE_INDEX_ID},
    {3, "foreignkey", "foreignkeys", TABLE_FKEY_ID}, {4, "unique", "uniques", TABLE_UNIQUE_ID},
    {5, "check", "checks", TABLE_CHECK_ID},          {6, "trigger", "triggers", TABLE_TRIGGER_ID},
    {401, "rule", "rules", TABLE_RULE_ID},           {402, "exclude", "excludes", TABLE_EXCLUDE_ID},
};

// The pages each table type drops; a type not listed drops none.
struct PagesRemoved
{
    int tableTypeID;
    QStringList removed;
};
const QList<PagesRemoved> &pagesRemovedByType()
{
    static const QList<PagesRemoved> rows = {
        {1, {TABLE_EXTERNAL_PROPERTIES_ID, TABLE_ACCESS_PARAMETERS_ID}},
        {2,
         {TABLE_INDEX_ID, TABLE_FKEY_ID, TABLE_TRIGGER_ID, TABLE_OPTION_ID, TABLE_UNIQUE_ID, TABLE_CHECK_ID,
          TABLE_COMMENT_ID}},
        {3, {TABLE_EXTERNAL_PROPERTIES_ID, TABLE_ACCESS_PARAMETERS_ID}},
        // A temporary or clustered table has no external properties, and nothing would send them.
        {4, {TABLE_EXTERNAL_PROPERTIES_ID, TABLE_ACCESS_PARAMETERS_ID}},
        {5, {TABLE_EXTERNAL_PROPERTIES_ID, TABLE_ACCESS_PARAMETERS_ID}},
    };
    return rows;
}

// The guess rules, first match wins; each names the entry of the type lists it picks.
enum GuessedKind { Text, WholeNumber, Decimal, Floating, Date };
struct GuessRule
{
    GuessedKind kind;
    QStringList suffixes, contained, exact;
};
// Order decides between rules that both fit: DATE_ID contains DATE but ends in ID, so the first
// rule makes it a whole number. Text has no rule, being what is left when none matches.
const QList<GuessRule> &guessRules()
{
    static const QList<GuessRule> rules = {
        {WholeNumber, {"ID", "NO", "NUM"}, {"QTY", "NUMBER"}, {"COUNT", "AGE"}},
        {Decimal, {"PRICE", "SALARY", "COST"}, {}, {}},
        {Floating, {}, {"SIZE", "HEIGHT", "WIDTH", "LENGTH", "WEIGHT", "SPEED", "DISTANCE"}, {}},
        {Date, {}, {"DATE", "TIME"}, {}},
    };
    return rules;
}
// Per kind, the type of each server type 0 to 6.
const std::array<std::array<const char *, 7>, 5> kGuessedTypes = {{
    {"VARCHAR", "varchar", "varchar", "VARCHAR2", "TEXT", "varchar", "varchar"},
    {"INTEGER", "int", "int4", "NUMBER", "INTEGER", "int", "int"},
    {"DECIMAL", "decimal", "decimal", "NUMBER", "REAL", "money", "decimal"},
    {"FLOAT", "double", "float8", "NUMBER", "REAL", "float", "double"},
    {"DATE", "datetime", "date", "DATE", "TEXT", "datetime2", "datetime"},
}};

// Expects the name already in upper case, as the rule words are. The exact list keeps short words
// from matching inside longer ones: COUNT matches as a whole name, ACCOUNT does not.
bool matches(const GuessRule &rule, const QString &upper)
{
    for (const QString &suffix : rule.suffixes)
        if (upper.endsWith(suffix))
            return true;
    for (const QString &part : rule.contained)
        if (upper.contains(part))
            return true;
    return rule.exact.contains(upper);
}

} // namespace

// The row returned belongs to the static table, so the caller may keep the pointer and must not
// free it.
const DefinitionCategory *DefinitionCategoryNumbered(int category)
{
    for (const DefinitionCategory &row : kCategories)
        if (row.category == category)
            return &row;
    return nullptr;
}

QString NameForDefinitionItemCategory(int category)
{
    const DefinitionCategory *row = DefinitionCategoryNumbered(category);
    return row ? QString::fromLatin1(row->nameKey) : QStringLiteral("?");
}

const QList<TableDesignPage> &TableDesignPages()
{
    static const QList<TableDesignPage> pages = {
        {TABLE_FIELD_ID, "fields", "FIELD"},
        {TABLE_INDEX_ID, "indexes", "INDEX"},
        {TABLE_FKEY_ID, "foreignkeys", "FK"},
        {TABLE_TRIGGER_ID, "triggers", "TRIGGER"},
        {TABLE_OPTION_ID, "options", "OPTION"},
        {TABLE_UNIQUE_ID, "uniques", "UNIQUE"},
        {TABLE_CHECK_ID, "checks", "CHECK"},
        {TABLE_RULE_ID, "", "RULE"},
        {TABLE_COMMENT_ID, "comment", "COMMENT"},
        {TABLE_EXTERNAL_PROPERTIES_ID, "externalproperties", "EXTERNAL"},
        {TABLE_ACCESS_PARAMETERS_ID, "accessparameters", "ACCESS"},
        {TABLE_STORAGE_ID, "", ""},
        {TABLE_EXCLUDE_ID, "", ""},
        {TABLE_PREVIEW_ID, "sqlpreview", "SQL"},
    };
    return pages;
}

// Starts from the full page table and filters it, so the order of that table is the order of the
// tabs. For type 2, eleven of the fourteen pages have a label and seven of those are removed,
// which leaves fields, external properties, access parameters and the preview.
QStringList PagesForTableType(int tableTypeID)
{
    QStringList removed;
    for (const PagesRemoved &row : pagesRemovedByType())
        if (row.tableTypeID == tableTypeID)
            removed = row.removed;
    QStringList pages;
    for (const TableDesignPage &page : TableDesignPages()) {
        const QString id = QString::fromLatin1(page.identifier);
        // Pages without a label are kinds Oracle lacks.
        if (*page.labelKey && !removed.contains(id))
            pages << id;
    }
    return pages;
}

// A page listed with an empty help subname, such as the storage page, gets the same fallback as an
// unknown identifier.
QString HelpSubnameOfPage(const QString &identifier)
{
    for (const TableDesignPage &page : TableDesignPages())
        if (identifier == QLatin1String(page.identifier) && *page.helpSubname)
            return QString::fromLatin1(page.helpSubname);
    return QStringLiteral("FIELD");
}

QString StatusTextForPage(const QString &identifier, qsizetype count)
{
    for (const DefinitionCategory &row : kCategories) {
        // Rules and exclusions have no page on Oracle.
        if (row.category > 6 || identifier != QLatin1String(row.pageIdentifier))
            continue;
        // The designer's bar reads "0 index" as it reads "1 index": the plural starts at two.
        const QString noun = LocalizedNoun(count < 2 ? 1 : count, QString::fromLatin1(row.nameKey),
                                           QString::fromLatin1(row.pluralKey));
        return QStringLiteral("%1 %2").arg(count).arg(noun.toLower());
    }
    // Empty, not none: the window keeps the last text for a tab that has no status at all.
    return QStringLiteral("");
}

// Works out the neighbouring cell first and then judges it by its row. With 5 columns and 3 rows,
// Tab from {2, 4} gives {3, 0}, one past the last row, hence AddRow; Shift-Tab from {0, 0} gives
// {-1, 4}, hence None.
TabStep FieldsGridTabStep(GridCell from, int columnCount, int rowCount, bool backwards)
{
    GridCell target = from;
    if (!backwards) {
        if (from.column + 1 >= columnCount)
            target = {from.row + 1, 0};
        else
            target = {from.row, from.column + 1};
    } else if (from.column > 0) {
        target = {from.row, from.column - 1};
    } else {
        target = {from.row - 1, columnCount - 1};
    }
    // The column test catches a grid without columns, where stepping back from column 0 yields
    // column -1.
    if (target.row < 0 || target.column < 0)
        return {TabStep::None, target};
    if (target.row == rowCount)
        return {TabStep::AddRow, target};
    return {TabStep::Move, target};
}

// The drop position counts the gaps between rows with the dragged row still in place. The gaps
// just above and just below that row change nothing. Moving down, taking the row out shifts the
// later ones up by one: from 1 to gap 4 lands at 3, while from 4 to gap 1 lands at 1.
std::optional<int> FieldDropIndex(int from, int to)
{
    if (to == from || to == from + 1)
        return std::nullopt;
    return from < to ? to - 1 : to;
}

// For example, unit_price on server type 5 ends in PRICE once upper-cased and gives money. A
// server type outside 0 to 6 gives a null string, which also keeps the table lookup below in
// range.
QString GuessedFieldType(const QString &name, int serverType)
{
    if (serverType < 0 || serverType >= 7)
        return QString();
    const QString upper = name.toUpper();
    GuessedKind kind = Text;
    for (const GuessRule &rule : guessRules())
        if (matches(rule, upper)) {
            kind = rule.kind;
            break;
        }
    // The kind is used as a row number, so the GuessedKind values and the rows of kGuessedTypes
    // must stay in the same order.
    return QString::fromLatin1(kGuessedTypes[kind][serverType]);
}

// The tests run from general permission to particular refusal, and the first that applies decides,
// so their order is part of the rule.
bool ValidateTableDesignMenuItem(const MenuItemFacts &item)
{
    if (item.tag == 100)
        return true;
    if (item.action == QLatin1String("NewButton:") || item.action == QLatin1String("Save") ||
        item.action == QLatin1String("SaveAs"))
        return true;
    // On other pages the two find commands are not refused here; they go on to the tests below
    // like other items.
    if (item.firstPageSelected &&
        (item.action == QLatin1String("Find:") || item.action == QLatin1String("FindNext:")))
        return true;
    if (!item.inEditMenu)
        return true;
    // These two refusals must precede the onEditItemTagged0 test, which would otherwise enable the
    // items.
    if (item.tag == 101 && item.tableHasName)
        return false;
    if (item.tag == 102 && item.externalTable)
        return false;
    if (item.onEditItemTagged0)
        return true;
    // The preview page's identifier is not a number and converts to 0, so the flag is needed to
    // keep it from matching an Edit item tagged 0.
    bool numeric = false;
    const int pageNumber = item.selectedPage.toInt(&numeric);
    return numeric && item.editItemTag == pageNumber;
}

std::optional<IncompleteRow> FirstIncompleteField(const QList<FieldRowFacts> &rows, int skip)
{
    for (int row = 0; row < rows.size(); ++row) {
        if (row == skip)
            continue;
        const FieldRowFacts &field = rows[row];
        if (field.name.isEmpty() || field.type.isEmpty())
            return IncompleteRow{row, field.name.isEmpty() ? QStringLiteral("Name") : QStringLiteral("Type")};
    }
    return std::nullopt;
}

// CHAR is left out because Oracle gives it a length of 1 when none is written.
bool FieldKindNeedsSize(int fieldKind)
{
    return fieldKind == kFieldKindVarchar || fieldKind == kFieldKindNvarchar || fieldKind == kFieldKindRaw;
}

// A day-to-second interval shows two precision rows, one for the days and one for the fractional
// seconds; a year-to-month interval shows just the first. A kind not tested here leaves all rows
// off and the label key empty.
FieldPaneRows PaneRowsForField(int fieldKind, int serverVersion)
{
    FieldPaneRows rows;
    rows.sizeUnit = serverVersion >= 90000 && (fieldKind == kFieldKindChar || fieldKind == kFieldKindVarchar);
    rows.intervalPrecision =
        fieldKind == kFieldKindIntervalYearToMonth || fieldKind == kFieldKindIntervalDayToSecond;
    if (fieldKind == kFieldKindIntervalYearToMonth)
        rows.intervalLabelKey = QStringLiteral("yearprecision");
    else if (fieldKind == kFieldKindIntervalDayToSecond)
        rows.intervalLabelKey = QStringLiteral("dayprecision");
    rows.fractionalSecond = fieldKind == kFieldKindIntervalDayToSecond || fieldKind == kFieldKindTimestamp ||
                            fieldKind == kFieldKindTimestampWithZone;
    rows.userDefinedType = fieldKind == kFieldKindUserDefined;
    return rows;
}

// The bounds are written as the last number excluded: compression starts at 92000, row movement at
// 81000 and the last index column at 90000. An ordinary table on 90000 therefore shows cache and
// row movement but no compression.
OptionsPageLayout OptionsPageLayoutFor(int serverVersion, bool indexOrganized)
{
    OptionsPageLayout layout;
    layout.compression = serverVersion > 91999 && !indexOrganized;
    layout.cache = !indexOrganized;
    layout.rowMovement = serverVersion > 80999 && !indexOrganized;
    layout.indexOrganized = indexOrganized;
    layout.lastIndexColumn = indexOrganized && serverVersion > 89999;
    return layout;
}

QStringList CompressionItems(int serverVersion)
{
    QStringList items = {QString(), QStringLiteral("COMPRESS"), QStringLiteral("NOCOMPRESS")};
    // Newer choices go at the end, so the first three keep their positions on every version.
    if (serverVersion >= 110000)
        items << QStringLiteral("COMPRESS FOR ALL OPERATIONS")
              << QStringLiteral("COMPRESS FOR DIRECT_LOAD OPERATIONS");
    return items;
}

// " 12abc" reads 12 and "abc" reads 0. A number too large for 64 bits also reads 0, which is what
// toLongLong returns on overflow.
qint64 LeadingInteger(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?\\d+"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured().trimmed().toLongLong() : 0;
}

// With fields A, B, C, D at key positions 1, 2, 0, 0 there are two key columns: A is left out, B
// stays as the last of the key, and C and D stay as non-key fields. A field beyond the end of
// keyPositions reads 0 and counts as outside the key.
QStringList LastIndexColumnChoices(const QStringList &fields, const QList<int> &keyPositions)
{
    int keyColumns = 0;
    for (int position : keyPositions)
        keyColumns += position > 0 ? 1 : 0;
    QStringList choices;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int position = keyPositions.value(i);
        if (position == 0 || position >= keyColumns)
            choices << fields[i];
    }
    return choices;
}

std::optional<FieldNameMatch> FindFieldName(const QStringList &names, int start, const QString &text,
                                            int mode, bool matchCase)
{
    const int count = static_cast<int>(names.size());
    if (count == 0 || text.isEmpty())
        return std::nullopt;
    // The empty list has to be ruled out before this, since clamp needs an upper bound not below
    // the lower one.
    start = std::clamp(start, 0, count - 1);
    const bool backwards = mode == 2;
    int first = start;
    if (mode == 1)
        first = start + 1 == count ? 0 : start + 1;
    else if (backwards)
        first = start == 0 ? count - 1 : start - 1;
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Visits each row once. In modes 1 and 2 the starting row comes last, so a single match is
    // found again: with three rows and start 2, mode 1 looks at 0, 1, 2.
    for (int step = 0, row = first; step < count; ++step) {
        const qsizetype at = backwards ? names[row].lastIndexOf(text, -1, sensitivity)
                                       : names[row].indexOf(text, 0, sensitivity);
        if (at >= 0)
            return FieldNameMatch{row, at, text.size()};
        row = backwards ? (row == 0 ? count - 1 : row - 1) : (row + 1 == count ? 0 : row + 1);
    }
    return std::nullopt;
}

QList<int> RowsMatchingFieldName(const QStringList &names, const QString &text, bool matchCase)
{
    QList<int> rows;
    // Every string contains the empty one, so without this test an empty search would match all
    // rows.
    if (text.isEmpty())
        return rows;
    for (int row = 0; row < names.size(); ++row)
        if (names[row].contains(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive))
            rows << row;
    return rows;
}

QString TidyPreviewStatement(const QString &statement)
{
    // Both prefixes are twelve characters long, hence left(12). The trimmed copy serves the test
    // alone; the scan below runs over the statement as given.
    const QString start = statement.trimmed().left(12).toUpper();
    if (!start.startsWith(QLatin1String("ALTER TABLE ")) && !start.startsWith(QLatin1String("CREATE TABLE")))
        return statement;
    QString out;
    out.reserve(statement.size());
    // A doubled quote inside a literal closes and reopens it at once, so the state stays right.
    QChar quote;
    for (const QChar ch : statement) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))) {
            // Only blanks are merged, so line breaks and tabs stay. A blank after a closing quote
            // is kept, because the last character written is then the quote.
            continue;
        }
        out += ch;
    }
    // A quote still open at the end means the trailing blanks belong to its text, so they stay.
    while (quote.isNull() && out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}
