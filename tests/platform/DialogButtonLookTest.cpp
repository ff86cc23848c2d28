#include "platform/DialogButtonLook.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A desktop whose theme puts an icon on each standard button of a dialog (a tick on OK).
class IconsOnStandardButtons : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The buttons of a message box with a standard OK and of a box with OK and Cancel, as the
// program's sheets and dialogs make them.
QList<QAbstractButton *> StandardButtons(QMessageBox &box, QDialogButtonBox &buttons)
{
    return {box.button(QMessageBox::Ok), buttons.button(QDialogButtonBox::Ok),
            buttons.button(QDialogButtonBox::Cancel)};
}

} // namespace

// Standard buttons carry no icon whatever the desktop's theme says, as the buttons the program
// titles itself: OK reads the same in every box.
TEST(DialogButtonLook, StandardButtonsCarryNoIconOnADesktopThatGivesThemOne)
{
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new IconsOnStandardButtons(QStyleFactory::create(QStringLiteral("Fusion"))));
    {
        QMessageBox box(QMessageBox::Information, "title", "text", QMessageBox::Ok);
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        for (QAbstractButton *button : StandardButtons(box, buttons))
            ASSERT_FALSE(button->icon().isNull()) << "the desktop's look gives the buttons icons";
    }
    InstallDialogButtonLook(*qApp);
    {
        QMessageBox box(QMessageBox::Information, "title", "text", QMessageBox::Ok);
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        for (QAbstractButton *button : StandardButtons(box, buttons))
            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "OK");
    }
    // Other hints stay the desktop's.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout),
              fusion->styleHint(QStyle::SH_DialogButtonLayout));
    QApplication::setStyle(QStyleFactory::create(before));
}
