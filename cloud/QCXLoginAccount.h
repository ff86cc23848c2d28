#pragma once

// The checks of a new cloud account and the flow that creates it: names, address and password are
// checked first, then the terms are shown, and only an agreement sends the account to the service.

#include <QString>
#include <functional>

class QWidget;

// What the terms sheet ends with.
enum QCXTermsReturnCode { QCXTermsDeclined = 0, QCXTermsAgreed = 1, QCXTermsOtherSender = -1 };

class QCXLoginAccount
{
public:
    // Not empty once white space and line ends are trimmed (the untrimmed name is what is sent).
    static bool validateName(const QString &name);
    // The whole address matches name "@" one or more dotted words (a stricter rule than the shell's).
    static bool validateEmail(const QString &email);
    // 8 to 30 UTF-16 units, an upper-case and a lower-case letter and a character that is no letter.
    static bool validatePassword(const QString &password);
    // The rules a password must keep, one line each, the broken ones marked.
    static QString errorMessageForPassword(const QString &password);
    // The mark of a broken rule in that message.
    static QString brokenRuleMark();

    // Checks the fields (an alert on the window for the first fault), shows the terms and creates
    // the account only when they were agreed to; the completion then gets whether it was created.
    // A refusal before the terms, or declined terms, never calls the completion.
    static void signUpWithEmail(const QString &email, const QString &password, const QString &firstName,
                                const QString &lastName, QWidget *window,
                                const std::function<void(bool created)> &completionHandler);
    // Begins the terms sheet on the window; the completion gets its return code.
    static void beginTermsSheetForWindow(QWidget *window, const std::function<void(int code)> &completion);
};

// A window-modal alert on the window with one "ok" button ("QCXLoginAlert"); the text is plain.
void QCXShowLoginAlert(QWidget *window, const QString &title, const QString &text);
