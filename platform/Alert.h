#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <utility>

// Every alert of the program goes through RunAlert. Its texts are shown as plain text, never as
// rich text: they often hold messages from a server, a file or a peer.
using AlertButton = std::pair<QString, QMessageBox::ButtonRole>;

// Sets the main and informative texts of a box as plain text.
void SetPlainAlertTexts(QMessageBox &box, const QString &text, const QString &informativeText);

// Runs the alert modally on the calling (main) thread and answers the index of the clicked button
// in `buttons`, or -1 when the alert was closed without one. The first button is the default.
int RunAlert(QMessageBox::Icon icon, const QString &title, const QString &text,
             const QString &informativeText, const QList<AlertButton> &buttons);
