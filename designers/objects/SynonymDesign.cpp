/*
 * Shows a synonym's target in four editable combo boxes and saves it by building one CREATE
 * statement from their text. A refresh reads the target in a job, writes it into the boxes and
 * then loads the candidate lists, whose queries depend on that text. Edits record which lists are
 * out of date, and the end of editing reloads them. m_filling tells the designer's own writes from
 * the user's. A save under another name binds m_synonym to the object found again in the list, and
 * the refresh that follows reads that object.
 */
#include "designers/objects/SynonymDesign.h"

#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/SQLPreview.h"
#include "model/DbIdentifierForTitle.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/TAdmUser.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SynonymDesign::SynonymDesign(QObject *parent) : ObjectDesignerTab(parent) {}

// Compares object identity, not names: another object for the same synonym is not equal, and null
// never is.
bool SynonymDesign::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == m_synonym.get();
}

std::shared_ptr<TAdmObjectSpace> SynonymDesign::holder() const
{
    return m_synonym ? std::dynamic_pointer_cast<TAdmObjectSpace>(m_synonym->holder()) : nullptr;
}

// A public synonym's holder is the server itself, while a private one reaches it through its
// schema. The result is null without a synonym or when the holder is of another kind.
std::shared_ptr<TAdmServer> SynonymDesign::correspondingServer() const
{
    if (!m_synonym)
        return nullptr;
    if (m_synonym->isPublic())
        return std::dynamic_pointer_cast<TAdmServer>(m_synonym->holder());
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    return schema ? schema->sharedServer() : nullptr;
}

bool SynonymDesign::heldByServer() const
{
    return m_synonym && m_synonym->isPublic();
}

TAdmNamedObject *SynonymDesign::designedObject() const
{
    return m_synonym.get();
}

bool SynonymDesign::takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                                    const QString &newName)
{
    return TakeRenamedName(m_synonym.get(), {}, renamed, oldName, newName);
}

// For a public synonym holder() gives null, so the schema name stays empty and the statement gets
// no schema prefix.
SynonymPlace SynonymDesign::place() const
{
    SynonymPlace p;
    p.isPublic = m_synonym && m_synonym->isPublic();
    if (const std::shared_ptr<TAdmObjectSpace> schema = holder())
        p.schemaName = schema->name();
    return p;
}

void SynonymDesign::reloadHolderList(TAdmObjectSpace &schema)
{
    schema.GetSynonyms(false);
}

void SynonymDesign::reloadHolderListQuietly()
{
    // A public synonym has no schema whose list could be read again, so the server's list of
    // public synonyms is read instead.
    if (m_synonym && m_synonym->isPublic()) {
        if (const std::shared_ptr<TAdmServer> server = correspondingServer())
            server->GetPublicSynonyms(false);
        return;
    }
    ObjectDesignerTab::reloadHolderListQuietly();
}

// The form

void SynonymDesign::buildPages(KRVTabView *pages)
{
    QWidget *page = nullptr;
    QFormLayout *form = newGeneralPage(&page);
    const auto combo = [this, page, form](const char *name, const char *labelKey, SynonymField field) {
        auto *box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        // Has to come before completer() is used: a combo box has a completer only once it is
        // editable.
        box->setEditable(true);
        // Enter in the field must not add the typed text to the candidate list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        box->setMinimumWidth(260);
        box->setMaximumWidth(420);
        // Set before the signals are connected, so building the page does not mark the tab
        // modified.
        box->setEditText(QStringLiteral(""));
        form->addRow(QStringLiteral("%1:").arg(Localized(QString::fromLatin1(labelKey))), box);
        // This signal comes for text set by code as well as typed text, which is why
        // controlTextDidChange looks at m_filling. The signal below comes on Enter and when the
        // field loses focus.
        connect(box, &QComboBox::editTextChanged, this, [this, field] { controlTextDidChange(field); });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
        return box;
    };
    m_comboDBLink = combo("comboDBLink", "databaselink", SynonymField::DBLink);
    m_comboObjSchema = combo("comboObjSchema", "schema", SynonymField::ObjSchema);
    m_comboObjType = combo("comboObjType", "objecttype", SynonymField::ObjType);
    m_comboObjName = combo("comboObjName", "objectname", SynonymField::ObjName);
    pages->addTabViewItem(page, Localized(QStringLiteral("general")));
}

SynonymForm SynonymDesign::form() const
{
    // Before buildPages has run there are no boxes, and the form is empty.
    SynonymForm f;
    if (!m_comboDBLink)
        return f;
    f.dbLink = m_comboDBLink->currentText();
    f.objSchema = m_comboObjSchema->currentText();
    f.objType = m_comboObjType->currentText();
    f.objName = m_comboObjName->currentText();
    return f;
}

void SynonymDesign::showText(QComboBox *combo, const QString &text)
{
    // The former value is put back rather than false, so a call made during a larger fill does not
    // end that fill early.
    const bool filling = m_filling;
    m_filling = true;
    combo->setEditText(text);
    m_filling = filling;
}

void SynonymDesign::_setupDBLinkList()
{
    fillListBox(m_comboDBLink, m_linkList, SynonymLinkListQuery(sqlConnection().get()), &m_filling);
}

void SynonymDesign::_setupObjSchemaList()
{
    fillListBox(m_comboObjSchema, m_schemaList,
                SynonymSchemaListQuery(m_comboDBLink->currentText(), sqlConnection().get()), &m_filling);
}

void SynonymDesign::_setupObjNameList()
{
    const SynonymForm f = form();
    // A public synonym has no schema, so its fallback owner name is empty.
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    const QString holderName = schema ? schema->name() : QString();
    fillListBox(
        m_comboObjName, m_nameList,
        SynonymObjectNameListQuery(f.dbLink, f.objSchema, holderName, f.objType, sqlConnection().get()),
        &m_filling);
}

// Shows the synonym as the server has it. The statement is built first and the job captures just
// that text, so the work on the connection uses no member of the designer; the second function
// then fills the form from the returned Target.
void SynonymDesign::refreshSynonymView()
{
    if (!m_comboDBLink || !m_synonym)
        return;
    SQLConnectionBase *connection = sqlConnection().get();
    // The types are fixed, so they are added once. Adding items to an empty combo box selects the
    // first, which would show TABLE, so the text is emptied again.
    if (m_comboObjType->count() == 0) {
        const bool filling = m_filling;
        m_filling = true;
        m_comboObjType->addItems(SynonymObjectTypes());
        m_comboObjType->setEditText(QStringLiteral(""));
        m_filling = filling;
    }
    // A new synonym has no target to read, and without a connection none can be read; the texts
    // stay as they are.
    if (m_synonym->name().isEmpty() || !connection) {
        setupLists();
        return;
    }
    // Keeps three outcomes apart: no connection, connected without a row, and a row read.
    struct Target
    {
        bool connected = false;
        bool read = false;
        QString error;
        QString link, owner, object, type;
    };
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    const QString statement =
        SynonymTargetQuery(place(), m_synonym->name(), server && server->DBAUser(), connection);
    runJob<Target>(
        [statement](SQLConnectionBase &connection) {
            Target target;
            QVariantList rows;
            target.connected = connection.connect();
            if (!target.connected)
                return target;
            OracleDictionary::fetchRows(&connection, statement, false, &rows);
            // No row can mean a failed read or a synonym that is not there; the connection's last
            // message is passed on for both.
            if (rows.isEmpty()) {
                target.error = connection.getLastErrorMessage();
                return target;
            }
            target.read = true;
            const QVariantMap row = rows.first().toMap();
            target.link = OracleDictionary::rowText(row, "DB_LINK");
            target.owner = OracleDictionary::rowText(row, "TABLE_OWNER");
            target.object = OracleDictionary::rowText(row, "TABLE_NAME");
            // Without an owner the type is not looked up and stays empty, and so does the query
            // for object names.
            if (!target.owner.isEmpty()) {
                QVariantList types;
                OracleDictionary::fetchRows(
                    &connection,
                    SynonymObjectTypeQuery(target.link, target.owner, target.object, &connection), false,
                    &types);
                if (!types.isEmpty())
                    target.type = OracleDictionary::rowText(types.first().toMap(), "OBJECT_TYPE");
            }
            return target;
        },
        [this](Target target) {
            // Without a connection the fields keep their text and no alert is shown here; after a
            // failed read the alert appears and the lists are left alone.
            if (!target.connected)
                return setupLists();
            if (!target.read) {
                showErrorSheet(QStringLiteral("synonymReadAlert"), target.error);
                return;
            }
            // The texts come before setupLists because the schema and name queries are built from
            // them. showText keeps these writes from marking the tab modified.
            showText(m_comboDBLink, target.link);
            showText(m_comboObjSchema, target.owner);
            showText(m_comboObjType, target.type);
            showText(m_comboObjName, target.object);
            setupLists();
        });
}

void SynonymDesign::setupLists()
{
    _setupDBLinkList();
    _setupObjSchemaList();
    _setupObjNameList();
}

// Runs for every change of text, so it only notes what to reload; the queries wait until editing
// ends.
void SynonymDesign::controlTextDidChange(SynonymField field)
{
    if (m_filling)
        return;
    m_listsNeedRefresh = SynonymRefreshAfterEdit(field, m_listsNeedRefresh);
    setModifiedFlag(true);
}

void SynonymDesign::controlTextDidEndEditing()
{
    if (m_filling)
        return;
    // The request is taken and cleared before the lists load. When Enter ends the editing and the
    // loss of focus ends it again, the second call finds None and runs no query. A changed link
    // reloads schemas and names, a changed type the names alone.
    const SynonymListsRefresh pending = m_listsNeedRefresh;
    m_listsNeedRefresh = SynonymListsRefresh::None;
    if (pending == SynonymListsRefresh::SchemasThenObjectNames)
        _setupObjSchemaList();
    if (pending != SynonymListsRefresh::None)
        _setupObjNameList();
}

// Statements and saving

QStringList SynonymDesign::getCreateSQLs(const QString &name) const
{
    // Built from the boxes as they stand, not from the model, so unsaved edits are included.
    return {SynonymCreateStatement(form(), place(), name, sqlConnection().get())};
}

std::optional<QStringList> SynonymDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    if (!m_synonym)
        return std::nullopt;
    // An unchanged existing synonym has nothing to save and gives an empty list, which differs
    // from nullopt, given when there is no synonym. A new one shows its CREATE even before the
    // first edit.
    if (!isModified() && !m_synonym->name().isEmpty())
        return QStringList();
    return getCreateSQLs(m_synonym->name().isEmpty() ? kSynonymPlaceholderName : m_synonym->name());
}

std::optional<QStringList> SynonymDesign::SQLsForSaveAsInSQLPreview(SQLPreview *)
{
    if (!m_synonym)
        return std::nullopt;
    // Save As always has a statement, changed or not, and the placeholder stands in until a name
    // is asked for.
    return getCreateSQLs(kSynonymPlaceholderName);
}

void SynonymDesign::Save()
{
    if (!m_synonym)
        return;
    if (m_synonym->name().isEmpty())
        SaveAs();
    else
        SaveSynonym(false, m_synonym->name());
}

void SynonymDesign::SaveAs()
{
    SaveSynonym(true, QStringLiteral(""));
}

// Builds the statement from the form, then takes one of two roads: under the present name the
// statement just runs, under another name the saved synonym must also be found and bound. An
// unmodified synonym is saved only when a name is asked for.
void SynonymDesign::SaveSynonym(bool askForName, const QString &proposedName)
{
    if (!m_synonym)
        return;
    // Ends the editing in the form: a typed list change takes effect first.
    if (QWidget *focused = view()->focusWidget())
        focused->clearFocus();
    if (!askForName && !isModified())
        return;
    QString name = proposedName;
    if (askForName) {
        const std::optional<QString> typed = askName(QStringLiteral("synonymname"), proposedName);
        // No value means the question was cancelled: nothing has run and the tab keeps its state.
        if (!typed)
            return;
        name = *typed;
    }
    const QStringList statements = getCreateSQLs(name);
    if (!connectForSave())
        return;
    // Shared end of both roads. After a failure the form and its modified flag stay, so the edit
    // can be tried again. The preview type follows the name of the synonym bound by then: 0 while
    // it has none, 1 once it has.
    const auto afterSave = [this](bool saved) {
        if (saved) {
            refreshSynonymView();
            setModifiedFlag(false);
        }
        sqlPreview()->setType(m_synonym->name().isEmpty() ? 0 : 1);
    };
    // The designer already holds the object of this name, so nothing has to be found again or
    // bound anew.
    if (name == m_synonym->name()) {
        runStatements(statements,
                      [afterSave](const StatementRunOutcome &run) { afterSave(run.succeeded()); });
        return;
    }
    const bool isPublic = m_synonym->isPublic();
    runSave(
        statements, name,
        isPublic ? QStringLiteral("RefreshPublicSynonym:") : QStringLiteral("RefreshSynonym:"),
        [this, isPublic](const QString &savedName) {
            // Looks in the list that matches the kind of synonym: the server's for a public one,
            // the schema's for a private one. m_synonym changes only on a match; otherwise the
            // former object stays bound.
            TAdmNamedObjectPtr found;
            if (isPublic) {
                if (const std::shared_ptr<TAdmServer> server = correspondingServer())
                    found = server->FindPublicSynonym(savedName);
            } else if (const std::shared_ptr<TAdmObjectSpace> schema = holder()) {
                found = schema->FindSynonym(savedName);
            }
            auto synonym = std::dynamic_pointer_cast<TAdmSynonym>(found);
            if (!synonym)
                return false;
            m_synonym = synonym;
            return true;
        },
        [this, name, afterSave](const DesignerSaveOutcome &outcome, const QString &) {
            // The statement did not succeed, so there is no new synonym to bind or report.
            if (outcome.result == DesignerSaveResult::StatementFailed)
                return afterSave(false);
            if (outcome.listUnread()) {
                // The list read again failed: the synonym the Save made is read from the server by its
                // name, never reported gone.
                keepSavedSynonym(name);
            } else if (outcome.result == DesignerSaveResult::NotFoundAgain) {
                reportNotFoundAndClose(QStringLiteral("fail to find synonym `%1'").arg(name));
                return afterSave(false);
            }
            // Comes after the binding, because the refresh reads the target by the name of
            // m_synonym.
            afterSave(true);
        });
}

// Builds a model object from the form just sent. Holder, connection and kind come from the present
// synonym, so m_synonym is replaced last. The object type is not carried over, as it is no part of
// the statement.
void SynonymDesign::keepSavedSynonym(const QString &name)
{
    const std::shared_ptr<SQLConnectionBase> connection = m_synonym->sharedConnection();
    const std::shared_ptr<TAdmSynonym> saved = TAdmSynonym::GetInstanceByContext(connection);
    const SynonymForm sent = form();
    saved->setName(name);
    saved->setHolder(m_synonym->holder());
    saved->setConnection(connection);
    saved->setPublic(m_synonym->isPublic());
    saved->setTableOwner(sent.objSchema);
    saved->setTableName(sent.objName);
    saved->setDbLink(sent.dbLink);
    m_synonym = saved;
}

void SynonymDesign::NewButton()
{
    // The new synonym takes connection, holder and kind from the one shown, so without a synonym
    // there is nothing to open.
    const std::shared_ptr<SQLConnectionBase> connection = m_synonym ? m_synonym->sharedConnection() : nullptr;
    if (!connection)
        return;
    const std::shared_ptr<TAdmSynonym> fresh = TAdmSynonym::GetInstanceByContext(connection);
    fresh->setHolder(m_synonym->holder());
    fresh->setConnection(connection);
    fresh->setPublic(m_synonym->isPublic());
    // No name is set on the new object; Save takes an empty name as new and asks for one.
    OpenOracleDesigner({QStringLiteral("SynonymDesign"), fresh, connection, {}});
}
