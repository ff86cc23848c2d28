// The table designer's save: the checks, the name prompt of a new table or of Save As, the
// statements the working copy derives against the table as loaded run in order, and the tab bound
// to the table as the server now has it; and the statements the SQL preview shows.

#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "app/CommonWindows.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/SQLPreview.h"
#include "designers/common/SheetAnswer.h"
#include "designers/table/FieldsGridModel.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignRules.h"
#include "designers/table/TableExternalPages.h"
#include "designers/table/TableOptionsPage.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "mainwindow/MainWindowServices.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/Alert.h"
#include "platform/Localized.h"

#include <QMessageBox>
#include <QPushButton>
#include <optional>
#include <tuple>

void TableDesign::Save()
{
    SaveTable(m_modifiedTable && m_modifiedTable->name().isEmpty(), QString());
}

void TableDesign::SaveAs()
{
    SaveTable(true, QString());
}

bool TableDesign::BeforeSaveChecking()
{
    if (m_fieldsgrid) {
        m_fieldsgrid->endEditing();
        const bool found = m_errorFound;
        m_errorFound = true;
        m_fieldsgrid->clearSelection();
        m_errorFound = found;
    }
    for (FieldsGrid *grid : keyGrids()) {
        grid->endEditing();
        const bool found = m_errorFound;
        m_errorFound = true;
        grid->clearSelection();
        m_errorFound = found;
    }
    if (!FieldDefChecking(-1) || !FieldSizeChecking() || !IndexDefChecking(-1) ||
        !ForeignKeyDefChecking(-1) || !TriggerDefChecking(-1) || !ConstraintDefChecking(-1) ||
        !CheckDefChecking(-1))
        return false;
    // An external table checks its locations too, on their page.
    if (m_externalPage) {
        m_externalPage->endEditing();
        m_externalPage->locationSpecificationsGrid->clearSelection();
        if (!m_externalPage->LocationChecking(-1)) {
            selectPage(QString::fromLatin1(TABLE_EXTERNAL_PROPERTIES_ID));
            return false;
        }
    }
    return true;
}

bool TableDesign::PrepareAlterSQL(QStringList *statements, QStringList *followUp, bool saveAs)
{
    if (!m_modifiedTable->PrepareAlterSQL(statements, followUp, saveAs ? nullptr : m_originalTable.get()))
        return false;
    // Save runs the statements as the preview shows them.
    for (QStringList *list : {statements, followUp})
        for (QString &statement : *list)
            statement = TidyPreviewStatement(statement);
    return true;
}

void TableDesign::SaveTable(bool saveAs, const QString &proposedName)
{
    if (!m_modifiedTable || !sqlConnection())
        return;
    m_modifiedTable->setNewTable(saveAs);
    if (!BeforeSaveChecking())
        return;
    if (const QStringList unsendable = unsendableStatements(saveAs); !unsendable.isEmpty()) {
        showSaveError(QStringLiteral("%1\n\n%2;")
                          .arg(Localized(QStringLiteral("tablekindcannotsend")),
                               unsendable.join(QStringLiteral(";\n"))));
        return afterSave();
    }
    // A server out of reach: one box, and nothing runs or is read again.
    if (!connectForSave())
        return;
    if (!saveAs)
        return runSaveStatements(false);
    const std::optional<QString> typed =
        InputBox(Localized(QStringLiteral("saveas")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("tablename"))), proposedName);
    if (!typed)
        return;
    if (typed->isEmpty())
        return ShowTableExistsAlertSheet(*typed);
    // The check compares exactly: a name differing in case only is another quoted table.
    runJob<bool>(
        [statement = getCheckTableExistSQL(*typed)](SQLConnectionBase &connection) {
            RowReader found(connection.queryString(statement));
            QVariantList row;
            return found.next(&row);
        },
        [this, name = *typed](bool exists) {
            if (exists)
                return ShowTableExistsAlertSheet(name);
            m_modifiedTable->setName(name);
            if (nameSaveAsCopysKeys())
                reloadKeyPages();
            runSaveStatements(true);
        });
}

void TableDesign::runSaveStatements(bool saveAs)
{
    QStringList statements, followUp;
    if (!PrepareAlterSQL(&statements, &followUp, saveAs)) {
        m_refreshModifiedTable = true;
        RefreshTableView();
        return afterSave();
    }
    if (!connectForSave())
        return afterSave();
    // The statements' outcome, and whether the session went with the failing one.
    struct SaveRun
    {
        StatementRunOutcome run;
        bool lost = false;
    };
    runJob<SaveRun>(
        [all = statements + followUp](SQLConnectionBase &connection) {
            SaveRun save;
            save.run = RunStatementsInOrder(all, [&connection](const QString &statement) {
                connection.queryString(statement);
                while (connection.getLastErrorMessage().isEmpty() && connection.readNextResult()) {
                }
                return connection.getLastErrorMessage();
            });
            save.lost = !save.run.succeeded() && IsLostLinkError(connection.getLastErrorNumber());
            return save;
        },
        [this, saveAs, created = statements.size()](const SaveRun &save) {
            const StatementRunOutcome &run = save.run;
            if (run.succeeded()) {
                m_refreshModifiedTable = true;
                RefreshTableView();
                if (m_optionsPage)
                    m_optionsPage->updateViewForSavedObject();
            } else {
                // A session lost under the statement is told once (by the main window's box when it
                // told it, else by this sheet), and nothing is read again on it: the designer keeps the
                // table it knew.
                const bool told = TAdmServer::linkLostIsTold(sqlConnection().get());
                const bool lost = told || save.lost;
                if (!told)
                    showSaveError(run.message);
                if (saveAs && run.failedAt < created) {
                    // The table was not created: the tab is a new table again and asks its name.
                    m_modifiedTable->setName(QString());
                } else if (!lost) {
                    m_refreshModifiedTable = false;
                    RefreshTableView();
                }
            }
            afterSave();
        });
}

void TableDesign::afterSave()
{
    SetupStatusBar();
    if (sqlPreview())
        sqlPreview()->setType(m_modifiedTable->name().isEmpty() ? 0 : 1);
}

void TableDesign::ShowTableExistsAlertSheet(const QString &name)
{
    auto *alert = NewSheet(
        QMessageBox::Warning, Localized(QStringLiteral("warning")), Localized(QStringLiteral("warning")),
        Localized(QStringLiteral("tablenameinvalid")), QMessageBox::NoButton, view()->window());
    alert->setObjectName(QStringLiteral("tableNameAlert"));
    QPushButton *ok = alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    alert->setDefaultButton(ok);
    connect(alert, &QMessageBox::finished, this, [this, alert, ok, name] {
        if (alert->clickedButton() == ok)
            RunAfterSheet(this, [this, name] { SaveTable(true, name); });
    });
    alert->open();
}

void TableDesign::RefreshTableView()
{
    MainWindowServices *main = MainWindowServices::shared();
    if (MainWindowRefreshServices *refresh = MainWindowRefreshServices::shared())
        refresh->RefreshTable(nullptr);
    const std::shared_ptr<TAdmSchema> schema = m_modifiedTable->holder();
    if (schema && (!main || main->GetSelectedDatabase() != schema))
        readOnWorker([&schema] { schema->GetTables(); });
    const std::shared_ptr<TAdmTable> found = schema ? schema->FindTable(m_modifiedTable->name()) : nullptr;
    // What the designer knew of the table, should the read of the new list's object fail.
    m_lastKnownTable = m_originalTable;
    if (found) {
        if (m_refreshModifiedTable) {
            setAdmTable(found);
        } else {
            m_originalTable = found;
            setSQLConnection(found->sharedConnection());
        }
    }
    GetMembersInfo();
    if (m_refreshModifiedTable) {
        if (m_fieldsModel)
            m_fieldsModel->reload();
        if (m_fieldsgrid && !CanReorderField())
            m_fieldsgrid->setToolTip(QString());
        RefreshTitle(false);
    } else {
        // What already ran is no longer asked for again.
        if (m_originalTable && !m_originalTable->name().isEmpty())
            m_modifiedTable->rebaseFieldsOn(*m_originalTable);
        RefreshTitle(isModified());
    }
}

bool TableDesign::nameSaveAsCopysKeys()
{
    // A copy of a saved table keeps its indexes and triggers, whose names the schema already holds.
    const std::shared_ptr<TAdmSchema> schema = m_modifiedTable->holder();
    if (!schema || !m_originalTable || m_originalTable->name().isEmpty())
        return false;
    readOnWorker([&] { m_modifiedTable->chooseFreeIndexAndTriggerNames(*schema); });
    return true;
}

namespace {

// The names and owners of a table's indexes and triggers, given back when it ends: a preview of Save
// As names them as the save will, and leaves the design as it was.
class KeyNamesKept
{
public:
    explicit KeyNamesKept(const TAdmTable_oracle &table)
    {
        for (const TAdmIndexPtr &index : table.GetIndexDefs())
            m_indexes.append({index, index->name()});
        for (const TAdmTriggerPtr &trigger : table.GetTriggerDefs())
            m_triggers.append({trigger, trigger->name(), trigger->owner()});
    }
    ~KeyNamesKept()
    {
        for (const auto &[index, name] : m_indexes)
            index->setName(name);
        for (const auto &[trigger, name, owner] : m_triggers) {
            trigger->setName(name);
            trigger->setOwner(owner);
        }
    }
    KeyNamesKept(const KeyNamesKept &) = delete;
    KeyNamesKept &operator=(const KeyNamesKept &) = delete;

private:
    QList<std::pair<TAdmIndexPtr, QString>> m_indexes;
    QList<std::tuple<TAdmTriggerPtr, QString, QString>> m_triggers;
};

} // namespace

QStringList TableDesign::asSaved(bool saveAs,
                                 const std::function<QStringList(const TAdmTable *base)> &generate)
{
    if (!m_modifiedTable)
        return {};
    const bool wasNew = m_modifiedTable->isNewTable();
    const QString name = m_modifiedTable->name();
    const bool creating = saveAs || name.isEmpty();
    std::optional<KeyNamesKept> keyNames;
    if (saveAs) {
        keyNames.emplace(*m_modifiedTable);
        nameSaveAsCopysKeys();
    }
    m_modifiedTable->setNewTable(creating);
    if (creating)
        m_modifiedTable->setName(QStringLiteral("<table_name>"));
    const QStringList result = generate(saveAs ? nullptr : m_originalTable.get());
    m_modifiedTable->setName(name);
    m_modifiedTable->setNewTable(wasNew);
    return result;
}

QStringList TableDesign::previewStatements(bool saveAs)
{
    return asSaved(saveAs, [this, saveAs](const TAdmTable *) {
        QStringList statements, followUp;
        if (!PrepareAlterSQL(&statements, &followUp, saveAs))
            return QStringList();
        return statements + followUp;
    });
}

QStringList TableDesign::unsendableStatements(bool saveAs)
{
    QStringList left = asSaved(
        saveAs, [this](const TAdmTable *base) { return m_modifiedTable->AlterSQLItsKindCannotSend(base); });
    for (QString &statement : left)
        statement = TidyPreviewStatement(statement);
    return left;
}

std::optional<QStringList> TableDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    return previewStatements(false);
}

std::optional<QStringList> TableDesign::SQLsForSaveAsInSQLPreview(SQLPreview *)
{
    return previewStatements(true);
}

QString TableDesign_oracle::getCheckTableExistSQL(const QString &name) const
{
    const std::shared_ptr<TAdmSchema> schema = m_originalTable ? m_originalTable->holder() : nullptr;
    SQLConnectionBase *connection = sqlConnection().get();
    return QStringLiteral("SELECT * FROM SYS.ALL_TABLES WHERE OWNER = %1 AND TABLE_NAME = %2")
        .arg(FormatValue(schema ? schema->name() : QString(), connection), FormatValue(name, connection));
}
