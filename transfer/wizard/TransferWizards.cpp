/*
 * Turns a transfer request into an open wizard window. An import request is tried in a fixed
 * order: a profile object, then a profile file, then a plain database with optional tables and
 * source files. Both profile routes meet in OpenLoadedProfile, which brings forward a wizard
 * already open on the same path before it builds a new one. The functions return false when no
 * wizard could be opened, and failures to load a profile also show a warning on the main window.
 * InstallTransferWizards must run first for requests to arrive through the registered opener.
 */
#include "transfer/TransferWizards.h"
#include "platform/Alert.h"
#include "transfer/export/ExportWizardOpener.h"

#include "Common/ServerType.h"
#include "mainwindow/InstancePolicy.h"
#include "mainwindow/KorvaneApp.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/TransferWizardOpener.h"
#include "model/SafePath.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "transfer/TAdmImportProfile.h"
#include "transfer/export/ExportWizardWindow.h"
#include "transfer/wizard/ImportWizard.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {

// The box is opened without waiting for an answer, so the caller goes on while it is still
// showing. Without a main window it has no parent.
void ShowOnMainWindow(const QString &titleKey, const QString &informative, const char *name)
{
    MainWindowServices *main = MainWindowServices::shared();
    QWidget *parent = main ? main->window() : nullptr;
    auto *box = NewSheet(QMessageBox::Warning, Localized(titleKey), Localized(titleKey), informative,
                         QMessageBox::Ok, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->open();
}

// The import type of a data file by its extension; CSV for any other.
int32_t ImportTypeOfFile(const QString &path)
{
    static const QStringList extensions = {"csv", "txt", "xml", "json"};
    // The position in the list is itself the import type, so the order must match the type
    // constants: "data.JSON" is lowered to "json" and gives 3.
    const qsizetype type = extensions.indexOf(QFileInfo(path).suffix().toLower());
    return type >= 0 ? static_cast<int32_t>(type) : kImportCSV;
}

// Compares absolute paths, so a relative and a full spelling of one file match. Wizards without a
// profile path are passed over; null means none is open.
ImportWizard *WizardOfProfilePath(const QString &path)
{
    for (ImportWizard *wizard : ImportWizard::openWizards())
        if (!wizard->profilePath().isEmpty() &&
            QFileInfo(wizard->profilePath()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
            return wizard;
    return nullptr;
}

// The schema a profile file handed to the program names: its connection, opened, and its schema.
std::shared_ptr<TAdmObjectSpace> SchemaOfProfileFile(const QString &path, QString *error)
{
    // This profile object serves only to read the general part; the caller loads the file again
    // into the profile the wizard keeps.
    TAdmImportProfile general;
    if (!general.constructXMLDoc(path) || !general.loadProfileGeneral()) {
        *error = general.getLoadErrorMessage();
        return nullptr;
    }
    const TAdmServerPtr server = TAdmServer::findServerOfProject(
        general.connectionName, kServerTypeOracle, general.projectName, general.projectOwnerKorvaneID);
    // A connection that is already active is used as it is. One that is missing and one that
    // cannot be opened give the same error text.
    if (!server || (!server->Active() && !server->Activate())) {
        *error = QStringLiteral("fail to find connection `%1'\n").arg(general.connectionName);
        return nullptr;
    }
    std::shared_ptr<TAdmObjectSpace> schema = server->FindDatabase(general.databaseName);
    if (!schema)
        *error = QStringLiteral("fail to find schema `%1'\n").arg(general.databaseName);
    return schema;
}

// Loading needs an existing wizard to fill, so the wizard is made first and deleted here if
// loading fails. Only after a successful load is it prepared for showing and the profile applied,
// in that order.
bool OpenLoadedProfile(const std::shared_ptr<TAdmObjectSpace> &schema,
                       std::shared_ptr<TAdmImportProfile> profile, const QString &path)
{
    if (ImportWizard *open = WizardOfProfilePath(path)) {
        open->show();
        open->raise();
        open->activateWindow();
        return true;
    }
    auto *wizard = new ImportWizard(schema, profile, path);
    if (!profile->loadProfileToImportWizard(wizard, KorvaneApp::sharedInstance(), schema, path)) {
        ShowOnMainWindow(QStringLiteral("error"), profile->getLoadErrorMessage(), "profileNotLoaded");
        delete wizard;
        return false;
    }
    wizard->PrepareShow();
    wizard->ApplyProfile();
    return true;
}

} // namespace

bool OpenImportWizard(const TransferWizardRequest &request)
{
    if (request.profile) {
        auto schema = std::dynamic_pointer_cast<TAdmObjectSpace>(request.profile->holder());
        if (!schema)
            return false;
        // A profile of another class lends only its name; the contents then come from the file at
        // the path built below.
        auto profile = std::dynamic_pointer_cast<TAdmImportProfile>(request.profile);
        if (!profile) {
            profile = std::make_shared<TAdmImportProfile>();
            profile->setName(request.profile->name());
        }
        // The extension depends on the server type, with Oracle assumed when the schema has no
        // server object.
        const QString ext = TAdmImportProfile::FileExtension(
            schema->serverObject() ? schema->serverObject()->serverType() : kServerTypeOracle);
        const QString path =
            SafeChildPath(SaveFolderOfHolder(schema.get()), profile->name() + QLatin1Char('.') + ext);
        return OpenLoadedProfile(schema, profile, path);
    }
    if (!request.profilePath.isEmpty()) {
        // Checked before the file is read, so an open wizard is found without activating the
        // connection again.
        if (ImportWizard *open = WizardOfProfilePath(request.profilePath)) {
            open->raise();
            open->activateWindow();
            return true;
        }
        QString error;
        const std::shared_ptr<TAdmObjectSpace> schema = SchemaOfProfileFile(request.profilePath, &error);
        if (!schema) {
            ShowOnMainWindow(QStringLiteral("error"), error, "profileNotLoaded");
            return false;
        }
        auto profile = std::make_shared<TAdmImportProfile>();
        // Only the last suffix is dropped: "daily.orders.abc" becomes "daily.orders".
        profile->setName(QFileInfo(request.profilePath).completeBaseName());
        return OpenLoadedProfile(schema, profile, request.profilePath);
    }
    if (!request.database)
        return false;
    // The empty path keeps this wizard out of the search by profile path.
    auto *wizard = new ImportWizard(request.database, nullptr, QString());
    wizard->addReferenceTables(request.referenceTables);
    if (!request.sourcePaths.isEmpty())
        wizard->cascadeFromPrevious();
    wizard->PrepareShow();
    // The first file's extension decides the type for the whole list, so a list starting with a
    // .csv file is added as CSV throughout.
    if (!request.sourcePaths.isEmpty())
        wizard->addDroppedFiles(ImportTypeOfFile(request.sourcePaths.first()), request.sourcePaths);
    return true;
}

bool OpenExportWizard(const TransferWizardRequest &request)
{
    return OpenExportWizardWindow(request);
}

void InstallTransferWizards()
{
    RegisterInstancePolicyClass<ExportWizardWindow>();
    RegisterInstancePolicyClass<ImportWizard>();
    // The opener chooses by the exporting flag and hands back the result of the function it calls.
    SetTransferWizardOpener([](const TransferWizardRequest &request) {
        return request.exporting ? OpenExportWizard(request) : OpenImportWizard(request);
    });
}
