/*
 * Keeps a password dialog open until the new password and its confirmation pass CheckNewPassword
 * or the user cancels. Callers enter through ask, which builds the dialog on the main thread,
 * blocks until it ends and copies the entries into the caller's strings. The OK button leads to
 * the overridden accept, which shows the localised problem in the message label or lets the dialog
 * close.
 */
#include "mainwindow/ExpiredPasswordPrompt.h"

#include "platform/Localized.h"
#include "platform/MainThread.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Emptiness is tested first, so two empty fields give "passwordempty" although they match; "abc"
// against "abd" gives "passwordnotmatch". The old password plays no part in the check.
QString CheckNewPassword(const QString &newPassword, const QString &confirmation)
{
    if (newPassword.isEmpty())
        return QStringLiteral("passwordempty");
    if (newPassword != confirmation)
        return QStringLiteral("passwordnotmatch");
    return QString();
}

ExpiredPasswordPrompt::ExpiredPasswordPrompt(const QString &connectionName, const QString &user,
                                             const QString &oldPassword, QWidget *parent)
    : QDialog(parent), m_old(new QLineEdit), m_new(new QLineEdit), m_confirm(new QLineEdit),
      m_message(new QLabel)
{
    setWindowTitle(Localized(QStringLiteral("passwordexpired")));
    setModal(true);
    for (QLineEdit *field : {m_old, m_new, m_confirm})
        field->setEchoMode(QLineEdit::Password);
    m_old->setText(oldPassword);
    auto *caption = new QLabel(QStringLiteral("%1 (%2)").arg(connectionName, user));
    // Plain text keeps markup characters in a connection or user name from being rendered.
    caption->setTextFormat(Qt::PlainText);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    auto *form = new QFormLayout;
    form->addRow(Localized(QStringLiteral("oldpassword")), m_old);
    form->addRow(Localized(QStringLiteral("newpassword")), m_new);
    form->addRow(Localized(QStringLiteral("confirmpassword")), m_confirm);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept is virtual, so this connection reaches the override and its check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
    m_new->setFocus();
}

QString ExpiredPasswordPrompt::oldPassword() const
{
    return m_old->text();
}

QString ExpiredPasswordPrompt::newPassword() const
{
    return m_new->text();
}

QString ExpiredPasswordPrompt::message() const
{
    return m_message->text();
}

void ExpiredPasswordPrompt::accept()
{
    const QString problem = CheckNewPassword(m_new->text(), m_confirm->text());
    // Returning without calling QDialog::accept leaves the dialog open with the entries still in
    // place for another try.
    if (!problem.isEmpty()) {
        m_message->setText(Localized(problem));
        return;
    }
    QDialog::accept();
}

bool ExpiredPasswordPrompt::ask(const QString &connectionName, const QString &user, QString *oldPassword,
                                QString *newPassword)
{
    // Without a widget application no dialog can be shown, and the caller gets the same false as
    // for a cancel.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    bool accepted = false;
    RunOnMainThreadAndWait([&] {
        ExpiredPasswordPrompt prompt(connectionName, user, oldPassword ? *oldPassword : QString(),
                                     QApplication::activeWindow());
        // A cancel leaves both of the caller's strings as they were.
        if (prompt.exec() != QDialog::Accepted)
            return;
        accepted = true;
        if (oldPassword)
            *oldPassword = prompt.oldPassword();
        if (newPassword)
            *newPassword = prompt.newPassword();
        // Has to follow the copies above, since the getters read the live text of these fields.
        for (QLineEdit *field :
             {prompt.oldPasswordField(), prompt.newPasswordField(), prompt.confirmationField()})
            field->clear();
    });
    return accepted;
}
