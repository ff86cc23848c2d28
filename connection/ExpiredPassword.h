#pragma once

// The question for a new password when the server refuses a logon because the password has
// expired, and the hand-over of the new password to the connection and its saved settings.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class ExpiredPassword : public QDialog
{
    Q_OBJECT
public:
    // Asks on the main thread (the calling thread waits). On OK the given places receive the new and
    // the old password; after Cancel they are left as they were.
    static bool GetNewPassword(QString *newPassword, QString *oldPassword);
    // The same without the old-password row.
    static bool GetNewPasswordForMySQL(QString *newPassword);

    // The "nib": its outlets, named as objects.
    QLabel *lblPlsEnterNewPassword = nullptr, *lblOldPassword = nullptr, *lblNewPassword = nullptr,
           *lblConfirmPassword = nullptr;
    QLineEdit *txtOldPassword = nullptr, *txtNewPassword = nullptr, *txtConfirmPassword = nullptr;
    QPushButton *btnCancel = nullptr, *btnOk = nullptr;

    void CancelButton();
    void OkButton();

private:
    explicit ExpiredPassword(QWidget *parent);
    bool loadBundle();
    void hideOldPassword();
    // True when the window ended with OK.
    bool runModal();
    void clearFields();
    static bool ask(bool withOldPassword, QString *newPassword, QString *oldPassword);
};

// Gives the open connection of that name and server type the new password and, when its saved
// settings keep the password, stores it there too. Runs on the main thread (a worker waits for it),
// so the settings are never changed from two threads.
void ChangeConnectionPassword(int serverType, const QString &connectionName, const QString &newPassword);

// Registers both with the Oracle driver.
void InstallExpiredPasswordServices();
