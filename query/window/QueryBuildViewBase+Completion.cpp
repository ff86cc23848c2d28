// The completion entries the window gives its editor: the engine's candidates at the caret, the holder
// schema's tables and views where a table may stand, its functions and the built-in ones where an
// expression may stand, and a table's columns after its qualifier's dot or for a word being typed.

#include "query/window/QueryBuildViewBase.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnection.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/Keywords.h"
#include "platform/Task.h"

#include <QPointer>

namespace {

// Images of the completion list by candidate mask.
struct MaskImage
{
    int mask;
    int image;
};
constexpr MaskImage kMaskImages[] = {{1, 1}, {2, 20}, {4, 11}, {8, 11}, {128, 13}};
constexpr int kTableImage = 11;
constexpr int kViewImage = 12;
constexpr int kColumnImage = 20;
constexpr int kFunctionImage = 13;
// Candidate masks and desired kinds of the engine.
constexpr int kTableMask = 4;
constexpr int kAliasMask = 8;
constexpr int kSchemaType = 1;
constexpr int kColumnType = 2;
constexpr int kTableType = 4;
// The schema's lists completion reads.
constexpr int kCompletionListTypes[] = {kTypeIdTable, kTypeIdView, kTypeIdFunction};

QString entryWithImage(const QString &name, int image)
{
    return name + QChar(1) + QString::number(image);
}

void appendOnce(QStringList &entries, const QString &entry)
{
    if (!entry.isEmpty() && !entries.contains(entry))
        entries << entry;
}

// Reads one of the lists of the schema (activated first, as a load does), without an alert: completion
// fails silently. False when the read failed or was cut.
bool loadSchemaList(TAdmSchema &schema, int typeId)
{
    if (!schema.Active() && !schema.Activate())
        return false;
    switch (typeId) {
    case kTypeIdTable:
        return schema.RealGetTables(false, false);
    case kTypeIdView:
        return schema.RealGetViews(false, false);
    default:
        return schema.RealGetStoredProcs(false);
    }
}

} // namespace

QString QueryBuildViewBase::CompletionEntryOfCandidate(const QVariantMap &candidate)
{
    const QString name = candidate.value("name2").toString();
    if (name.isEmpty())
        return QString();
    const int mask = candidate.value("mask").toInt();
    for (const MaskImage &m : kMaskImages)
        if (mask & m.mask)
            return entryWithImage(name, m.image);
    return name;
}

// Where only a table may stand (after FROM, JOIN, INTO, UPDATE) the language's words name nothing that
// fits: the list holds the schema's tables and views alone.
bool QueryBuildViewBase::queryEditorShowsLanguageKeywordsWithParsingIdentifierLevelCount(
    KRVQueryEditor *editor, int64_t count)
{
    if (count != 0)
        return false;
    // The candidates were read for the identifiers just before: the editor keeps that answer.
    const std::optional<QList<QVariantMap>> candidates =
        editor ? editor->objectPossibleIdents(editor->scintillaView()->autoCompletionWord()) : std::nullopt;
    if (!candidates)
        return true;
    bool table = false;
    for (const QVariantMap &candidate : *candidates) {
        const int desired = candidate.value("desiredType").toInt();
        if (desired != kTableType && desired != kSchemaType)
            return true;
        table = table || desired == kTableType;
    }
    return !table;
}

bool QueryBuildViewBase::queryEditorShowsIdentifierKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *,
                                                                                           int64_t)
{
    return true;
}

QStringList QueryBuildViewBase::queryEditorIdentifierKeywordsWithParsingIdentifiers(KRVQueryEditor *editor,
                                                                                    const QStringList &)
{
    QStringList entries;
    const std::optional<QList<QVariantMap>> candidates =
        editor->objectPossibleIdents(editor->scintillaView()->autoCompletionWord());
    if (!candidates)
        return entries;
    const bool afterDot = editor->caretAfterQualifier();
    // A word being typed where a column may stand may be one of the tables' columns: the engine names
    // the tables it may belong to, and the prefix keeps the columns that begin with it.
    const bool wordTyped = !editor->scintillaView()->autoCompletionWord().isEmpty();
    bool tablesListed = false, functionsListed = false;
    for (const QVariantMap &candidate : *candidates) {
        const int mask = candidate.value("mask").toInt();
        const int desired = candidate.value("desiredType").toInt();
        if (desired == kColumnType && (mask & kTableMask) && (afterDot || wordTyped))
            for (const QString &column : columnsForCompletion(editor, candidate.value("name2").toString()))
                appendOnce(entries, entryWithImage(column, kColumnImage));
        // After "qualifier." its own name and the alias are what was typed.
        if (afterDot && desired == kColumnType && (mask & (kTableMask | kAliasMask)))
            continue;
        if (desired == kTableType || desired == kSchemaType) {
            // Where a table may stand: the holder schema's tables and views, for a word being typed too
            // (the word itself is no table yet).
            if (desired == kTableType && !tablesListed) {
                tablesListed = true;
                if (TAdmSchema *schema = schemaListsForCompletion(editor)) {
                    for (const auto &table : schema->tables())
                        appendOnce(entries, entryWithImage(table->name(), kTableImage));
                    for (const auto &view : schema->views())
                        appendOnce(entries, entryWithImage(view->name(), kViewImage));
                }
            }
            continue;
        }
        appendOnce(entries, CompletionEntryOfCandidate(candidate));
        if (desired == kColumnType && !afterDot)
            functionsListed = true;
    }
    // Where an expression may stand, after what the text names there: the schema's functions, then the
    // language's built-in ones.
    if (functionsListed) {
        if (TAdmSchema *schema = schemaListsForCompletion(editor)) {
            QList<TAdmNamedObjectPtr> functions;
            schema->splitStoredProcsIntoProcedures(nullptr, &functions);
            for (const TAdmNamedObjectPtr &function : functions)
                appendOnce(entries, entryWithImage(function->name(), kFunctionImage));
        }
        for (const QString &function : Keywords::functionWithArugmentKeywordList(editor->languageType()))
            appendOnce(entries, entryWithImage(function, kFunctionImage));
    }
    return entries;
}

// A tab on a schema completes with that schema; a tab on the connection with the schema its statements
// run in: the one in use when the connection names one, else the session's own (an Oracle connection
// names none), both from the connection's schema list (nothing is loaded for it here).
std::shared_ptr<TAdmSchema> QueryBuildViewBase::schemaForCompletion() const
{
    if (_holder)
        return std::dynamic_pointer_cast<TAdmSchema>(_holder);
    TAdmServer *owner = server();
    if (!owner)
        return nullptr;
    const QString inUse = schemaInUse();
    return std::dynamic_pointer_cast<TAdmSchema>(inUse.isEmpty() ? owner->currentSchema()
                                                                 : owner->FindDatabase(inUse));
}

// The holder schema, once its tables, views and routines are loaded; null meanwhile. A list that no
// window loaded yet is loaded here, on the shared connection's worker (nothing of the schema's lists is
// read meanwhile): once when the read succeeds, again at a later request when it failed. The list opens
// again when they come if the text and the caret are still those it was asked for.
TAdmSchema *QueryBuildViewBase::schemaListsForCompletion(KRVQueryEditor *editor)
{
    const std::shared_ptr<TAdmSchema> holder = schemaForCompletion();
    TAdmSchema *schema = holder.get();
    if (!schema || m_schemaListsLoading)
        return nullptr;
    QList<int> missing;
    for (int typeId : kCompletionListTypes)
        if (!schema->IsObjectGottenForSelectedType(typeId))
            missing << typeId;
    const std::shared_ptr<SQLConnectionBase> connection = server() ? server()->sqlConnection() : nullptr;
    if (missing.isEmpty() || !connection || m_schemaListsAsked)
        return schema;
    m_schemaListsAsked = true;
    m_schemaListsLoading = true;
    QPointer<KRVQueryEditor> asking(editor);
    const QByteArray text = editor->scintillaView()->textBytes();
    const KorvaneRange caret = editor->selectedRange();
    RunTask<bool>(
        connection->serialWorker(), this, m_schemaListLoads,
        [holder, missing](const TaskTicket &) {
            bool read = true;
            for (int typeId : missing)
                read = loadSchemaList(*holder, typeId) && read;
            return read;
        },
        [this, asking, text, caret](bool read) {
            m_schemaListsLoading = false;
            // A read that failed is asked again by a later request; the list open stays as it is.
            m_schemaListsAsked = read;
            if (read && asking && asking->scintillaView()->textBytes() == text &&
                asking->selectedRange() == caret)
                asking->scintillaView()->showAutocompletion(true);
        });
    return nullptr;
}

QStringList QueryBuildViewBase::columnsForCompletion(KRVQueryEditor *editor, const QString &tableName)
{
    TAdmSchema *schema = tableName.isEmpty() ? nullptr : schemaListsForCompletion(editor);
    if (!schema)
        return {};
    std::function<QList<TAdmFieldDefPtr>()> fields;
    std::function<bool()> load; // whether the read came whole
    for (const TAdmTablePtr &table : schema->tables())
        if (table->name().compare(tableName, Qt::CaseInsensitive) == 0) {
            fields = [table] { return table->GetFieldDefs(); };
            load = [table] { return table->GetFieldsInfo().isWhole(); };
        }
    if (!fields)
        for (const TAdmNamedObjectPtr &object : schema->views())
            if (auto view = std::dynamic_pointer_cast<TAdmView>(object);
                view && view->name().compare(tableName, Qt::CaseInsensitive) == 0) {
                fields = [view] { return view->GetFieldDefs(); };
                // A view always has a column: none read means the read failed.
                load = [view] { return !view->loadFieldsInfo().isEmpty(); };
            }
    const QString key = tableName.toUpper();
    // The worker fills the list while it loads: nothing is read of it meanwhile.
    if (!fields || m_columnsLoading.contains(key))
        return {};
    QStringList names;
    for (const TAdmFieldDefPtr &field : fields())
        names << field->name();
    const std::shared_ptr<SQLConnectionBase> connection = server() ? server()->sqlConnection() : nullptr;
    if (!names.isEmpty() || !connection || m_columnsAsked.contains(key))
        return names;
    // Loaded once when the read succeeds, again at a later request when it failed (the server dropped),
    // on the shared connection's worker; the list opens again when the text and the caret are still
    // those it was asked for. Each load is a run of its own, so none drops another's answer.
    m_columnsAsked.insert(key);
    m_columnsLoading.insert(key);
    QPointer<KRVQueryEditor> asking(editor);
    const QByteArray text = editor->scintillaView()->textBytes();
    const KorvaneRange caret = editor->selectedRange();
    TaskGeneration loads;
    RunTask<bool>(
        connection->serialWorker(), this, loads, [load](const TaskTicket &) { return load(); },
        [this, key, asking, text, caret](bool read) {
            m_columnsLoading.remove(key);
            if (!read)
                m_columnsAsked.remove(key);
            if (asking && asking->scintillaView()->textBytes() == text && asking->selectedRange() == caret)
                asking->scintillaView()->showAutocompletion(true);
        });
    return names;
}
