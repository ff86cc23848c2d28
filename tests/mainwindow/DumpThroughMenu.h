#pragma once

// Dump SQL File of the schema selected in the tree, structure and data, as the user starts it from the
// schema's menu: the save panel answered with a path (and the schema-name box set), the progress window
// waited for.

#include "Common/ObjectTypeId.h"
#include "MainWindowUnderTest.h"
#include "mainwindow/KorvaneMainResources.h"
#include "platform/Localized.h"
#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// The progress window of a dump (the save panel has the same title).
inline QDialog *DumpProgressWindowShown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && !qobject_cast<QFileDialog *>(w) &&
                                                       dialog->isVisible() &&
                                                       dialog->windowTitle() == Localized("dumptofile"))
            return dialog;
    return nullptr;
}

// The item of the object menu's Dump SQL File submenu with that key's text, or null.
inline QAction *DumpMenuItem(QMenu *menu, const char *key)
{
    for (QAction *item : menu ? menu->actions() : QList<QAction *>())
        if (item->menu() && item->text().startsWith(Localized("dumptofile")))
            for (QAction *sub : item->menu()->actions())
                if (sub->text() == Localized(key))
                    return sub;
    return nullptr;
}

struct DumpThroughMenu
{
    bool stopMidway = false;
    std::optional<bool> schemaNames;         // the panel's box as it opens when none
    QString panelFolder;                     // where the save panel opened
    QStringList alerts;                      // text and informative text, joined by "|"
    std::function<void(QMessageBox *)> seen; // each such alert before it is closed

    // Answers every alert but the list of objects a dump leaves out, which is no failure of it, and
    // clicks Stop once the bar moved when asked. Returns once the progress window went.
    void run(MainWindowUnderTest &main, const QString &path)
    {
        bool stopped = false, named = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *panel = qobject_cast<QFileDialog *>(modal); panel && !named) {
                named = true;
                panelFolder = panel->directory().absolutePath();
                if (auto *box = panel->findChild<QCheckBox *>("includeSchemaName"); box && schemaNames)
                    box->setChecked(*schemaNames);
                panel->findChild<QLineEdit *>("fileNameEdit")->setText(path);
                QMetaObject::invokeMethod(panel, "accept", Qt::QueuedConnection);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal);
                       box && qobject_cast<QFileDialog *>(box->parentWidget())) {
                box->button(QMessageBox::Yes)->click(); // the panel's question: replace the file there
            } else if (box) {
                if (box->objectName() != "dumpLeftOut")
                    alerts << box->text() + "|" + box->informativeText();
                if (seen)
                    seen(box);
                box->done(0);
            } else if (QDialog *progress = DumpProgressWindowShown(); progress && stopMidway && !stopped) {
                auto *bar = progress->findChild<QProgressBar *>();
                if (bar && bar->maximum() > 0 && bar->value() > 0) {
                    stopped = true;
                    progress->findChild<QPushButton *>("cmdStopProgress")->click();
                }
            }
        });
        answer.start(1);
        QAction *dump = DumpMenuItem(
            main.resources()->GetEntityMenuByContext(nullptr, kTypeIdSchema, nullptr), "structureanddata");
        EXPECT_TRUE(dump);
        if (!dump)
            return;
        dump->trigger();
        EXPECT_TRUE(RunEventsUntil([] { return DumpProgressWindowShown() != nullptr; }, 20000))
            << "the dump starts";
        EXPECT_TRUE(RunEventsUntil([] { return DumpProgressWindowShown() == nullptr; }, 60000))
            << "the dump ends";
        EXPECT_EQ(stopped, stopMidway);
    }
};
