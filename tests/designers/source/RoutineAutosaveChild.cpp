// The process the routine autosave kill test kills: "edit PORT FOLDER" opens the designer of the
// procedure RAISE_SALARY of SCOTT on the stand-in through the routine model's opener, autosaves it
// every few milliseconds and, after each completed autosave, types the next large text, printing
// "autosaved N". "recover PORT FOLDER" runs the recovery of a fresh start and prints "recovered N
// edited E name NAME" per designer it reopened (N -1: unknown text) and "entries N" for what the
// registry holds afterwards; "asked N" tells how often the password prompt showed.

#include "tests/query/window/AutosaveKillServer.h"
#include "tests/query/window/AutosaveKillTexts.h"

#include "app/ApplicationFolders.h"
#include "designers/source/StoredProcedureView_oracle.h"
#include "model/TAdmStoredProc.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/window/AutosaveRecovery.h"

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString mode = argv[1];
    const auto server = AutosaveKillServer(argv[2], argv[3]);
    InstallSourceDesigners();
    AutosaveKillPromptUser user;
    if (mode == "recover") {
        AutosaveRecovery recovery(AutosaveRecoveryHost::defaultHost());
        recovery.performRecover();
        recovery._recover(false);
        for (QObject *editor : recovery.recoveredEditors()) {
            auto *designer = qobject_cast<StoredProcedureView_oracle *>(editor);
            std::printf("recovered %d edited %d name %s\n",
                        designer ? AutosaveKillTextNumber(designer->editorView()->string()) : -1,
                        designer && designer->isModified() ? 1 : 0,
                        designer ? qPrintable(designer->originalFunction()->name()) : "-");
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
    schema->GetStoredProcs();
    auto routine = std::dynamic_pointer_cast<TAdmStoredProc>(schema->FindStoredProc("RAISE_SALARY"));
    auto *designer =
        routine ? qobject_cast<StoredProcedureView_oracle *>(routine->openWindow(nullptr)) : nullptr;
    if (!designer)
        return 5;
    designer->view()->resize(800, 600);
    int next = 0;
    designer->editorView()->setString(AutosaveKillText(next));
    AutosaveController *controller = AutosaveController::defaultController();
    QObject::connect(controller, &AutosaveController::didAutosave, designer, [&] {
        std::printf("autosaved %d\n", next);
        std::fflush(stdout);
        designer->editorView()->setString(AutosaveKillText(++next));
    });
    controller->setAutosavingDelay(0.02);
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
