#include "platform/DialogButtonLook.h"

#include <QApplication>
#include <QProxyStyle>

namespace {

class PlainDialogButtons : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

void InstallDialogButtonLook(QApplication &application)
{
    // The proxy takes the current style over, so the desktop's look stays underneath.
    application.setStyle(new PlainDialogButtons(application.style()));
}
