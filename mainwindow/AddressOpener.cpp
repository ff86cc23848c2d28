#include "mainwindow/AddressOpener.h"

#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>

std::function<bool(const QUrl &)> &AddressOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

bool OpenAddressOrSay(const QUrl &url, QWidget *parent)
{
    const QString scheme = url.scheme().toLower();
    const bool openable =
        url.isValid() && ((scheme == QLatin1String("https") || scheme == QLatin1String("http"))
                              ? !url.host().isEmpty()
                              : url.isLocalFile() && QFileInfo::exists(url.toLocalFile()));
    if (openable && AddressOpener() && AddressOpener()(url))
        return true;
    const QString address = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
    const bool missing = url.isLocalFile() && !QFileInfo::exists(address);
    QMessageBox box(QMessageBox::Information, Localized(QStringLiteral("addresscannotopen")),
                    Localized(missing ? QStringLiteral("addressfilemissinginfo")
                                      : QStringLiteral("addresscannotopeninfo")),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("addressNotOpened"));
    box.setTextFormat(Qt::PlainText);
    // The address stands alone on its line, plain and selectable.
    box.setInformativeText(address);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RunModal(&box);
    return false;
}
