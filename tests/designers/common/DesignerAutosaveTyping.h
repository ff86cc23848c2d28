#pragma once

// What a designer's autosave kill child does once its designer is open: types text 0 into the
// editor and, after each completed autosave of the text last typed, prints "autosaved N" and types
// the next one; autosaves every 20 ms and prints "ready".

#include "tests/query/window/AutosaveKillTexts.h"

#include "query/editor/KRVQueryEditor.h"
#include "query/window/AutosaveController.h"

#include <QFile>
#include <cstdio>

inline void TypeOnEachAutosave(QObject *designer, KRVQueryEditor *editor)
{
    editor->setString(AutosaveKillText(0));
    AutosaveController *controller = AutosaveController::defaultController();
    QObject::connect(controller, &AutosaveController::didAutosave, designer,
                     [editor, next = 0](const QString &path) mutable {
                         // Only the autosave of the designer typed into moves to the next text.
                         QFile file(path);
                         if (!file.open(QIODevice::ReadOnly) ||
                             AutosaveKillTextNumber(QString::fromUtf8(file.readAll())) != next)
                             return;
                         std::printf("autosaved %d\n", next);
                         std::fflush(stdout);
                         editor->setString(AutosaveKillText(++next));
                     });
    controller->setAutosavingDelay(0.02);
    std::printf("ready\n");
    std::fflush(stdout);
}
