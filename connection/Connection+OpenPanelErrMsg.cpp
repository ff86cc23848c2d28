// The error sheet of the second save path.

#include "connection/Connection.h"

#include "platform/Alert.h"
#include "platform/Localized.h"

void Connection::OpenPanelErrMsg(const QString &message)
{
    auto *box =
        new QMessageBox(QMessageBox::Warning, Localized("error"), QString(), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("OpenPanelErrMsg"));
    SetPlainAlertTexts(*box, Localized("error"), message);
    box->addButton(Localized("ok"), QMessageBox::AcceptRole);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
