#pragma once

// The web pages of the cloud service the account windows open in the browser, and the terms
// document the new-account sheet shows. Each address is a user default; unset, it is a path under
// the service address.

#include <QString>
#include <QUrl>

enum class QCXServicePage { ManageAccount, ManagePlan, Faq, LostDevice, ForgotPassword, TermsDocument };

// The page's address: its user default, else the path under the service address; empty without
// either or for an address that is neither https nor plain http to this machine.
QUrl QCXServicePageAddress(QCXServicePage page);
// Opens the page in the browser; false when it has no address or the browser refused it.
bool QCXOpenServicePage(QCXServicePage page);
// How long the terms sheet waits for the document (user default "CloudTermsTimeoutSeconds", 15).
int QCXTermsDownloadTimeoutMs();
