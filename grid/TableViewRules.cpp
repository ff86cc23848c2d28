#include "grid/TableViewRules.h"

#include "Common/ServerType.h"
#include "app/PreferenceDefaults.h"

namespace {

const QString kLimitUse = QStringLiteral("uselimit");
const QString kLimitRpp = QStringLiteral("rpp");

} // namespace

RecordLimit DefaultRecordLimit(const QVariantMap &preferences, int64_t applicationDefaultRpp)
{
    const QVariant limit = preferences.value(QStringLiteral("fLimitRecords"));
    const QVariant rpp = preferences.value(QStringLiteral("rpp"));
    if (!limit.isValid() || !rpp.isValid())
        return {true, applicationDefaultRpp};
    return {limit.toBool(), rpp.toLongLong()};
}

RecordLimit RecordLimitAtOpening(const QVariant &limitrecord, const RecordLimit &defaults)
{
    const QVariantMap entry = limitrecord.toMap();
    if (!entry.contains(kLimitUse) || !entry.contains(kLimitRpp))
        return defaults;
    return {entry.value(kLimitUse).toBool(), entry.value(kLimitRpp).toLongLong()};
}

QVariant LimitRecordToWrite(const RecordLimit &defaults, int64_t gridRpp, const QString &fieldText)
{
    const bool limited = gridRpp >= 0;
    if (!defaults.useLimit && !limited)
        return {};
    if (defaults.useLimit && limited && gridRpp == defaults.rpp)
        return {};
    return QVariantMap{{kLimitRpp, limited ? QString::number(gridRpp) : fieldText}, {kLimitUse, limited}};
}

QVariantMap FieldWidthsToWrite(const QVariantMap &widths, const QVariant &defaultColumnWidth)
{
    if (!defaultColumnWidth.isValid())
        return widths;
    const int64_t standard = defaultColumnWidth.toLongLong();
    QVariantMap kept;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        if (it.value().toLongLong() != standard)
            kept.insert(it.key(), it.value());
    }
    return kept;
}

QVariantMap TableWindowStateAtClose(const TableWindowClosingState &state, const QVariantMap &preferences,
                                    int64_t applicationDefaultRpp)
{
    QVariantMap record;
    record.insert(QStringLiteral("framestring"), state.framestring);
    record.insert(
        QStringLiteral("fieldwidth"),
        FieldWidthsToWrite(state.fieldwidth, preferences.value(QStringLiteral("DefaultColumnWidth"))));
    // The height and the display switches are kept where the grid differs from what the window would
    // take without them: the preference, or its default when it is not stored.
    const bool heightUntouched =
        state.rowHeightFromDefaults && *state.rowHeightFromDefaults == state.rowHeight;
    if (!heightUntouched && state.rowHeight != PreferenceNumber(preferences, "DefaultRowHeight"))
        record.insert(QStringLiteral("rowheight"), state.rowHeight);
    const QVariant limit = LimitRecordToWrite(DefaultRecordLimit(preferences, applicationDefaultRpp),
                                              state.gridRpp, state.recordsPerPageText);
    const bool untouched =
        state.limitFromDefaults && !LimitRecordToWrite(*state.limitFromDefaults, state.gridRpp, {}).isValid();
    if (limit.isValid() && !untouched)
        record.insert(QStringLiteral("limitrecord"), limit);
    const struct
    {
        const char *preference;
        const char *key;
        bool value;
    } switches[] = {{"fDefaultShowText", "showtextingrid", state.showtextingrid},
                    {"fDefaultShowImage", "showimageingrid", state.showimageingrid}};
    for (const auto &entry : switches) {
        if (PreferenceFlag(preferences, entry.preference) != entry.value)
            record.insert(QLatin1String(entry.key), entry.value);
    }
    record.insert(QStringLiteral("previewbfile"), state.previewbfile);
    record.insert(QStringLiteral("showeditor"), state.editorKind);
    if (state.wordwrap.isValid())
        record.insert(QStringLiteral("wordwrap"), state.wordwrap.toBool());
    if (!state.foreignkeys.isEmpty())
        record.insert(QStringLiteral("foreignkeys"), state.foreignkeys);
    bool anyHidden = false;
    for (const QVariant &shown : state.showcolumns)
        anyHidden = anyHidden || !shown.toBool();
    if (anyHidden)
        record.insert(QStringLiteral("showcolumns"), state.showcolumns);
    record.insert(QStringLiteral("showgridview"),
                  state.showgridview.isValid() ? state.showgridview.toBool() : true);
    return record;
}

bool ValidateCommit(const TransactionContext &c)
{
    if (c.nonTransactionalTable || c.editPending)
        return false;
    if (c.autoCommit && !c.transactionInAutoCommit)
        return false;
    return c.needCommit;
}

bool ValidateRollBack(const TransactionContext &c)
{
    if (c.nonTransactionalTable || c.editPending)
        return false;
    if (!c.autoCommit && c.needCommit)
        return true;
    return c.transactionInAutoCommit;
}

bool ValidateBeginTransaction(const TransactionContext &c)
{
    if (c.nonTransactionalTable || c.editPending || c.transactionInAutoCommit)
        return false;
    return c.autoCommit && !c.httpTunnel;
}

bool ValidateImportAndExport(const TransactionContext &c)
{
    if (c.nonTransactionalTable || c.editPending)
        return true;
    if (c.autoCommit && !c.transactionInAutoCommit)
        return true;
    return !c.needCommit; // uncommitted changes first
}

QString TableToolbarIdentifier(int serverType, bool autoCommit)
{
    const bool transactional = serverType == kServerTypeOracle || serverType == kServerTypeSQLite ||
                               serverType == kServerTypeSQLServer;
    return transactional && !autoCommit ? QStringLiteral("tableviewtoolbar_non_autocommit")
                                        : QStringLiteral("tableviewtoolbar_supporttransaction");
}

namespace {

QStringList transactionItems(bool isTable, bool autoCommit, bool transactionInAutoCommit)
{
    if (!isTable)
        return {};
    if (autoCommit && !transactionInAutoCommit)
        return {QStringLiteral("begin-transaction"), QStringLiteral("separator")};
    return {QStringLiteral("commit"), QStringLiteral("rollback"), QStringLiteral("separator")};
}

} // namespace

QStringList TableToolbarAllowedItems(bool isTable, bool autoCommit, bool transactionInAutoCommit)
{
    return transactionItems(isTable, autoCommit, transactionInAutoCommit) +
           QStringList{QStringLiteral("text"),          QStringLiteral("import"),    QStringLiteral("export"),
                       QStringLiteral("sort-custom"),   QStringLiteral("separator"), QStringLiteral("space"),
                       QStringLiteral("flexible-space")};
}

QStringList TableToolbarDefaultItems(bool isTable, bool autoCommit, bool transactionInAutoCommit)
{
    return transactionItems(isTable, autoCommit, transactionInAutoCommit) +
           QStringList{QStringLiteral("text"),   QStringLiteral("flexible-space"),
                       QStringLiteral("import"), QStringLiteral("export"),
                       QStringLiteral("space"),  QStringLiteral("sort-custom")};
}

QStringList TableToolbarItems(const QVariant &savedConfiguration, const QStringList &allowed,
                              const QStringList &defaults)
{
    const QVariant saved = savedConfiguration.toMap().value(QStringLiteral("TB Item Identifiers"));
    if (!saved.isValid())
        return defaults;
    QStringList items;
    for (const QString &item : saved.toStringList())
        if (allowed.contains(item))
            items.append(item);
    return items;
}

QString EditorKindTitleKey(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("image");
    case 2:
        return QStringLiteral("hex");
    case 3:
        return QStringLiteral("dyncol");
    default:
        return QStringLiteral("text");
    }
}

QStringList ExportAmountChoices(bool manyPages, bool filterApplied, bool rowsSelected)
{
    if (!manyPages && !filterApplied && !rowsSelected)
        return {};
    QStringList choices{QStringLiteral("alldata")};
    if (manyPages || filterApplied)
        choices.append(QStringLiteral("datainthispage"));
    if (rowsSelected)
        choices.append(QStringLiteral("dataofselectedrows"));
    return choices;
}

bool ValidateTableMenuItem(const QString &action, const TableMenuContext &c)
{
    if (c.withoutOpener.contains(action))
        return false;
    const auto is = [&](std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (action == QLatin1String(name))
                return true;
        return false;
    };
    const bool filterAndSort = !(c.isTable && c.batchState);
    if (is({"SetNULL:"}))
        return c.setNullAllowed;
    if (is({"Commit:"}))
        return ValidateCommit(c.transaction);
    if (is({"Rollback:"}))
        return ValidateRollBack(c.transaction);
    if (is({"BeginTransaction:"}))
        return ValidateBeginTransaction(c.transaction);
    if (is({"Import:", "Export:"}))
        return ValidateImportAndExport(c.transaction);
    if (is({"Ascending:", "Descending:"}))
        return c.browse && c.columnsSelectedOrEdited;
    if (is({"RemoveSorting:"}))
        return c.browse && c.hasSortings;
    // Custom Sort reloads as the other sort commands do: a pending edit would be lost.
    if (is({"CustomSort:"}))
        return c.browse;
    if (is({"ToggleFilterWizard:"}))
        return filterAndSort;
    // Applying or clearing the filter reloads page 1, which would drop a row typed but not saved.
    if (is({"FilterApply:"}))
        return c.browse;
    if (is({"FilterIncludeMatchingFocusedValue", "FilterExcludeMatchingFocusedValue",
            "FilterForMiscRelationsWithFocusedValue:", "FilterCustomValue",
            "JumpToRow:", "Find:", "FindNext:", "FindPrevious:"}))
        return c.browse;
    if (is({"RemoveAllFilters:"}))
        return c.browse && c.hasFilters;
    if (is({"AddRowButton:"}))
        return c.editSegmentEnabled[0];
    if (is({"DeleteRowButton:"}))
        return c.editSegmentEnabled[1];
    if (is({"ApplyButton:"}))
        return c.editSegmentEnabled[2];
    if (is({"CancelButton:"}))
        return c.editSegmentEnabled[3];
    if (is({"ReloadDataButton:"}))
        return c.reloadSegmentEnabled[0];
    if (is({"StopButton:"}))
        return c.reloadSegmentEnabled[1];
    if (is({"Raw:"}))
        return c.rowSelected;
    if (is({"FindAndReplace:"}))
        return c.browse && c.searchBarInData;
    if (action == QLatin1String("SetColumnWidth:") || action.startsWith(QLatin1String("CopyAs")))
        return c.gridAllows;
    return true;
}

std::optional<QRect> FrameFromSavedString(const QString &text)
{
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}
