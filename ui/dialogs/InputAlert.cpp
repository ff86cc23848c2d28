/*
 * Passes the text looked up for a key to RunAlert as a warning with a single ok button.
 */
#include "ui/dialogs/InputAlert.h"

#include "platform/Alert.h"
#include "platform/Localized.h"

void AlertInvalidInput(const QString &key)
{
    RunAlert(QMessageBox::Warning, Localized("error"), Localized("error"), Localized(key),
             {{Localized("ok"), QMessageBox::AcceptRole}});
}
