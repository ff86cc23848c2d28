/*
 * Turns a service page into a checked web address and opens it in the browser. The table gives the
 * page a user default and a path; a filled default wins, and the path is joined to the service
 * address only when the default is blank. The address check comes last for both sources, and an
 * empty QUrl tells the caller that there is nothing to open.
 */
#include "cloud/QCXServicePages.h"

#include "app/ApplicationFolders.h"
#include "app/CloudServiceAddress.h"

#include <QDesktopServices>

namespace {

struct ServicePageEntry
{
    QCXServicePage page;
    const char *userDefault;
    const char *path;
};
constexpr ServicePageEntry kServicePages[] = {
    {QCXServicePage::ManageAccount, "CloudManageAccountAddress", "/account"},
    {QCXServicePage::ManagePlan, "CloudManagePlanAddress", "/account/plan"},
    {QCXServicePage::Faq, "CloudFaqAddress", "/help/faq"},
    {QCXServicePage::LostDevice, "CloudLostDeviceAddress", "/help/lost-device"},
    {QCXServicePage::ForgotPassword, "CloudForgotPasswordAddress", "/account/forgot"},
    {QCXServicePage::TermsDocument, "CloudTermsDocumentAddress", "/v1/legal/terms"},
};

constexpr int kDefaultTermsTimeoutSeconds = 15;

} // namespace

QUrl QCXServicePageAddress(QCXServicePage page)
{
    for (const ServicePageEntry &entry : kServicePages) {
        if (entry.page != page)
            continue;
        QString address = GetUserDefaultValue(1, QString::fromLatin1(entry.userDefault)).toString().trimmed();
        if (address.isEmpty()) {
            QString service = CloudServiceAddress();
            // The paths begin with a slash, so trailing slashes go first: "host//" and "/account"
            // join as "host/account".
            while (service.endsWith(QLatin1Char('/')))
                service.chop(1);
            if (service.isEmpty())
                return {};
            address = service + QString::fromLatin1(entry.path);
        }
        return IsAcceptableCloudServiceAddress(address) ? QUrl(address) : QUrl();
    }
    return {};
}

bool QCXOpenServicePage(QCXServicePage page)
{
    const QUrl address = QCXServicePageAddress(page);
    return address.isValid() && !address.isEmpty() && QDesktopServices::openUrl(address);
}

int QCXTermsDownloadTimeoutMs()
{
    bool ok = false;
    const int seconds = GetUserDefaultValue(1, QStringLiteral("CloudTermsTimeoutSeconds")).toInt(&ok);
    // A missing, non-numeric, zero or negative setting falls back to 15, which gives 15000
    // milliseconds.
    return (ok && seconds > 0 ? seconds : kDefaultTermsTimeoutSeconds) * 1000;
}
