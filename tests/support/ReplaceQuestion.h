#pragma once

// The test plays the user who names a file over one that is there already: types the name into the next
// modal window (a name box or a save panel), answers the replace question No, is asked for a name again,
// types it again and answers Yes. What was asked and what the file held after No are kept.

#include "support/WhenModal.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <functional>

struct ReplaceQuestionAnswers
{
    QStringList asked;  // the questions' texts, in order
    int named = 0;      // how often the name was typed
    QByteArray afterNo; // the file's content once No was answered
};

inline void NameOverAFileAnsweringNoThenYes(const QString &file, std::function<void(QWidget *)> typeName,
                                            ReplaceQuestionAnswers &answers)
{
    const auto answer = [&answers](QWidget *modal, QMessageBox::StandardButton button) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        answers.asked << box->text();
        box->button(button)->click();
    };
    const auto name = [&answers, typeName](QWidget *modal) {
        ++answers.named;
        typeName(modal);
    };
    WhenModal([=, &answers](QWidget *modal) {
        name(modal);
        WhenModal("replacefile", [=, &answers](QWidget *box) {
            answer(box, QMessageBox::No);
            QFile kept(file);
            answers.afterNo = kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray();
            WhenModal([=](QWidget *again) {
                name(again);
                WhenModal("replacefile", [=](QWidget *second) { answer(second, QMessageBox::Yes); });
            });
        });
    });
}
