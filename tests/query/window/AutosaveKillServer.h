#pragma once

// What the autosave kill children share: the connection they edit on and the user at the password
// prompt. FOLDER "-" is a connection as a new user's demo connection is: no save folder and no
// saved password; the password (PASSWORD in the environment, none when unset) is typed into the
// prompt when the program asks for it.

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "model/oracle/TAdmServer_oracle.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

inline std::shared_ptr<TAdmServer_oracle> AutosaveKillServer(const QString &port, const QString &folder)
{
    auto server = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
    const bool saved = folder != "-";
    server->setName("demo");
    server->setSavepath(saved ? folder : QString(""));
    server->savepassword = saved;
    server->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
        QString("demo"), QString("127.0.0.1"), port, QString(""), 0, QString("ORCL"), QString("SERVICE_NAME"),
        0, false, QString(""), 0, QString(""), QString("scott"), QString(saved ? "tiger" : ""), QString(""),
        QByteArray(), false, QString("")));
    TAdmServer::servers() << server;
    return server;
}

// Answers the password prompt whenever it shows; asked counts the prompts.
class AutosaveKillPromptUser
{
public:
    AutosaveKillPromptUser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *window = QApplication::activeModalWidget();
            auto *field = window ? window->findChild<QLineEdit *>("getpasswordfield") : nullptr;
            if (!field)
                return;
            ++asked;
            const bool known = qEnvironmentVariableIsSet("PASSWORD");
            field->setText(qEnvironmentVariable("PASSWORD"));
            window->findChild<QPushButton *>(known ? "GetInfoOKButton" : "GetInfoCancelButton")->click();
        });
        m_timer.start(10);
    }
    int asked = 0;

private:
    QTimer m_timer;
};
