// The process the source designers' autosave kill test kills: "edit PORT FOLDER" opens the designer of the
// procedure RAISE_SALARY of SCOTT on the stand-in through the routine model's opener, autosaves it
// every few milliseconds and, after each completed autosave, types the next large text, printing
// "autosaved N". "edit-package PORT FOLDER" does the same with the interface of EMP_PKG, opened
// as a double click opens it, after typing "-- body edited" into its body opened by the Package
// button. "recover PORT FOLDER" runs the recovery of a fresh start and prints "recovered N edited E
// name NAME type CLASS interface PACKAGE" per designer it reopened (N -1: unknown text, "body" for
// the body's edit) and "entries N" for what the registry holds afterwards; "asked N" tells how
// often the password prompt showed.

#include "tests/designers/common/DesignerAutosaveTyping.h"
#include "tests/query/window/AutosaveKillServer.h"
#include "tests/query/window/AutosaveKillTexts.h"

#include "app/ApplicationFolders.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/source/PackageBodyDesign.h"
#include "designers/source/PackageDesign.h"
#include "designers/source/SourceDesigners.h"
#include "designers/source/StoredProcedureView_oracle.h"
#include "mainwindow/InstancePolicy.h"
#include "model/TAdmStoredProc.h"
#include "model/oracle/TAdmOracleSource.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/window/AutosaveRecovery.h"
#include "ui/tabs/TabControlViewManager.h"

#include <cstdio>

namespace {
const char *const kBodyEdit = "-- body edited";

// The interface's designer of SCOTT's EMP_PKG, its body's designer edited.
OracleSourceDesign *editPackage(const TAdmObjectSpacePtr &schema)
{
    // Opened as the tree opens a schema a user expands.
    if (!schema->Activate())
        return nullptr;
    schema->GetPackages(false);
    auto package = std::dynamic_pointer_cast<TAdmPackage>(schema->FindPackage("EMP_PKG"));
    if (!package || !package->performDesignAction(nullptr))
        return nullptr;
    auto *spec = qobject_cast<PackageDesign *>(
        findDesignViewOfEntity(&PackageDesign::staticMetaObject, package.get()));
    if (!spec)
        return nullptr;
    spec->ShowPackageBody();
    auto *body = qobject_cast<PackageBodyDesign *>(
        findDesignViewOfEntity(&PackageBodyDesign::staticMetaObject, package->body().get()));
    if (!body)
        return nullptr;
    body->editorView()->setString(kBodyEdit);
    return spec;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString mode = argv[1];
    const auto server = AutosaveKillServer(argv[2], argv[3]);
    InstallDesigners();
    InstallSourceDesigners();
    AutosaveKillPromptUser user;
    if (mode == "recover") {
        AutosaveRecovery recovery(AutosaveRecoveryHost::defaultHost());
        recovery.performRecover();
        recovery._recover(false);
        for (QObject *editor : recovery.recoveredEditors()) {
            auto *designer = qobject_cast<OracleSourceDesign *>(editor);
            auto *autosaved = dynamic_cast<AutosaveObjectProtocol *>(editor);
            const QVariantMap info = autosaved ? autosaved->autosaveInfo() : QVariantMap();
            const QString text = designer ? designer->editorView()->string() : QString();
            const QString number = text == QLatin1String(kBodyEdit)
                                       ? QStringLiteral("body")
                                       : QString::number(AutosaveKillTextNumber(text));
            std::printf("recovered %s edited %d name %s type %s interface %s\n", qPrintable(number),
                        designer && designer->isModified() ? 1 : 0, qPrintable(info.value("name").toString()),
                        qPrintable(info.value("type").toString()),
                        qPrintable(info.value("interface", "-").toString()));
        }
        std::printf("entries %d\n", static_cast<int>(GetUserDefaultValue(0, "autosave").toMap().size()));
        std::printf("asked %d\n", user.asked);
        return 0;
    }
    server->sqlConnection()->address()->setPassword("tiger"); // given when the user opened it
    if (!server->Activate())
        return 3;
    server->GetSchemas(true);
    const TAdmObjectSpacePtr schema = server->FindDatabase("SCOTT");
    if (!schema)
        return 4;
    OracleSourceDesign *designer = nullptr;
    if (mode == "edit-package") {
        designer = editPackage(schema);
    } else {
        schema->GetStoredProcs();
        auto routine = std::dynamic_pointer_cast<TAdmStoredProc>(schema->FindStoredProc("RAISE_SALARY"));
        designer =
            routine ? qobject_cast<StoredProcedureView_oracle *>(routine->openWindow(nullptr)) : nullptr;
    }
    if (!designer)
        return 5;
    designer->view()->resize(800, 600);
    TypeOnEachAutosave(designer, designer->editorView());
    return app.exec();
}
