#include "connection/ExpiredPassword.h"

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "access/oracle/OracleAPISocket.h"
#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "connection/PasswordManage.h"
#include "model/SavedPasswordStore.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmServer.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class W> W *named(const char *name)
{
    auto *w = new W;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit *secureField(const char *name)
{
    auto *field = named<QLineEdit>(name);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

} // namespace

ExpiredPassword::ExpiredPassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExpiredPassword"));
}

bool ExpiredPassword::loadBundle()
{
    setWindowTitle(Localized("passwordexpired"));
    lblPlsEnterNewPassword = named<QLabel>("lblPlsEnterNewPassword");
    lblPlsEnterNewPassword->setText(Localized("plsenternewpassword"));
    lblOldPassword = named<QLabel>("lblOldPassword");
    lblOldPassword->setText(Localized("oldpassword"));
    lblNewPassword = named<QLabel>("lblNewPassword");
    lblNewPassword->setText(Localized("newpassword"));
    lblConfirmPassword = named<QLabel>("lblConfirmPassword");
    lblConfirmPassword->setText(Localized("confirmpassword"));
    txtOldPassword = secureField("txtOldPassword");
    txtNewPassword = secureField("txtNewPassword");
    txtConfirmPassword = secureField("txtConfirmPassword");
    btnCancel = named<QPushButton>("btnCancel");
    btnCancel->setText(Localized("cancel"));
    btnOk = named<QPushButton>("btnOk");
    btnOk->setText(Localized("ok"));
    btnOk->setDefault(true);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(lblOldPassword, txtOldPassword);
    form->addRow(lblNewPassword, txtNewPassword);
    form->addRow(lblConfirmPassword, txtConfirmPassword);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPlsEnterNewPassword);
    layout->addLayout(form);
    layout->addLayout(buttons);
    txtNewPassword->setMinimumWidth(220);
    connect(btnCancel, &QPushButton::clicked, this, &ExpiredPassword::CancelButton);
    connect(btnOk, &QPushButton::clicked, this, &ExpiredPassword::OkButton);
    return true;
}

void ExpiredPassword::hideOldPassword()
{
    lblOldPassword->hide();
    txtOldPassword->hide();
    if (auto *form = findChild<QFormLayout *>())
        form->setRowVisible(txtOldPassword, false);
    // The window loses the old row's height.
    adjustSize();
}

void ExpiredPassword::CancelButton()
{
    hide();
    StopModal(this, 0);
}

void ExpiredPassword::OkButton()
{
    QString problem, textKey;
    const bool oldEmpty = txtOldPassword->text().isEmpty(), newEmpty = txtNewPassword->text().isEmpty();
    if (txtNewPassword->text() != txtConfirmPassword->text()) {
        problem = QStringLiteral("passwordnotmatch");
    } else if (!txtOldPassword->isHidden() && (oldEmpty || newEmpty)) {
        problem = QStringLiteral("passwordempty");
        // The text names the field left empty.
        textKey = !oldEmpty  ? problem
                  : newEmpty ? QStringLiteral("oldandnewpasswordempty")
                             : QStringLiteral("oldpasswordempty");
    }
    QString text = Localized(textKey.isEmpty() ? problem : textKey);
    // A saved password longer than its reader's buffer would read back empty.
    if (problem.isEmpty() && !SavedPasswordFits(txtNewPassword->text(), kLoginPasswordBufferSize,
                                                QStringLiteral("password"), &text))
        problem = QStringLiteral("passwordtoolong");
    if (problem.isEmpty()) {
        hide();
        StopModal(this, 1);
        return;
    }
    auto *box = NewSheet(QMessageBox::Warning, Localized("error"), Localized("error"), text,
                         QMessageBox::NoButton, this);
    box->setObjectName(problem);
    box->addButton(Localized("ok"), QMessageBox::AcceptRole);
    box->open();
}

bool ExpiredPassword::runModal()
{
    return RunModal(this) == 1;
}

void ExpiredPassword::clearFields()
{
    for (QLineEdit *field : {txtOldPassword, txtNewPassword, txtConfirmPassword})
        if (field)
            field->clear();
}

bool ExpiredPassword::ask(bool withOldPassword, QString *newPassword, QString *oldPassword)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    bool accepted = false;
    RunOnMainThreadAndWait([&] {
        ExpiredPassword window(QApplication::activeWindow());
        if (!window.loadBundle())
            return;
        if (!withOldPassword)
            window.hideOldPassword();
        accepted = window.runModal();
        if (accepted) {
            if (newPassword)
                *newPassword = window.txtNewPassword->text();
            if (oldPassword && withOldPassword)
                *oldPassword = window.txtOldPassword->text();
        }
        window.clearFields();
    });
    return accepted;
}

bool ExpiredPassword::GetNewPassword(QString *newPassword, QString *oldPassword)
{
    return ask(true, newPassword, oldPassword);
}

bool ExpiredPassword::GetNewPasswordForMySQL(QString *newPassword)
{
    return ask(false, newPassword, nullptr);
}

void ChangeConnectionPassword(int serverType, const QString &connectionName, const QString &newPassword)
{
    if (connectionName.isNull())
        return;
    RunOnMainThreadAndWait([&] {
        TAdmServerPtr server;
        for (const TAdmServerPtr &candidate : TAdmServer::servers())
            if (candidate && candidate->name() == connectionName && candidate->serverType() == serverType) {
                server = candidate;
                break;
            }
        if (!server)
            return;
        if (server->sqlConnection() && server->sqlConnection()->address())
            server->sqlConnection()->address()->setPassword(newPassword);

        CloudCenter *center = SharedCloudCenter();
        const bool signedIn = center && center->isLogin();
        const QString account = signedIn ? center->uuid() : QString();
        QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(serverType, account);
        if (all.isEmpty())
            return;
        const QVariant stored =
            GetServerFromAllServers(server->name(), server->qcxSync(), all, server->qcxProjectUUID());
        if (!stored.isValid())
            return;
        QVariantMap entry = stored.toMap();
        if (entry.value(QStringLiteral("savepassword")).toInt() == 0)
            return;
        QByteArray blob;
        const QByteArray bytes = newPassword.toUtf8();
        const QString service = QStringLiteral("korvane%1").arg(connectionName);
        if (StorePassword(service.toUtf8().constData(),
                          entry.value(QStringLiteral("username")).toString().toUtf8().constData(), &blob,
                          newPassword.isNull() ? nullptr : bytes.constData(),
                          static_cast<uint32_t>(bytes.size())) != 0)
            return;
        if (blob.isNull())
            entry.remove(QStringLiteral("key"));
        else
            entry.insert(QStringLiteral("key"), blob);
        SetServerToAllServers(server->name(), server->qcxSync(), entry, all, server->qcxProjectUUID());
        SetAllServersSettingsByServerTypeAndUserInfo(serverType, all, account,
                                                     signedIn ? center->korvaneID() : QString());
        if (!SynchronizeSettings()) {
            // The server already took the new password: the user must know the file still holds the
            // old one, which the next start would send.
            auto *box = NewSheet(QMessageBox::Warning, Localized("warning"),
                                 LocalizedFormat(QStringLiteral("newpasswordnotsaved"),
                                                 PlistManager::defaultManager().settingsFilePath()),
                                 QString(), QMessageBox::NoButton, nullptr);
            box->setObjectName(QStringLiteral("newpasswordnotsaved"));
            box->addButton(Localized("ok"), QMessageBox::AcceptRole);
            box->open();
        }
    });
}

void InstallExpiredPasswordServices()
{
    OracleSessionServices services;
    services.GetNewPassword = [](const QString &, const QString &, QString *oldPassword,
                                 QString *newPassword) {
        return ExpiredPassword::GetNewPassword(newPassword, oldPassword);
    };
    services.ChangeConnectionPassword = ChangeConnectionPassword;
    SetOracleSessionServices(services);
}
