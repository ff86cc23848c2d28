#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window shown when no client library file could be opened: what the dynamic loader said for every
// file tried, and a button that opens the Environments pane of the Preferences window.
class OracleLibraryErrorWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OracleLibraryErrorWindow(const QString &loaderMessages, QWidget *parent = nullptr);

    QLabel *txtError = nullptr;
    QPlainTextEdit *errorTextView = nullptr;
    QPushButton *errorOKButton = nullptr;
    QPushButton *environmentsButton = nullptr;

public slots:
    // The extra button's action.
    void _Environments();
};

// Opens the Preferences window (or brings the open one forward) on the named pane. The main window
// controller, which owns that window, installs it.
using PreferencesPaneOpener = std::function<void(const QString &pane)>;
void SetPreferencesPaneOpener(PreferencesPaneOpener opener);

// Shows the window application-modally on the main thread (logs the messages without a user interface).
void ShowOracleLibraryError(const QString &loaderMessages);
