#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <utility>

// Every alert of the program goes through RunAlert. Its texts are shown as plain text, never as
// rich text: they often hold messages from a server, a file or a peer.
using AlertButton = std::pair<QString, QMessageBox::ButtonRole>;

// Sets the main and informative texts of a box as plain text, and fits the box to them.
void SetPlainAlertTexts(QMessageBox &box, const QString &text, const QString &informativeText);

// Makes the box wide enough for its whole title and lets its texts wrap at a readable measure; call it
// again after a title or text changes.
void FitAlertToTexts(QMessageBox &box);

// A sheet on the window (application-modal without one): a box deleted when it closes, its texts
// plain text and the box fitted to them. The caller adds its buttons, names it and opens it.
QMessageBox *NewSheet(QMessageBox::Icon icon, const QString &title, const QString &text,
                      const QString &informativeText, QMessageBox::StandardButtons buttons, QWidget *window);

// Runs the alert modally on the calling (main) thread and answers the index of the clicked button
// in `buttons`, or -1 when the alert was closed without one. The first button is the default.
int RunAlert(QMessageBox::Icon icon, const QString &title, const QString &text,
             const QString &informativeText, const QList<AlertButton> &buttons);
