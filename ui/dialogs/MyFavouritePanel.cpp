/*
 * Lays out a form with a name and an editable number list, and finishes with 1 or 0. Callers fill
 * it through the setters before it opens and read the getters afterwards. Because the list also
 * accepts typed text, OkButton runs favouriteNumberError first and keeps the dialog open when that
 * returns a key.
 */
#include "ui/dialogs/MyFavouritePanel.h"

#include "platform/Localized.h"
#include "ui/dialogs/InputAlert.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

MyFavouritePanel::MyFavouritePanel(QWidget *parent) : QDialog(parent)
{
    favNumCmb = new QComboBox(this);
    favNumCmb->setEditable(true);
    // The remainder puts 1 to 9 in items 0 to 8 and 0 in item 9, the order comboIndexForFavNum
    // relies on.
    for (int i = 1; i <= 10; ++i)
        favNumCmb->addItem(QString::number(i % 10));
    favNameTxt = new QLineEdit(this);
    favNameLbl = new QLabel(Localized("favoritename"), this);
    favNumLbl = new QLabel(Localized("favoriteid"), this);
    okBtn = new QPushButton(Localized("ok"), this);
    okBtn->setDefault(true);
    cancelBtn = new QPushButton(Localized("cancel"), this);
    connect(okBtn, &QPushButton::clicked, this, &MyFavouritePanel::OkButton);
    connect(cancelBtn, &QPushButton::clicked, this, &MyFavouritePanel::CloseButton);

    auto *form = new QFormLayout(this);
    form->addRow(favNameLbl, favNameTxt);
    form->addRow(favNumLbl, favNumCmb);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelBtn);
    buttons->addWidget(okBtn);
    form->addRow(buttons);
}

QString MyFavouritePanel::favouriteNumberError(const QString &numberText)
{
    // Signs, blanks and digits of other scripts are refused here, so "-1" counts as not numerical.
    for (QChar c : numberText)
        if (c < u'0' || c > u'9')
            return QStringLiteral("inputnotnumerical");
    // Leading zeros are still a number from 0 to 9.
    const QString digits = QString(numberText).remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
    // The pattern keeps the last character: "007" becomes "7" and "000" becomes "0", both
    // accepted, while "010" becomes "10" and is refused.
    return digits.size() <= 1 ? QString() : QStringLiteral("inputmustbetween0and9");
}

int MyFavouritePanel::comboIndexForFavNum(int number)
{
    // 3 gives item 2; a number above 9, such as 12, also gives item 9.
    return number > 0 && number <= 9 ? number - 1 : 9;
}

QString MyFavouritePanel::proposedFavName(const QString &connectionName, const QString &typeName,
                                          const QString &objectName, bool isTableView)
{
    QString name = connectionName.isEmpty() ? QString() : QStringLiteral("[%1] ").arg(connectionName);
    // Connection "Local" and type "Table" without an object give "[Local] New Table".
    if (objectName.isEmpty())
        return name + QStringLiteral("New %1").arg(typeName);
    name += typeName + u' ' + objectName;
    // The type name is compared with localised words, so it has to be passed in localised form to
    // get the view suffix.
    const bool hasTwoViews = typeName == Localized("table") || typeName == Localized("view") ||
                             typeName == Localized("materializedview");
    if (hasTwoViews)
        name += QStringLiteral(" - %1").arg(Localized(isTableView ? "tableview" : "designview"));
    return name;
}

void MyFavouritePanel::setFavNameWithConnectionName(const QString &connectionName, const QString &typeName,
                                                    const QString &objectName, bool isTableView)
{
    favNameTxt->setText(proposedFavName(connectionName, typeName, objectName, isTableView));
}

void MyFavouritePanel::setFavNum(int number)
{
    favNumCmb->setCurrentIndex(comboIndexForFavNum(number));
}

QString MyFavouritePanel::getFavName() const
{
    return favNameTxt->text();
}

int MyFavouritePanel::getFavNum() const
{
    // An accepted empty text reads as 0 here but as "" from getFavNumAsString; "07" likewise reads
    // as 7 here and stays "07" there.
    return favNumCmb->currentText().toInt();
}

QString MyFavouritePanel::getFavNumAsString() const
{
    return favNumCmb->currentText();
}

void MyFavouritePanel::OkButton()
{
    const QString error = favouriteNumberError(favNumCmb->currentText());
    if (error.isEmpty()) {
        done(1);
        return;
    }
    AlertInvalidInput(error);
    // The refused text is selected so that typing replaces it. lineEdit() exists because the combo
    // was made editable.
    favNumCmb->lineEdit()->selectAll();
    favNumCmb->setFocus();
}

void MyFavouritePanel::CloseButton()
{
    done(0);
}
