#pragma once

#include "ui/dialogs/KRVScrollableAlert.h"

#include <memory>

// A confirmation whose confirming (default) button stays disabled until the user ticks its check
// box. The information text is shown as it stands.
class KRVDeleteConfirm : public KRVTaggedAlert
{
    Q_OBJECT
public:
    static std::unique_ptr<KRVDeleteConfirm>
    alertWithMessageText(const QString &message, const QString &confirmMessage, const QString &defaultButton,
                         const QString &alternateButton, const QString &otherButton,
                         const QString &informationText, QWidget *parent = nullptr);

    void action_suppressionButtonClicked(QObject *sender);

private:
    explicit KRVDeleteConfirm(QWidget *parent) : KRVTaggedAlert(parent) {}
};
