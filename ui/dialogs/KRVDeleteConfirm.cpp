/*
 * Assembles the alert in order: texts, tagged buttons, then a check box whose toggles reach
 * action_suppressionButtonClicked, which copies the tick to the default button. The caller owns
 * the returned alert.
 */
#include "ui/dialogs/KRVDeleteConfirm.h"

#include "platform/Alert.h"

#include <QCheckBox>
#include <QPushButton>

std::unique_ptr<KRVDeleteConfirm>
KRVDeleteConfirm::alertWithMessageText(const QString &message, const QString &confirmMessage,
                                       const QString &defaultButton, const QString &alternateButton,
                                       const QString &otherButton, const QString &informationText,
                                       QWidget *parent)
{
    std::unique_ptr<KRVDeleteConfirm> alert(new KRVDeleteConfirm(parent));
    SetPlainAlertTexts(*alert, message, informationText);
    alert->addTaggedButtons(defaultButton, alternateButton, otherButton);
    auto *confirm = new QCheckBox(confirmMessage, alert.get());
    alert->setCheckBox(confirm);
    // addTaggedButtons is what sets the default button, so this has to come after it.
    alert->defaultButton()->setEnabled(false);
    // The alert is also the connection's context, so the raw pointer is not used after it is gone.
    connect(confirm, &QCheckBox::toggled, alert.get(),
            [box = alert.get(), confirm] { box->action_suppressionButtonClicked(confirm); });
    return alert;
}

void KRVDeleteConfirm::action_suppressionButtonClicked(QObject *sender)
{
    if (sender != checkBox())
        return;
    defaultButton()->setEnabled(checkBox()->isChecked());
}
