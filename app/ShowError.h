#pragma once

#include <QObject>

class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The error window: a headline, an OK button and a details panel that opens below (the drawer).
class ShowError : public QObject
{
    Q_OBJECT
public:
    ShowError();
    ~ShowError() override;

    QDialog *window = nullptr;
    QWidget *errorDrawer = nullptr;
    QPlainTextEdit *errorTextView = nullptr;
    QLabel *txtError = nullptr;
    QPushButton *errorOKButton = nullptr;
    QPushButton *errorDetailsButton = nullptr;

public slots:
    void ErrorConfirmButton();
    void ErrorDetailsButton();
};
