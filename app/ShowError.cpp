#include "app/ShowError.h"

#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ShowError::ShowError()
{
    window = new QDialog;
    window->setObjectName(QStringLiteral("window"));
    window->setMinimumWidth(420);
    auto *layout = new QVBoxLayout(window);
    txtError = new QLabel(window);
    txtError->setObjectName(QStringLiteral("txtError"));
    txtError->setTextFormat(Qt::PlainText);
    txtError->setWordWrap(true);
    layout->addWidget(txtError);

    auto *row = new QHBoxLayout;
    errorDetailsButton = new QPushButton(Localized(QStringLiteral("showdetail")), window);
    errorDetailsButton->setObjectName(QStringLiteral("errorDetailsButton"));
    errorOKButton = new QPushButton(Localized(QStringLiteral("ok")), window);
    errorOKButton->setObjectName(QStringLiteral("errorOKButton"));
    errorOKButton->setDefault(true);
    row->addWidget(errorDetailsButton);
    row->addStretch();
    row->addWidget(errorOKButton);
    layout->addLayout(row);

    // The drawer: a details panel below the buttons, hidden until asked for.
    errorDrawer = new QWidget(window);
    errorDrawer->setObjectName(QStringLiteral("errorDrawer"));
    auto *drawerLayout = new QVBoxLayout(errorDrawer);
    drawerLayout->setContentsMargins(0, 0, 0, 0);
    errorTextView = new QPlainTextEdit(errorDrawer);
    errorTextView->setObjectName(QStringLiteral("errorTextView"));
    drawerLayout->addWidget(errorTextView);
    errorDrawer->setVisible(false);
    layout->addWidget(errorDrawer);

    connect(errorOKButton, &QPushButton::clicked, this, &ShowError::ErrorConfirmButton);
    connect(errorDetailsButton, &QPushButton::clicked, this, &ShowError::ErrorDetailsButton);
}

ShowError::~ShowError()
{
    delete window;
}

void ShowError::ErrorConfirmButton()
{
    StopModal(window, 0);
}

void ShowError::ErrorDetailsButton()
{
    const bool open = !errorDrawer->isHidden();
    errorDetailsButton->setText(
        Localized(open ? QStringLiteral("showdetail") : QStringLiteral("hidedetail")));
    errorDrawer->setVisible(!open);
}
