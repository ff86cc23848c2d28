#include "designers/objects/DirectoryDesign.h"

#include "access/SQLConnectionBase.h"
#include "app/CommonWindows.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/SQLPreview.h"
#include "designers/objects/DirectoryForm.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/TAdmServer.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmDirectory.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QFormLayout>
#include <QLineEdit>

DirectoryDesign::DirectoryDesign(QObject *parent) : ObjectDesignerTab(parent) {}

bool DirectoryDesign::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == m_directory.get();
}

std::shared_ptr<TAdmServer> DirectoryDesign::correspondingServer() const
{
    TAdmServer *server = m_directory ? m_directory->holder() : nullptr;
    return server ? std::static_pointer_cast<TAdmServer>(server->shared_from_this()) : nullptr;
}

TAdmNamedObject *DirectoryDesign::designedObject() const
{
    return m_directory.get();
}

QString DirectoryDesign::tabTitle() const
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    return DirectoryTitle(m_directory ? m_directory->name() : QString(),
                          Localized(QStringLiteral("untitled")), server ? server->name() : QString());
}

void DirectoryDesign::reloadHolderListQuietly()
{
    if (const std::shared_ptr<TAdmServer> server = correspondingServer())
        server->GetDirectories(false);
}

void DirectoryDesign::buildPages(KRVTabView *pages)
{
    QWidget *page = nullptr;
    QFormLayout *form = newGeneralPage(&page);
    m_txtPathName = new QLineEdit(page);
    m_txtPathName->setObjectName(QStringLiteral("txtPathName"));
    m_txtPathName->setMinimumWidth(360);
    form->addRow(QStringLiteral("%1:").arg(Localized(QStringLiteral("path"))), m_txtPathName);
    connect(m_txtPathName, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            setModifiedFlag(true);
    });
    pages->addTabViewItem(page, Localized(QStringLiteral("general")));
}

void DirectoryDesign::refreshDirectoryView()
{
    if (!m_directory || !m_txtPathName || m_directory->name().isEmpty())
        return;
    struct Read
    {
        bool found = false;
        QString pathOrError;
    };
    SQLConnectionBase *connection = sqlConnection().get();
    const QString statement = connection ? DirectoryPathQuery(m_directory->name(), connection) : QString();
    runJob<Read>(
        [statement](SQLConnectionBase &connection) {
            QVariantList rows;
            if (connection.connect())
                OracleDictionary::fetchRows(&connection, statement, false, &rows);
            if (rows.isEmpty())
                return Read{false, connection.getLastErrorMessage()};
            return Read{true, OracleDictionary::rowText(rows.first().toMap(), "DIRECTORY_PATH")};
        },
        [this](Read read) {
            if (!read.found)
                return showReadError(read.pathOrError);
            m_directory->setPathName(read.pathOrError);
            m_filling = true;
            m_txtPathName->setText(read.pathOrError);
            m_filling = false;
        });
}

void DirectoryDesign::showReadError(const QString &message)
{
    // A sheet on a shown tab; before the tab shows, a window of its own.
    QWidget *window = view()->isVisible() ? view()->window() : nullptr;
    std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
        Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(), message,
        window);
    alert->setObjectName(QStringLiteral("directoryReadAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(alert.get());
    alert.release()->open();
}

int DirectoryDesign::getChangeStatus() const
{
    return DirectoryChangeStatus(isModified(), m_directory ? m_directory->pathName() : QString(),
                                 m_txtPathName ? m_txtPathName->text() : QString());
}

QStringList DirectoryDesign::getCreateSQLs(const QString &name) const
{
    return {DirectoryCreateStatement(name, m_txtPathName ? m_txtPathName->text() : QString(),
                                     sqlConnection().get())};
}

std::optional<QStringList> DirectoryDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    if (!m_directory)
        return std::nullopt;
    if (m_directory->name().isEmpty())
        return getCreateSQLs(kDirectoryPlaceholderName);
    return getChangeStatus() == 2 ? getCreateSQLs(m_directory->name()) : QStringList();
}

std::optional<QStringList> DirectoryDesign::SQLsForSaveAsInSQLPreview(SQLPreview *)
{
    return getCreateSQLs(kDirectoryPlaceholderName);
}

void DirectoryDesign::Save()
{
    if (!m_directory)
        return;
    if (m_directory->name().isEmpty())
        SaveAs();
    else
        SaveDirectory(false, m_directory->name());
}

void DirectoryDesign::SaveAs()
{
    if (m_directory)
        SaveDirectory(true, m_directory->name());
}

void DirectoryDesign::SaveDirectory(bool askForName, const QString &proposedName)
{
    if (!m_directory)
        return;
    if (QWidget *focused = view()->focusWidget())
        focused->clearFocus();
    if (!askForName) {
        if (getChangeStatus() == 0)
            return setModifiedFlag(false);
        if (connectForSave())
            saveUnder(proposedName);
        return;
    }
    const std::optional<QString> typed =
        InputBox(Localized(QStringLiteral("saveas")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("directoryname"))), proposedName);
    if (!typed)
        return;
    const QString name = *typed;
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    if (name.isEmpty() || (server && server->FindDirectory(name)))
        return refuseName();
    if (!connectForSave())
        return;
    // CREATE OR REPLACE would overwrite a directory made since the list was read: the server is asked.
    struct NameCheck
    {
        bool taken = false;
        QString error;
    };
    const QString statement = DirectoryPathQuery(name, sqlConnection().get());
    runJob<NameCheck>(
        [statement](SQLConnectionBase &connection) {
            QVariantList rows;
            if (!OracleDictionary::fetchRows(&connection, statement, false, &rows))
                return NameCheck{false, connection.getLastErrorMessage()};
            return NameCheck{!rows.isEmpty(), QString()};
        },
        [this, name](NameCheck check) {
            if (!check.error.isEmpty())
                return showSaveError(check.error);
            if (check.taken)
                return refuseName();
            saveUnder(name);
        });
}

void DirectoryDesign::refuseName()
{
    showInvalidNameSheet(QStringLiteral("directoryNameInvalidAlert"), QStringLiteral("directorynameinvalid"),
                         [this] { SaveAs(); });
}

void DirectoryDesign::saveUnder(const QString &name)
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    runSave(
        getCreateSQLs(name), name, QStringLiteral("RefreshDirectory:"),
        [this, server](const QString &saved) {
            auto found =
                server ? std::dynamic_pointer_cast<TAdmDirectory>(server->FindDirectory(saved)) : nullptr;
            if (!found)
                return false;
            m_directory = found;
            return true;
        },
        [this, name](const DesignerSaveOutcome &outcome, const QString &) {
            if (outcome.result == DesignerSaveResult::NotFoundAgain)
                reportNotFoundAndClose(QStringLiteral("fail to find directory `%1'").arg(name));
            if (outcome.result != DesignerSaveResult::Saved)
                return;
            refreshDirectoryView();
            setModifiedFlag(false);
            sqlPreview()->setType(m_directory->name().isEmpty() ? 0 : 1);
        });
}

void DirectoryDesign::NewButton()
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    if (!server || !m_directory)
        return;
    const std::shared_ptr<TAdmDirectory> fresh =
        TAdmDirectory::GetInstanceByContext(server->sharedConnection());
    fresh->setHolder(server);
    fresh->setConnection(m_directory->connection());
    fresh->performNewAction(SharedMainWindowController());
}
