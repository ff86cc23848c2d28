// The process the autosave kill test kills: "edit PORT FOLDER" opens a query tab on the stand-in,
// autosaves it every few milliseconds and, after each completed autosave, replaces its text by the
// next large text, printing "autosaved N" (N: the text that was written). "recover PORT FOLDER" runs
// the recovery of a fresh start ("discard PORT FOLDER": its Cancel) and prints "recovered N" per editor it
// reopened (-1: unknown text) and "entries N" for what the registry holds afterwards.
// FOLDER "-" is a connection as a new user's demo connection is: no save folder and no saved
// password; the password (PASSWORD in the environment, none when unset) is typed into the prompt
// when the program asks for it, and "asked N" tells how often it asked. "type PORT FOLDER" types a line
// into each of two new query tabs and waits; recovery prints the list's names ("listed NAME") and the
// text of each editor it reopened ("text TEXT").

#include "tests/query/window/AutosaveKillServer.h"
#include "tests/query/window/AutosaveKillTexts.h"

#include "app/ApplicationFolders.h"
#include "query/window/AutosaveController.h"
#include "query/window/AutosaveRecovery.h"
#include "query/window/QueryView.h"
#include "query/window/QueryWindowInstall.h"

#include <QKeyEvent>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString mode = argv[1];
    const auto server = AutosaveKillServer(argv[2], argv[3]);
    InstallQueryTabs();
    if (mode == "screenshot") {
        // A picture of the recovery window over what the registry holds (KORVANE_SCREENSHOT names it).
        AutosaveRecovery recovery(AutosaveRecoveryHost::defaultHost());
        if (!recovery.performRecover())
            return 4;
        recovery.buildWindow();
        recovery.window()->show();
        QTimer::singleShot(500, [&] {
            recovery.window()->grab().save(qEnvironmentVariable("KORVANE_SCREENSHOT"));
            app.quit();
        });
        return app.exec();
    }
    AutosaveKillPromptUser user; // the user at the password prompt
    if (mode == "recover" || mode == "discard") {
        AutosaveRecovery recovery(AutosaveRecoveryHost::defaultHost());
        recovery.performRecover();
        // The recovery list's names, as the window shows them.
        const int nameColumn = static_cast<int>(AutosaveRecovery::columnIdentifiers().indexOf("name"));
        for (int row = 0; row < recovery.rowCount(); ++row)
            std::printf("listed %s\n", recovery.data(recovery.index(row, nameColumn), Qt::DisplayRole)
                                           .toString()
                                           .toUtf8()
                                           .constData());
        recovery._recover(mode == "discard");
        for (QObject *editor : recovery.recoveredEditors()) {
            auto *tab = qobject_cast<QueryView *>(editor);
            std::printf("recovered %d edited %d\n", tab ? AutosaveKillTextNumber(tab->sqlString()) : -1,
                        tab && tab->isSqlEdited() ? 1 : 0);
            if (tab)
                std::printf("text %s\n", tab->sqlString().toUtf8().constData());
        }
        std::printf("entries %d\n", static_cast<int>(GetUserDefaultValue(0, "autosave").toMap().size()));
        std::printf("asked %d\n", user.asked);
        return 0;
    }
    server->sqlConnection()->address()->setPassword("tiger"); // given when the user opened it
    if (!server->Activate())
        return 3;
    server->GetSchemas(true);
    AutosaveController *controller = AutosaveController::defaultController();
    if (mode == "type") {
        // Two new query tabs, a line typed into each key by key; the ticks are far off (300 s), so
        // what saves the text is the rest after the last key. "typed" once both are typed,
        // "autosaved PATH" per recovery file written.
        controller->setAutosavingDelay(300);
        QObject::connect(controller, &AutosaveController::didAutosave, [](const QString &path) {
            std::printf("autosaved %s\n", path.toUtf8().constData());
            std::fflush(stdout);
        });
        for (const char *line : kAutosaveKillTypedLines) {
            auto *typed = QueryView::initWithSQLHolder(QString(), server->FindDatabase("SCOTT"));
            typed->view()->resize(800, 600);
            typed->view()->show();
            QWidget *keys = typed->editor()->scintillaView();
            keys->setFocus();
            for (const QChar c : QString::fromUtf8(line)) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(keys, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(keys, &release);
            }
        }
        std::printf("typed\n");
        std::fflush(stdout);
        return app.exec();
    }
    auto *tab = QueryView::initWithSQLHolder(QString(), server->FindDatabase("SCOTT"));
    tab->view()->resize(800, 600);
    int next = 0;
    tab->setSQLEditorString(AutosaveKillText(next));
    tab->setSqlEdited(true);
    QObject::connect(controller, &AutosaveController::didAutosave, tab, [&] {
        std::printf("autosaved %d\n", next);
        std::fflush(stdout);
        tab->setSQLEditorString(AutosaveKillText(++next));
    });
    controller->setAutosavingDelay(0.02);
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
