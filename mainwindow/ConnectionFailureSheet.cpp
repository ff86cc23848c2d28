#include "mainwindow/ConnectionFailureSheet.h"

#include "access/SQLConnectionBase.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QLabel>
#include <QMessageBox>

namespace {

// The Oracle client cannot use the server's character set.
constexpr int kCharacterSetNotSupportedError = 12737;

} // namespace

QMessageBox *BeginLinkedAlertSheet(QWidget *window, const QString &title, const QString &defaultButton,
                                   const QString &richMessage)
{
    auto *panel = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, window);
    panel->setObjectName(QStringLiteral("linkedFailSheet"));
    panel->setTextFormat(Qt::PlainText);
    panel->setInformativeText(richMessage);
    panel->addButton(defaultButton, QMessageBox::AcceptRole);
    // The informative label holds the link: rich text that opens its address in the browser.
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (label->text() == richMessage) {
            label->setTextFormat(Qt::RichText);
            label->setTextInteractionFlags(Qt::TextBrowserInteraction);
            label->setOpenExternalLinks(true);
        }
    }
    panel->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(panel);
    panel->open();
    return panel;
}

QMessageBox *ShowConnectionFailureSheet(QWidget *window, SQLConnectionBase &connection)
{
    const QString message = connection.getLastErrorMessage();
    if (message.isEmpty() || !window)
        return nullptr;
    if (connection.getLastErrorNumber() == kCharacterSetNotSupportedError) {
        // The server's text stays plain; only the help address is a link.
        const QString page = Localized(QStringLiteral("ora12737helppage"));
        const QString text =
            QStringLiteral("%1<br><br>%2:<br><a href=\"%3\">%4</a>")
                .arg(message.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")),
                     Localized(QStringLiteral("moreinfo")).toHtmlEscaped(), page.toHtmlEscaped(),
                     page.toHtmlEscaped());
        return BeginLinkedAlertSheet(window, Localized(QStringLiteral("connectionfail")),
                                     Localized(QStringLiteral("ok")), text);
    }
    std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
        Localized(QStringLiteral("connectionfail")), Localized(QStringLiteral("ok")), QString(), QString(),
        message, window);
    KRVScrollableAlert *sheet = alert.release();
    sheet->setObjectName(QStringLiteral("connectionFailSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(sheet);
    sheet->open();
    return sheet;
}
