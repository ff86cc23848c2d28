#include "platform/Alert.h"

#include "platform/ModalSession.h"

#include <QLabel>
#include <QPushButton>

void SetPlainAlertTexts(QMessageBox &box, const QString &text, const QString &informativeText)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // A message passed as both texts is said once.
    box.setInformativeText(informativeText == text ? QString() : informativeText);
    // The text format of the box covers its main text only; the informative label guesses by itself.
    for (QLabel *label : box.findChildren<QLabel *>())
        if (!informativeText.isEmpty() && label->text() == informativeText)
            label->setTextFormat(Qt::PlainText);
}

int RunAlert(QMessageBox::Icon icon, const QString &title, const QString &text,
             const QString &informativeText, const QList<AlertButton> &buttons)
{
    QMessageBox box;
    box.setIcon(icon);
    box.setWindowTitle(title);
    SetPlainAlertTexts(box, text, informativeText);
    QList<QPushButton *> pushButtons;
    for (const AlertButton &button : buttons)
        pushButtons << box.addButton(button.first, button.second);
    if (!pushButtons.isEmpty())
        box.setDefaultButton(pushButtons.front());
    RunModal(&box);
    return static_cast<int>(pushButtons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
}
