#pragma once

// The sheet that tells why a connect failed, on the window that asked: the server's message as plain
// text, and for ORA-12737 also a working link to the help page the settings name. Nothing shows
// for a failure without a message.

#include <QString>

class QMessageBox;
class QWidget;
class SQLConnectionBase;

// The sheet shown (window-modal, deleted when closed); null when nothing showed.
QMessageBox *ShowConnectionFailureSheet(QWidget *window, SQLConnectionBase &connection);
// A warning sheet whose informative text is rich text with links that open in the browser.
QMessageBox *BeginLinkedAlertSheet(QWidget *window, const QString &title, const QString &defaultButton,
                                   const QString &richMessage);
