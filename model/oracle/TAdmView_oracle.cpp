/*
 * Reads, compares, writes and duplicates an Oracle view. GetViewInfo lets the holder schema fill
 * this object and then cuts the text to its query; GetAddChangeSQL turns the same fields back into
 * CREATE VIEW and COMMENT statements, asking compare first so that an equal view yields none.
 * duplicateTo chains both: it loads a scratch view at the source, moves it to the target schema
 * and runs its statements there. Reading and formatting use connection(), while the DDL pane and
 * ALTER VIEW use the holder's connection. Columns and triggers are read by calls of their own.
 */
#include "model/oracle/TAdmView_oracle.h"

#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/SafePath.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

std::shared_ptr<TAdmView> TAdmView_oracle::copyView() const
{
    std::shared_ptr<TAdmView> copy = TAdmView::copyView();
    auto *view = dynamic_cast<TAdmView_oracle *>(copy.get());
    // A base copy of another class has none of the fields below, so it is returned as it came.
    if (!view)
        return copy;
#define KORVANE_VIEW_COPY(getter, Setter) view->m_##getter = m_##getter;
    // Each entry expands to one assignment, so owner becomes view->m_owner = m_owner. A field
    // added to the header's lists is copied without a change here; one declared outside them, such
    // as m_forceOnCreate, needs its own line.
    KORVANE_ORACLE_VIEW_TEXTS(KORVANE_VIEW_COPY)
    KORVANE_ORACLE_VIEW_NUMBERS(KORVANE_VIEW_COPY)
#undef KORVANE_VIEW_COPY
    // The editioning flag stays with the view as listed.
    view->m_editioningView = QStringLiteral("");
    view->m_forceOnCreate = m_forceOnCreate;
    // The triggers are copied one by one, so the working copy does not share trigger objects with
    // this view.
    for (const std::shared_ptr<TAdmTrigger_oracle> &trigger : m_triggers)
        view->m_triggers << std::static_pointer_cast<TAdmTrigger_oracle>(trigger->copy());
    return copy;
}

bool TAdmView_oracle::GetTriggersInfo()
{
    auto *schema = dynamic_cast<TAdmSchema_oracle *>(holder().get());
    if (!schema)
        return false;
    // Cleared only after the holder check: a wrong holder keeps the earlier list, while a view
    // without a name ends with an empty one and still answers true.
    m_triggers.clear();
    if (name().isEmpty())
        return true;
    // The schema's list holds the triggers of every kind; a view's are those based on it.
    schema->GetTriggers(false);
    for (const TAdmNamedObjectPtr &object : schema->triggers()) {
        auto trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(object);
        // The name alone is not enough: a trigger of this schema may be based on a view of the
        // same name in another schema, so the owner of the base object has to match too.
        if (trigger && trigger->baseObjectType() == QLatin1String("VIEW") && trigger->tableName() == name() &&
            trigger->tableOwner() == schema->name())
            m_triggers << std::static_pointer_cast<TAdmTrigger_oracle>(trigger->copy());
    }
    return true;
}

void TAdmView_oracle::lengthFromText(const QString &text, int *length)
{
    if (text.isEmpty()) {
        *length = 0;
        return;
    }
    // Anchored at the start, so " 42 bytes" gives 42, "-7" gives -7 and "n/a" leaves the length as
    // it was. Digits beyond the range of int give 0, as toInt answers on overflow.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (match.hasMatch())
        *length = match.captured(1).toInt();
}

DefinitionRead TAdmView_oracle::GetViewInfo()
{
    // A view without a name has nothing to read, which counts as a whole read and not as a
    // failure.
    if (name().isEmpty())
        return DefinitionRead::whole();
    auto *schema = dynamic_cast<TAdmSchema_oracle *>(holder().get());
    if (!schema)
        return DefinitionRead::failed(QString());
    if (connection() && !connection()->isConnected())
        connection()->connect();
    // The schema's reader answers only yes or no: the watch keeps its read's error.
    OracleDictionary::ReadFailureWatch watch;
    // Fills this object's own fields. The watch above must exist before this call, since it can
    // report only a failure that happens during its lifetime.
    if (!schema->GetViewDetails(this, false))
        return DefinitionRead::failed(watch.failure());
    const QString query = extractSelectQueryFromSchema(text(), nullptr, nullptr, nullptr, connection().get());
    // Null means no query was extracted, and the text stays as the schema delivered it.
    if (!query.isNull())
        setText(query);
    return DefinitionRead::whole();
}

void TAdmView_oracle::GetFieldsInfo()
{
    // A temporary table object does the column reading. It needs the name, holder and connection
    // before GetFieldsInfo runs; the field definitions are shared pointers and outlive it. Without
    // a table object the earlier columns stay.
    const std::shared_ptr<TAdmTable> table = TAdmTable::GetInstanceByContext(connection());
    if (!table)
        return;
    table->setName(name());
    table->setHolder(holder());
    table->setConnection(connection());
    table->GetFieldsInfo();
    m_fielddefs = table->GetFieldDefs();
}

std::shared_ptr<TAdmFieldDef> TAdmView_oracle::FindField(const QString &fieldName)
{
    // Matches the exact, case-sensitive oldname(), not the name a column may carry now.
    for (const std::shared_ptr<TAdmFieldDef> &field : GetFieldDefs())
        if (field && field->oldname() == fieldName)
            return field;
    return nullptr;
}

// Name, owner, status and lengths take no part, so a view that differs only in those counts as
// unchanged and GetAddChangeSQL writes nothing for it.
int TAdmView_oracle::compare(const TAdmView *loaded) const
{
    if (!loaded)
        return TAdmCompareChanged;
    const SQLConnectionBase *mine = connection().get(), *theirs = loaded->connection().get();
    // Both servers must be 11.0 or later: between 102000 and 110000 the read-only text is ignored,
    // so it cannot make the views differ by itself.
    const bool readOnlyCounts = mine && theirs && mine->version >= 110000 && theirs->version >= 110000;
    const bool same = compareString(m_comment, loaded->comment()) && compareString(text(), loaded->text()) &&
                      (!readOnlyCounts || compareString(m_readOnly, loaded->readOnly())) &&
                      compareString(m_constraintName, loaded->constraintName()) &&
                      m_forceOnCreate == loaded->forceOnCreate() && m_queryOption == loaded->queryOption();
    return same ? TAdmCompareUnchanged : TAdmCompareChanged;
}

QStringList TAdmView_oracle::GetAddChangeSQL(const TAdmView *loaded, const QString &givenName,
                                             bool includeSchemaName, bool)
{
    if (loaded && compare(loaded) == TAdmCompareUnchanged)
        return {};
    const SQLConnectionBase *c = connection().get();
    // Only a null name falls back to the view's own; an empty string that is not null is used as
    // given.
    const QString viewName = FormatIdent(givenName.isNull() ? name() : givenName, c);
    const QString target =
        includeSchemaName ? QStringLiteral("%1.%2").arg(FormatIdent(owner(), c), viewName) : viewName;
    QString restriction;
    // Option 1 gives WITH READ ONLY and any other nonzero value WITH CHECK OPTION. Option 2 with
    // constraint C1 gives " WITH CHECK OPTION CONSTRAINT C1", before any quoting of the name.
    if (m_queryOption != 0) {
        restriction =
            m_queryOption == 1 ? QStringLiteral(" WITH READ ONLY") : QStringLiteral(" WITH CHECK OPTION");
        if (!m_constraintName.isEmpty())
            restriction += QStringLiteral(" CONSTRAINT ") + FormatIdent(m_constraintName, c);
    }
    // All five parts go into a single arg call, which replaces the markers in one pass. With
    // chained calls, a "%1" inside the view's query would be taken for a marker and overwritten.
    QStringList statements{QStringLiteral("CREATE%1%2 VIEW %3 AS %4%5")
                               .arg(loaded ? QStringLiteral(" OR REPLACE") : QString(),
                                    m_forceOnCreate ? QStringLiteral(" FORCE") : QString(), target, text(),
                                    restriction)};
    // A removed comment is written as an empty one; otherwise the server would keep the old text.
    const bool commentRemoved = m_comment.isEmpty() && loaded && !loaded->comment().isEmpty();
    if (!m_comment.isEmpty() || commentRemoved)
        statements << QStringLiteral("COMMENT ON TABLE %1 IS %2")
                          .arg(target, commentRemoved ? QStringLiteral("''") : FormatValue(m_comment, c));
    return statements;
}

QStringList TAdmView_oracle::GetSupportedPrivs() const
{
    const std::shared_ptr<SQLConnectionBase> c = connection();
    if (!c)
        return {};
    // The release decides the list, so the connection is opened before version is read.
    if (!c->isConnected())
        c->connect();
    if (c->version < 90000)
        return {"9", "16", "23", "29"};
    // ON COMMIT REFRESH (93) and QUERY REWRITE (91) are granted on the master table, never on a view.
    if (c->version < 100000)
        return {"211", "9", "214", "16", "19", "23", "29"};
    return {"211", "9", "214", "16", "215", "19", "23", "29"};
}

SQLConnectionBase *TAdmView_oracle::holderConnection() const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema ? schema->sharedConnection().get() : nullptr;
}

QList<QPair<QString, QString>> TAdmView_oracle::informationRows()
{
    // The number after a value is the release its row belongs to, with 110000 for 11.0. Labels and
    // values are both built from this one list, which keeps the two panes' rows in step.
    SQLConnectionBase *c = connection().get();
    if (c && !c->isConnected())
        c->connect();
    return InformationRowsOfRelease(
        {
            {"viewname", name()},
            {"textlength", QString::number(m_textLength)},
            {"text", text()},
            {"typetextlength", QString::number(m_typeTextLength)},
            {"typetext", m_typeText},
            {"oidtextlength", QString::number(m_OIDTextLength)},
            {"oidtext", m_OIDText},
            {"viewtypeowner", m_viewTypeOwner},
            {"viewtype", m_viewType},
            {"superviewname", m_superviewName, 90000},
            {"editioningview", m_editioningView, 110000},
            {"readonly", m_readOnly, 110000},
            {"status", m_status},
            {"comment", m_comment},
        },
        c ? c->version : 0);
}

QStringList TAdmView_oracle::getObjectLabels()
{
    return InformationRowLabels(informationRows());
}

QVariantList TAdmView_oracle::getObjectValues()
{
    return InformationRowValues(informationRows());
}

QString TAdmView_oracle::getObjectDDL()
{
    SQLConnectionBase *c = holderConnection();
    if (!c)
        return QStringLiteral("");
    return OracleObjectDDL(c, QStringLiteral("VIEW"), name(), holderName());
}

QString ViewLayoutFilePath(const TAdmObjectSpace *holder, const QString &viewName)
{
    const QString folder = SaveFolderOfHolder(holder);
    if (folder.isEmpty())
        return QString();
    // View V gives Views/V.qbs below the save folder. The view name passes through
    // SafePathComponent because it may hold characters such as a slash that would change the path.
    return SafeChildPath(folder, QStringLiteral("Views")) + QLatin1Char('/') + SafePathComponent(viewName) +
           QStringLiteral(".qbs");
}

bool TAdmView_oracle::duplicateTo(TAdmObject *targetObject)
{
    const std::shared_ptr<TAdmSchema> own = holder();
    auto *target = dynamic_cast<TAdmSchema *>(targetObject);
    if (!own || !target || !target->Active())
        return false;
    // Another schema's view list is read before the free name is chosen; within the own schema the
    // list already held is used.
    if (target != own.get())
        target->GetViews();
    const QList<TAdmNamedObjectPtr> listed = target->views();
    const QString newName =
        ChooseDuplicateName(name(), [&](const QString &n) { return bool(target->FindView(n, listed)); });
    const std::shared_ptr<SQLConnectionBase> targetConnection = target->sharedConnection();
    if (!targetConnection)
        return false;

    QStringList statements;
    {
        // The scratch view serves twice: first with the source's name, holder and connection to
        // read the definition, then with the target's to write it. This object's own fields stay
        // untouched.
        auto scratch = std::dynamic_pointer_cast<TAdmView_oracle>(GetInstanceByContext(connection()));
        if (!scratch)
            return false;
        scratch->setName(name());
        scratch->setHolder(own);
        scratch->setConnection(connection());
        scratch->setOwner(owner());
        // With FORCE, Oracle creates the view even when the tables it selects from are missing in
        // the target schema.
        scratch->setForceOnCreate(true);
        // A copy made from a view the read left without its text would be another view.
        if (const DefinitionRead read = scratch->GetViewInfo(); !read.isWhole()) {
            ModelAlertError(read.error());
            return false;
        }
        scratch->setName(newName);
        scratch->setHolder(std::static_pointer_cast<TAdmSchema>(target->shared_from_this()));
        scratch->setConnection(targetConnection);
        scratch->setOwner(target->name());
        // The copy's restriction gets a constraint name of the server's.
        scratch->setConstraintName(QStringLiteral(""));
        // With no loaded view the statement is a plain CREATE without OR REPLACE, so a name taken
        // in the meantime makes the server refuse instead of overwriting that view.
        statements = scratch->GetAddChangeSQL(nullptr, QString(), true);
        scratch->setConnection(nullptr);
    }
    // What ran stays: the server has no undo for DDL.
    for (const QString &statement : statements) {
        // CREATE comes first, then COMMENT. If the comment fails the answer is false although the
        // new view exists, and the layout file is not copied.
        targetConnection->queryString(statement);
        if (!ConnectionSucceeded(targetConnection.get())) {
            ModelAlertError(targetConnection->getLastErrorMessage());
            return false;
        }
    }
    const QString source = ViewLayoutFilePath(own.get(), name());
    const QString destination = ViewLayoutFilePath(target, newName);
    // The layout is an extra: a view without one is still duplicated successfully. QFile::copy
    // does not overwrite, so a file already at the destination stays.
    if (!source.isEmpty() && !destination.isEmpty() && QFile::exists(source)) {
        CreateDirectories(QFileInfo(destination).absolutePath());
        QFile::copy(source, destination);
    }
    return true;
}

bool TAdmView_oracle::runAlterAction(const QString &action)
{
    SQLConnectionBase *c = holderConnection();
    if (!c)
        return false;
    return RunOracleAlterOf(c, QStringLiteral("VIEW"), holderName(), name(), action);
}
