#pragma once

// Plays the user at the main window's delete question: triggers the delete item and answers OK.

#include "support/WhenModal.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QString>

// The question's text; empty when none was asked.
inline QString TriggerAndConfirmDelete(QAction *remove)
{
    QString asked;
    WhenModal("deleteConfirmation", [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        asked = box->text();
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::AcceptRole)
                button->click();
    });
    remove->trigger();
    return asked;
}
