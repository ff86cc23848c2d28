// Questions of the sync library: an alert sheet on the main thread while the asking library thread
// waits, and during batch work the messages collected for one sheet at the end.

#include "cloud/QCXCenter.h"

#include "cloud/sync/korvanesync.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "ui/tabs/TabMainController.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The action numbers with their button keys; give-up, cancel and delete are the sheet's cancel and
// destructive buttons.
struct ActionButton
{
    int action;
    const char *key;
};
// Read in both directions, from action to title and from clicked title back to action. The
// translated titles must therefore differ, or the earlier entry wins.
constexpr ActionButton kActionButtons[] = {
    {QCX_ACTION_GIVE_UP, "abort"},
    {QCX_ACTION_KEEP_SERVER, "keepserverversion"},
    {QCX_ACTION_KEEP_LOCAL, "keeplocalversion"},
    {QCX_ACTION_REPLACE, "replace"},
    {QCX_ACTION_CANCEL, "cancel"},
    {QCX_ACTION_DELETE, "delete"},
    {QCX_ACTION_UPGRADE, "Upgrade"},
    {QCX_ACTION_MANAGE_PLAN, "Manage Plan"},
};

// Tells which actions get a button of their own; give-up, cancel and delete are noted as flags by
// showAlertAskUserAction and placed by role.
bool OffersOwnButton(int action)
{
    return action == QCX_ACTION_KEEP_SERVER || action == QCX_ACTION_KEEP_LOCAL ||
           action == QCX_ACTION_REPLACE || action == QCX_ACTION_UPGRADE || action == QCX_ACTION_MANAGE_PLAN;
}

QString ButtonTitle(int action)
{
    for (const ActionButton &button : kActionButtons)
        if (button.action == action)
            return Localized(QString::fromLatin1(button.key));
    return QString();
}

// The inverse of ButtonTitle. It compares translated texts, so the language must not change
// between building the sheet and the click; an unknown title gives -1.
int ActionOfTitle(const QString &title)
{
    for (const ActionButton &button : kActionButtons)
        if (Localized(QString::fromLatin1(button.key)) == title)
            return button.action;
    return -1;
}

// The object's name for a question about an object of the library's type 4, else the product's.
QString QuestionTitle(const struct_qcx_ask *ask)
{
    const struct_qcx_obj *obj = ask->obj;
    // Each link can be null, so they are tested in order before the name is read.
    if (obj && obj->type == 4 && obj->record && obj->record->name)
        return QString::fromUtf8(qcx_string_get(obj->record->name));
    return Localized(QStringLiteral("korvanecloud"));
}

} // namespace

QWidget *QCXCenter::mainWindow() const
{
    // Null when the controller is gone or is of another type; openSheet passes that on to
    // windowForErrors.
    auto *controller = dynamic_cast<TabMainController *>(m_mainController.data());
    return controller ? controller->window() : nullptr;
}

// Answers one question of the library. It must not run on the main thread: it blocks until the
// sheet is finished, and the sheet needs that thread to finish.
void QCXCenter::showAlertAskUserAction(struct_qcx_ask *ask)
{
    if (!ask)
        return;
    const QString message = QString::fromUtf8(qcx_string_get(ask->message));
    const QString title = QuestionTitle(ask);
    QStringList buttons;
    bool giveUp = false, cancel = false, destroy = false;
    for (int i = 0; i < qcx_ask_user_action_size(ask); ++i) {
        const int action = qcx_ask_user_action_get(ask, i);
        if (OffersOwnButton(action))
            buttons << ButtonTitle(action);
        giveUp |= action == QCX_ACTION_GIVE_UP;
        cancel |= action == QCX_ACTION_CANCEL;
        destroy |= action == QCX_ACTION_DELETE;
    }
    const int type = qcx_ask_get_type(ask);
    // Starts at 0, so the acquire at the end waits for the sheet's release. It is shared because
    // the finished handler keeps its own copy.
    auto semaphore = std::make_shared<std::binary_semaphore>(0);
    // The plain OK sheet serves types 0 and 1 when there is no real choice. Type 1 with only
    // give-up lands here; type 1 with keep-server and keep-local has two buttons and goes to the
    // other sheet.
    if ((type == 0 || type == 1) && !destroy && buttons.size() <= 1) {
        const int preset = giveUp ? 0 : -1;
        // In batch work the question is answered at once and its text kept for showAlertCached.
        // The return skips the acquire, which nothing would release as no sheet was opened.
        if (m_batchOperation) {
            std::lock_guard lock(m_errorMessageLock);
            m_errorMessageCache << QStringLiteral("%1: %2").arg(title, message);
            qcx_ask_user_action_set(ask, preset);
            return;
        }
        showQCXOKAlertView(title, message, preset, ask, semaphore);
    } else {
        // There is one place for a cancel button: if both cancel and give-up are offered, cancel
        // takes it.
        const QString cancelTitle =
            cancel ? ButtonTitle(QCX_ACTION_CANCEL) : (giveUp ? ButtonTitle(QCX_ACTION_GIVE_UP) : QString());
        const QString destructiveTitle = destroy ? ButtonTitle(QCX_ACTION_DELETE) : QString();
        showQCXMultipleButtonsAlertView(title, buttons, message, cancelTitle, destructiveTitle, ask,
                                        semaphore);
    }
    semaphore->acquire();
}

// Makes the sheet without buttons; the two callers add theirs and open it.
QMessageBox *QCXCenter::openSheet(const QString &title, const QString &message)
{
    QWidget *window = windowForErrors(mainWindow());
    // The service's text, never markup.
    return NewSheet(QMessageBox::Warning, title, message, QString(), QMessageBox::NoButton, window);
}

void QCXCenter::showQCXOKAlertView(const QString &title, const QString &message, int userAction,
                                   struct_qcx_ask *ask,
                                   const std::shared_ptr<std::binary_semaphore> &semaphore)
{
    runOnMainQueue([&] {
        QMessageBox *sheet = openSheet(title, message);
        sheet->setObjectName(QStringLiteral("QCXOKAlert"));
        QPushButton *ok = sheet->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        sheet->setDefaultButton(ok);
        OKAlert = sheet;
        // The handler outlives this block, so it copies what it needs. Only a click on OK records
        // the answer, and ask is null when showAlertCached calls.
        QObject::connect(sheet, &QMessageBox::finished, [sheet, ok, userAction, ask, semaphore] {
            if (ask && sheet->clickedButton() == ok)
                qcx_ask_user_action_set(ask, userAction);
            // Released however the sheet ends, or the waiting thread would stay blocked.
            semaphore->release();
        });
        // open() returns at once, so the main thread keeps running; the waiting is done by the
        // thread that asked.
        sheet->open();
        if (m_questionAnswerer)
            m_questionAnswerer(sheet);
    });
}

void QCXCenter::showQCXMultipleButtonsAlertView(const QString &title, const QStringList &buttons,
                                                const QString &message, const QString &cancelButtonTitle,
                                                const QString &destructiveButtonTitle, struct_qcx_ask *ask,
                                                const std::shared_ptr<std::binary_semaphore> &semaphore)
{
    runOnMainQueue([&] {
        QMessageBox *sheet = openSheet(title, message);
        sheet->setObjectName(QStringLiteral("QCXMultipleButtonsAlert"));
        // Every offered choice gets its button, so keeping the local version can be chosen.
        for (const QString &button : buttons)
            sheet->addButton(button, QMessageBox::AcceptRole);
        if (!destructiveButtonTitle.isEmpty())
            sheet->addButton(destructiveButtonTitle, QMessageBox::DestructiveRole);
        // Escape and closing the window then count as a click on this button.
        if (!cancelButtonTitle.isEmpty())
            sheet->setEscapeButton(sheet->addButton(cancelButtonTitle, QMessageBox::RejectRole));
        // The list is empty when no button was added, and first() must not be called on an empty
        // list.
        if (!sheet->buttons().isEmpty())
            sheet->setDefaultButton(qobject_cast<QPushButton *>(sheet->buttons().first()));
        MultipleButtonsAlert = sheet;
        QObject::connect(sheet, &QMessageBox::finished, [sheet, ask, semaphore] {
            // Null when the sheet ended without a button; the question then keeps no answer from
            // here, but the thread is still released.
            if (QAbstractButton *clicked = sheet->clickedButton())
                setUserAction(clicked->text(), ask);
            semaphore->release();
        });
        sheet->open();
        if (m_questionAnswerer)
            m_questionAnswerer(sheet);
    });
}

void QCXCenter::setUserAction(const QString &title, struct_qcx_ask *ask)
{
    const int action = ActionOfTitle(title);
    if (!ask || action < 0)
        return;
    // The library is given the position of the choice, not the action number: if the clicked
    // action is the second one offered, 1 is set. An action that was not offered sets nothing.
    for (int i = 0; i < qcx_ask_user_action_size(ask); ++i) {
        if (qcx_ask_user_action_get(ask, i) == action) {
            qcx_ask_user_action_set(ask, i);
            return;
        }
    }
}

// Shows the messages collected in batch work on one sheet and waits for it, so it too must run off
// the main thread.
void QCXCenter::showAlertCached()
{
    QStringList messages;
    {
        std::lock_guard lock(m_errorMessageLock);
        // The swap empties the cache, so a message is shown once. The lock ends before the sheet
        // opens; otherwise threads adding messages would wait for the user.
        messages.swap(m_errorMessageCache);
    }
    if (messages.isEmpty())
        return;
    progressBarWindowHide();
    QString text;
    for (const QString &message : messages.mid(0, 5))
        text += message + QStringLiteral("\n\n");
    // Seven messages give five texts and "... and 2 more errors."; six give "1 more error."
    if (messages.size() > 5) {
        const auto more = messages.size() - 5;
        text += QStringLiteral("\t... and %1 more error%2.").arg(more).arg(more > 1 ? "s" : "");
    }
    auto semaphore = std::make_shared<std::binary_semaphore>(0);
    // There is no question behind this sheet, hence the null ask; the preset 0 is not used.
    showQCXOKAlertView(Localized(QStringLiteral("korvanecloud")), text, 0, nullptr, semaphore);
    semaphore->acquire();
}
