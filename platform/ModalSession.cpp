#include "platform/ModalSession.h"

#include "platform/MainThread.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

int RunModal(QDialog *dialog)
{
    dialog->setWindowModality(Qt::ApplicationModal);
    const QPointer<QWidget> owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const int code = dialog->exec();
    // The window under the dialog takes the keys and clicks again, as a window manager would make it;
    // without one its views ignore the first click, meant for an inactive window. Asked once the
    // dialog's hiding is through: until then the owner counts as active (the dialog is its transient).
    if (owner && owner->isVisible())
        QTimer::singleShot(0, owner, [owner] { owner->activateWindow(); });
    return code;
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
