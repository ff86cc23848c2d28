/*
 * Builds the input dialog in code and ends its modal run from the buttons. The constructor creates
 * both a text and a password field, and the caller hides the one it does not need before running
 * the window. OK and Cancel note the choice in okclicked and stop the run with 1 or 0, so a caller
 * can go by the flag or by the run's code. The dialog has no parent; the destructor deletes it and
 * its child widgets with it.
 */
#include "app/GetInfo.h"

#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GetInfo::GetInfo(bool showOpenFilePanelButton) : shouldShowOpenFileButton(showOpenFilePanelButton)
{
    window = new QDialog;
    window->setObjectName(QStringLiteral("window"));
    window->setMinimumWidth(380);
    auto *layout = new QVBoxLayout(window);
    getinfolabel = new QLabel(window);
    getinfolabel->setObjectName(QStringLiteral("getinfolabel"));
    // Keeps Qt from reading caller text with tags in it as rich text.
    getinfolabel->setTextFormat(Qt::PlainText);
    layout->addWidget(getinfolabel);

    auto *row = new QHBoxLayout;
    getinfofield = new QLineEdit(window);
    getinfofield->setObjectName(QStringLiteral("getinfofield"));
    openFilePanel = new QPushButton(QStringLiteral("…"), window);
    openFilePanel->setObjectName(QStringLiteral("openFilePanel"));
    row->addWidget(getinfofield);
    row->addWidget(openFilePanel);
    layout->addLayout(row);

    getpasswordfield = new QLineEdit(window);
    getpasswordfield->setObjectName(QStringLiteral("getpasswordfield"));
    getpasswordfield->setEchoMode(QLineEdit::Password);
    layout->addWidget(getpasswordfield);

    getinforemark = new QLabel(window);
    getinforemark->setObjectName(QStringLiteral("getinforemark"));
    getinforemark->setTextFormat(Qt::PlainText);
    getinforemark->setWordWrap(true);
    layout->addWidget(getinforemark);

    auto *buttons = new QDialogButtonBox(window);
    QPushButton *ok = buttons->addButton(Localized(QStringLiteral("ok")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("GetInfoOKButton"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(Localized(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("GetInfoCancelButton"));
    layout->addWidget(buttons);

    connect(ok, &QPushButton::clicked, this, &GetInfo::GetInfoOKButton);
    connect(cancel, &QPushButton::clicked, this, &GetInfo::GetInfoCancelButton);
    // Escape and the window's close box count as Cancel.
    connect(window, &QDialog::rejected, this, [this] { okclicked = false; });
    connect(openFilePanel, &QPushButton::clicked, this, &GetInfo::OpenFilePanel);

    // The open-file button is shown only when asked for; the text field then leaves room for it.
    openFilePanel->setVisible(shouldShowOpenFileButton);
}

GetInfo::~GetInfo()
{
    delete window;
}

void GetInfo::GetInfoOKButton()
{
    // Set before the stop, so that the code resuming after the modal run already sees the choice.
    okclicked = true;
    StopModal(window, 1);
}

void GetInfo::GetInfoCancelButton()
{
    okclicked = false;
    StopModal(window, 0);
}

void GetInfo::OpenFilePanel()
{
    QFileDialog panel(window);
    panel.setFileMode(QFileDialog::ExistingFile);
    // A cancelled panel leaves the text typed so far as it is; only the first selected file is
    // taken.
    if (RunModal(&panel) == QDialog::Accepted && !panel.selectedFiles().isEmpty())
        getinfofield->setText(panel.selectedFiles().first());
}

// Hides the input window without deleting it, then lets the base class close its part. A
// controller used only for progress comes through here too, its input window never having been
// shown.
void GetInfo::close()
{
    if (window)
        window->hide();
    ProgressShower::close();
}
