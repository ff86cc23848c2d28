#pragma once

// Opening a web page or a file of the bundle for the user: only web addresses (http, https) and
// local files open; when the address is neither, or nothing on the computer opens it, an alert
// says so and shows the address selectable, for the user to copy.

#include <QUrl>
#include <functional>

class QWidget;

// Answers whether it opened the address (an alert was shown otherwise).
bool OpenAddressOrSay(const QUrl &url, QWidget *parent);

// What opens an address: the desktop's by default; tests swap it.
std::function<bool(const QUrl &)> &AddressOpener();
