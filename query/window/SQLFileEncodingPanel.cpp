/*
 * Builds a small modal dialog in its constructor and turns the way it was closed into an optional
 * encoding; the pop-up's selection is the only state carried from one to the other.
 */
#include "query/window/SQLFileEncodingPanel.h"

#include "app/CommonWindows.h"
#include "app/Preferences.h"
#include "platform/Localized.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SQLFileEncodingPanel::SQLFileEncodingPanel(QWidget *parent) : QDialog(parent)
{
    setObjectName("encodingPanel");
    setWindowTitle(Localized("error"));
    auto *layout = new QVBoxLayout(this);
    m_message =
        new QLabel(QStringLiteral("File encoding is unknown. Please choose a correct encoding:"), this);
    m_message->setTextFormat(Qt::PlainText);
    layout->addWidget(m_message);
    layout->addSpacing(8);
    m_popUp = new QComboBox(this);
    m_popUp->setFixedSize(200, 26);
    Preferences::getAllEncodings(m_popUp, QString::number(kStringEncodingUTF8));
    layout->addWidget(m_popUp, 0, Qt::AlignLeft);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(Localized("ok"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
    buttons->addButton(Localized("cancel"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

StringEncoding SQLFileEncodingPanel::chosenEncoding() const
{
    // Reads the present selection, so it also works without running the dialog first.
    return getStringEncodingForPopUpMenu(m_popUp);
}

std::optional<StringEncoding> SQLFileEncodingPanel::runModal()
{
    // Escape and the window's close button also end in reject(), so they give nothing just as
    // Cancel does. A selection changed before that is ignored.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return chosenEncoding();
}
