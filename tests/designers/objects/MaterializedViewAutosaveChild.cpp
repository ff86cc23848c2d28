// The process the materialized view autosave kill test kills: "edit PORT FOLDER NAME" opens the
// designer of SCOTT's materialized view NAME ("-": a new one) on the stand-in as Design and New open
// it, autosaves every few milliseconds and, after each completed autosave, types the next large
// text, printing "autosaved N". "recover PORT FOLDER" lists the recovery entries as the recovery
// list shows them ("listed KIND"), runs the recovery of a fresh start and prints "recovered N edited
// E name NAME type CLASS" per designer it reopened (N -1: not exactly a text written) and "entries N"
// for what the registry holds afterwards.

#include "tests/designers/common/DesignerAutosaveTyping.h"
#include "tests/query/window/AutosaveKillServer.h"
#include "tests/query/window/AutosaveKillTexts.h"

#include "app/ApplicationFolders.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/objects/MaterializedViewDesign.h"
#include "designers/objects/ObjectDesigners.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/window/AutosaveRecovery.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlViewManager.h"

#include <cstdio>

namespace {

MaterializedViewDesign *openDesigner(const TAdmObjectSpacePtr &space, const QString &name)
{
    const auto schema = std::dynamic_pointer_cast<TAdmSchema>(space);
    if (!schema || !schema->Activate())
        return nullptr;
    schema->GetMaterializedViews(false);
    std::shared_ptr<TAdmMaterializedView_oracle> view;
    if (name == QLatin1String("-")) {
        view = std::make_shared<TAdmMaterializedView_oracle>();
        view->initWithHolder(schema);
        view->setConnection(schema->sharedConnection());
        if (!view->performNewAction(nullptr))
            return nullptr;
    } else {
        view = std::dynamic_pointer_cast<TAdmMaterializedView_oracle>(schema->FindMaterializedView(name));
        if (!view || !view->performDesignAction(nullptr))
            return nullptr;
    }
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (auto *designer = qobject_cast<MaterializedViewDesign *>(item->identifier()))
            return designer;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString mode = argv[1];
    const auto server = AutosaveKillServer(argv[2], argv[3]);
    InstallDesigners();
    InstallObjectDesigners();
    AutosaveKillPromptUser user;
    if (mode == "recover") {
        AutosaveRecovery recovery(AutosaveRecoveryHost::defaultHost());
        recovery.performRecover();
        const int kind = static_cast<int>(AutosaveRecovery::columnIdentifiers().indexOf("type"));
        for (int row = 0; row < recovery.rowCount(); ++row)
            std::printf("listed %s\n", qPrintable(recovery.index(row, kind).data().toString()));
        recovery._recover(false);
        for (QObject *editor : recovery.recoveredEditors()) {
            auto *designer = qobject_cast<MaterializedViewDesign *>(editor);
            const QVariantMap info = designer ? designer->autosaveInfo() : QVariantMap();
            std::printf("recovered %d edited %d name %s type %s\n",
                        designer ? AutosaveKillTextNumber(designer->sqlString()) : -1,
                        designer && designer->isSqlEdited() ? 1 : 0,
                        qPrintable(info.value("name").toString()), qPrintable(info.value("type").toString()));
        }
        std::printf("entries %d\n", static_cast<int>(GetUserDefaultValue(0, "autosave").toMap().size()));
        return 0;
    }
    if (argc != 5)
        return 2;
    server->sqlConnection()->address()->setPassword("tiger"); // given when the user opened it
    if (!server->Activate())
        return 3;
    server->GetSchemas(true);
    MaterializedViewDesign *designer = openDesigner(server->FindDatabase("SCOTT"), argv[4]);
    if (!designer)
        return 5;
    designer->view()->resize(800, 600);
    TypeOnEachAutosave(designer, designer->editor());
    return app.exec();
}
