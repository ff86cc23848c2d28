#include "platform/ModalSession.h"

#include "platform/MainThread.h"

#include <QDialog>
#include <QPointer>

int RunModal(QDialog *dialog)
{
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog->exec();
}

void StopModal(QDialog *dialog, int code)
{
    QPointer<QDialog> guard(dialog);
    auto stop = [guard, code] {
        if (guard)
            guard->done(code);
    };
    if (IsMainThread())
        stop();
    else
        RunOnMainThread(stop);
}
