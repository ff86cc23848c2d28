// The error sheet of the second save path.

#include "connection/Connection.h"

#include "platform/Alert.h"
#include "platform/Localized.h"

void Connection::OpenPanelErrMsg(const QString &message)
{
    auto *box = NewSheet(QMessageBox::Warning, Localized("error"), Localized("error"), message,
                         QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("OpenPanelErrMsg"));
    box->addButton(Localized("ok"), QMessageBox::AcceptRole);
    box->open();
}
