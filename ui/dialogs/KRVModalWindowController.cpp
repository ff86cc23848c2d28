#include "ui/dialogs/KRVModalWindowController.h"

#include "platform/ModalSession.h"

KRVModalWindowController::KRVModalWindowController(QWidget *parent) : QDialog(parent) {}

qint64 KRVModalWindowController::runModal()
{
    // The run's own result code is not the answer: the subclass's userAction is.
    RunModal(this);
    return m_userAction;
}
