/*
 * Checks the fields of a new account and carries the sign-up through the terms sheet to the
 * request at the centre. signUpWithEmail returns as soon as the sheet is open; the rest runs in
 * callbacks, which therefore hold copies of the fields and a weak pointer to the window. One table
 * of password rules feeds both the check and the message, so the two can't disagree.
 */
#include "cloud/QCXLoginAccount.h"

#include "app/TextFunctions.h"
#include "cloud/QCXAccountTermsWindow.h"
#include "cloud/QCXCenter.h"
#include "platform/Alert.h"
#include "platform/Localized.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>

namespace {

constexpr qsizetype kPasswordMinLength = 8;
constexpr qsizetype kPasswordMaxLength = 30;

// Counts UTF-16 units, so an emoji outside the basic plane counts as two.
bool PasswordLengthMatches(const QString &password)
{
    return password.size() >= kPasswordMinLength && password.size() <= kPasswordMaxLength;
}

// The rules in the order the message lists them.
struct PasswordRule
{
    // The key names the rule's text, and kept returns true when the password satisfies the rule.
    const char *key;
    bool (*kept)(const QString &);
};
constexpr PasswordRule kPasswordRules[] = {
    {"containsuppercase", KorvaneExt::hasUpperCaseLetter},
    {"containslowercase", KorvaneExt::hasLowerCaseLetter},
    {"containsnumberorsymbol", KorvaneExt::hasNonLetter},
    {"passwordlengthmatch", PasswordLengthMatches},
};

} // namespace

// open doesn't wait for the user, so callers must return by themselves after showing the alert.
void QCXShowLoginAlert(QWidget *window, const QString &title, const QString &text)
{
    auto *box = NewSheet(QMessageBox::Warning, title, text, QString(), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("QCXLoginAlert"));
    box->button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
    box->open();
}

bool QCXLoginAccount::validateName(const QString &name)
{
    return !name.trimmed().isEmpty();
}

bool QCXLoginAccount::validateEmail(const QString &email)
{
    // Anchoring makes the pattern cover the whole text, so a stray space at either end fails. The
    // host needs at least one dot. With Unicode properties on, \w also takes letters beyond ASCII.
    static const QRegularExpression rule(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([\w\._%+-]+@([\w-]+\.)+[\w-]+)")),
        QRegularExpression::UseUnicodePropertiesOption);
    return rule.match(email).hasMatch();
}

bool QCXLoginAccount::validatePassword(const QString &password)
{
    for (const PasswordRule &rule : kPasswordRules)
        if (!rule.kept(password))
            return false;
    return true;
}

QString QCXLoginAccount::brokenRuleMark()
{
    // The cross mark where the application's font draws it; a plainer mark where it would show as an
    // empty box.
    static const char32_t kMarks[] = {U'\u274C', U'\u2717', U'\u00D7'};
    // Font metrics need a GUI application. Without one the first mark is returned untested.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QFontMetrics metrics(QGuiApplication::font());
        for (const char32_t mark : kMarks)
            if (metrics.inFontUcs4(mark))
                return QString::fromUcs4(&mark, 1);
        return QStringLiteral("X");
    }
    return QString::fromUcs4(&kMarks[0], 1);
}

// The tab is written for kept rules too, so the texts line up. "Abcdefg" keeps the two letter-case
// rules; the lines for a non-letter and for the length get the mark.
QString QCXLoginAccount::errorMessageForPassword(const QString &password)
{
    QString message = Localized(QStringLiteral("yourpasswordmust")) + QStringLiteral(":\n");
    const qsizetype last = std::size(kPasswordRules) - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const PasswordRule &rule = kPasswordRules[i];
        message += (rule.kept(password) ? QString() : brokenRuleMark()) + QLatin1Char('\t') +
                   Localized(QString::fromLatin1(rule.key));
        if (i < last)
            message += QLatin1Char('\n');
    }
    return message;
}

void QCXLoginAccount::signUpWithEmail(const QString &email, const QString &password, const QString &firstName,
                                      const QString &lastName, QWidget *window,
                                      const std::function<void(bool)> &completionHandler)
{
    if (!validateName(firstName) || !validateName(lastName)) {
        QCXShowLoginAlert(window, Localized(QStringLiteral("error")),
                          Localized(QStringLiteral("qcxMsgAccountUsernameInvalidErr")));
        return;
    }
    if (!validateEmail(email)) {
        QCXShowLoginAlert(window, Localized(QStringLiteral("error")),
                          Localized(QStringLiteral("qcxMsgAccountEmailInvalidErr")));
        return;
    }
    if (!validatePassword(password)) {
        QCXShowLoginAlert(window, Localized(QStringLiteral("warning")), errorMessageForPassword(password));
        return;
    }
    // The window may be closed while the sheet is open or the request is under way.
    const QPointer<QWidget> guard(window);
    beginTermsSheetForWindow(window, [=](int code) {
        // Only the agree button creates the account; a sheet ended any other way is no agreement.
        if (code != QCXTermsAgreed)
            return;
        QCXCenter::defaultCenter()->createUserWithFirstName(
            firstName, lastName, email, password, [=](int result, int errorNo) {
                // The alert depends on the window still being there, but the completion runs
                // either way, so a caller has to check its own lifetime.
                if (result != 0 && guard)
                    QCXShowLoginAlert(guard, Localized(QStringLiteral("error")),
                                      QCXCenter::errorMessageWithErrorNumber(errorNo));
                if (completionHandler)
                    completionHandler(result == 0);
            });
    });
}

void QCXLoginAccount::beginTermsSheetForWindow(QWidget *window, const std::function<void(int)> &completion)
{
    auto *sheet = new QCXAccountTermsWindow(window);
    // finished comes for each way the sheet can end, so the completion has to tell agreement from
    // the other codes.
    QObject::connect(sheet, &QDialog::finished, sheet, [completion](int code) {
        if (completion)
            completion(code);
    });
    sheet->open();
}
