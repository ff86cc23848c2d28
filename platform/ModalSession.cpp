#include "platform/ModalSession.h"

#include "platform/MainThread.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace {

QPointer<QWidget> OwnerOf(const QDialog *dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

// The window under a closed dialog takes the keys and clicks again, as a window manager would make it;
// without one its shortcuts do nothing and its views ignore the first click, meant for an inactive
// window. Asked once the dialog's hiding is through: until then the owner counts as active (the
// dialog is its transient). A window the user went to meanwhile keeps the keys.
void GiveKeysBack(const QPointer<QWidget> &owner)
{
    if (!owner || !owner->isVisible())
        return;
    QTimer::singleShot(0, owner, [owner] {
        const QWidget *active = QApplication::activeWindow();
        if (owner && owner->isVisible() && (!active || !active->isVisible()))
            owner->activateWindow();
    });
}

// Once the dialog is done, the window under it gets the keys back; hooked once per dialog, so a dialog
// kept for reuse can be made a sheet again at each opening.
void GiveKeysBackWhenDone(QDialog *dialog, const QPointer<QWidget> &owner)
{
    static const char *const kHooked = "korvaneGivesKeysBack";
    if (!owner || dialog->property(kHooked).toBool())
        return;
    dialog->setProperty(kHooked, true);
    QObject::connect(dialog, &QDialog::finished, owner, [owner] { GiveKeysBack(owner); });
}

} // namespace

int RunModal(QDialog *dialog, QWidget *over)
{
    // A dialog made a sheet stays one while it is waited for.
    if (dialog->windowModality() != Qt::WindowModal)
        dialog->setWindowModality(Qt::ApplicationModal);
    // Without a parent, the window it is run over, else the one it opened over, is the one it leaves.
    QPointer<QWidget> owner = dialog->parentWidget() ? OwnerOf(dialog).data()
                              : over                 ? over->window()
                                                     : nullptr;
    if (!owner && QApplication::activeWindow() != dialog)
        owner = QApplication::activeWindow();
    const int code = dialog->exec();
    GiveKeysBack(owner);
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

void MakeSheet(QDialog *dialog)
{
    const QPointer<QWidget> owner = OwnerOf(dialog);
    dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    GiveKeysBackWhenDone(dialog, owner);
}

void OpenApplicationModal(QDialog *dialog)
{
    const QPointer<QWidget> owner = OwnerOf(dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    GiveKeysBackWhenDone(dialog, owner);
    dialog->show();
}
