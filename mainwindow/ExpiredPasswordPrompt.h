#pragma once

// The prompt for a new password when the server reports that the login's password has expired:
// old, new and confirmation fields. Nothing is stored or logged; the caller gets the texts.

#include <QDialog>
#include <QString>

class QLineEdit;
class QLabel;

// The localised key of what is wrong with the new password, or an empty text when it may be used.
QString CheckNewPassword(const QString &newPassword, const QString &confirmation);

class ExpiredPasswordPrompt : public QDialog
{
    Q_OBJECT
public:
    ExpiredPasswordPrompt(const QString &connectionName, const QString &user, const QString &oldPassword,
                          QWidget *parent = nullptr);
    QString oldPassword() const;
    QString newPassword() const;
    QLineEdit *oldPasswordField() const { return m_old; }
    QLineEdit *newPasswordField() const { return m_new; }
    QLineEdit *confirmationField() const { return m_confirm; }
    QString message() const;

    void accept() override;

    // Asks on the main thread (the calling thread waits); false when cancelled.
    static bool ask(const QString &connectionName, const QString &user, QString *oldPassword,
                    QString *newPassword);

private:
    QLineEdit *m_old, *m_new, *m_confirm;
    QLabel *m_message;
};
