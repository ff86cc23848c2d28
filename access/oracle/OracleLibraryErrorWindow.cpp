#include "access/oracle/OracleLibraryErrorWindow.h"

#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

OracleLibraryErrorWindow::OracleLibraryErrorWindow(const QString &loaderMessages, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle("Load Library Error");
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    txtError = new QLabel(Localized("oracleclientnotfound"), this);
    txtError->setWordWrap(true);
    txtError->setMinimumHeight(68);
    txtError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(txtError);
    errorTextView = new QPlainTextEdit(this);
    errorTextView->setReadOnly(true);
    errorTextView->setFont(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont));
    errorTextView->setPlainText(loaderMessages);
    layout->addWidget(errorTextView);
    auto *buttons = new QHBoxLayout;
    environmentsButton = new QPushButton(Localized("setenvironments"), this);
    errorOKButton = new QPushButton(Localized("ok") == "ok" ? QStringLiteral("OK") : Localized("ok"), this);
    errorOKButton->setDefault(true);
    environmentsButton->setMinimumWidth(
        environmentsButton->fontMetrics().horizontalAdvance(environmentsButton->text()) + 60);
    buttons->addWidget(environmentsButton);
    buttons->addStretch();
    buttons->addWidget(errorOKButton);
    layout->addLayout(buttons);
    connect(errorOKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(environmentsButton, &QPushButton::clicked, this, &OracleLibraryErrorWindow::_Environments);
}

void OracleLibraryErrorWindow::_Environments()
{
    done(0);
    const QString pane = Localized("environments");
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("Preferences")) {
            QMetaObject::invokeMethod(w, "selectPrefsPaneName", Q_ARG(QString, pane));
            w->raise();
            w->activateWindow();
            return;
        }
    }
    // The Preferences window opens on its last pane: remember Environments as that pane.
    UserDefaults::standard().setValue("Preferences_Last_Pane_Defaults_Key", pane);
    UserDefaults::standard().synchronize();
    for (QObject *o : qApp->children())
        if (o->inherits("KorvaneMain")) {
            QMetaObject::invokeMethod(o, "Preferences", Q_ARG(QObject *, nullptr));
            return;
        }
}

void ShowOracleLibraryError(const QString &loaderMessages)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        SystemLog(Localized("oracleclientnotfound") + "\n" + loaderMessages);
        return;
    }
    RunOnMainThreadAndWait([&] {
        OracleLibraryErrorWindow window(loaderMessages);
        window.exec();
    });
}
