/*
 * Tells the user that no Oracle client library could be loaded, and shows the loader's messages
 * for the candidates tried. ShowOracleLibraryError picks the channel: a modal dialog on the main
 * thread in a widget application, otherwise the system log. The dialog's second button closes it
 * and passes control to the opener held in the hook, which SetPreferencesPaneOpener must have
 * filled beforehand.
 */
#include "access/oracle/OracleLibraryErrorWindow.h"

#include "platform/Hook.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Hook<PreferencesPaneOpener> g_preferencesPaneOpener("PreferencesPaneOpener");

} // namespace

void SetPreferencesPaneOpener(PreferencesPaneOpener opener)
{
    g_preferencesPaneOpener.set(std::move(opener));
}

OracleLibraryErrorWindow::OracleLibraryErrorWindow(const QString &loaderMessages, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle("Load Library Error");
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
    // A lookup that gives back the bare key "ok" is shown as "OK"; any other text is used as it
    // is.
    errorOKButton = new QPushButton(Localized("ok") == "ok" ? QStringLiteral("OK") : Localized("ok"), this);
    errorOKButton->setDefault(true);
    // The width follows the translated text: a label 90 pixels wide gives a minimum of 150.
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
    // Ends the dialog with 0 (QDialog::Rejected) before the opener runs; OK ends it with Accepted.
    done(0);
    // The Preferences window opens on its last pane: remember Environments as that pane.
    const QString pane = Localized("environments");
    UserDefaults::standard().setValue("Preferences_Last_Pane_Defaults_Key", pane);
    UserDefaults::standard().synchronize();
    g_preferencesPaneOpener.call(pane);
}

void ShowOracleLibraryError(const QString &loaderMessages)
{
    // The cast gives null both without an application object and with a plain QCoreApplication,
    // where widgets cannot be created.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        SystemLog(Localized("oracleclientnotfound") + "\n" + loaderMessages);
        return;
    }
    // Blocks the calling thread until the dialog closes, so the captured reference stays valid.
    // LoadOracleLibrary releases its mutex before coming here; otherwise a main thread waiting for
    // that mutex could never show the dialog.
    RunOnMainThreadAndWait([&] {
        OracleLibraryErrorWindow window(loaderMessages);
        RunModal(&window);
    });
}
