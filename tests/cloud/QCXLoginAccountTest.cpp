// The checks of a new account: the password rules and their message, the address rule and names;
// the addresses of the service's pages and the wait for its terms.

#include "cloud/QCXLoginAccount.h"
#include "app/ApplicationFolders.h"
#include "cloud/QCXServicePages.h"
#include "platform/Localized.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The message's rule lines (after its heading), each the mark before the tab.
QStringList MarkedRules(const QString &message)
{
    // Splitting gives at least one line even for an empty message, so taking the heading off is
    // always possible. What remains must be the rule lines alone.
    QStringList lines = message.split('\n');
    EXPECT_EQ(lines.takeFirst(), Localized("yourpasswordmust") + ":");
    QStringList marked;
    // A broken rule's line is the mark, a tab and the rule's text. Cutting the mark's length plus
    // one drops the tab too, so the result compares directly with the localized texts.
    for (const QString &line : lines)
        if (line.startsWith(QCXLoginAccount::brokenRuleMark() + '\t'))
            marked << line.mid(QCXLoginAccount::brokenRuleMark().size() + 1);
    // All four rules are listed whether broken or not. A newline after the last one would show up
    // here as a fifth, empty line.
    EXPECT_EQ(lines.size(), 4) << message.toStdString();
    return marked;
}

TEST(LoginAccount, PasswordRulesAndTheLinesTheyMark)
{
    // Broken rules are expected in the message's order: upper case, lower case, number or symbol,
    // length. "Abcdefg1" has 8 units and passes while "Abcdef1" has 7 and fails, which fixes the
    // lower bound. For the upper one, "Abcdefgh-" has 9 units, so adding 21 gives 30 and adding 22
    // gives 31.
    const struct
    {
        QString password;
        bool valid;
        QStringList broken;
    } cases[] = {
        {"Abcdefg1", true, {}},
        {"abcdefg1", false, {Localized("containsuppercase")}},
        {"ABCDEFG1", false, {Localized("containslowercase")}},
        {"Abcdefgh", false, {Localized("containsnumberorsymbol")}},
        {"Abcdef1", false, {Localized("passwordlengthmatch")}},
        {"Abcdefgh-" + QString(21, 'x'), true, {}},                                  // 30 units
        {"Abcdefgh-" + QString(22, 'x'), false, {Localized("passwordlengthmatch")}}, // 31 units
        {"Abcdefg ", true, {}},                                                      // a space is no letter
        {"",
         false,
         {Localized("containsuppercase"), Localized("containslowercase"), Localized("containsnumberorsymbol"),
          Localized("passwordlengthmatch")}},
    };
    for (const auto &c : cases) {
        // The verdict and the message are checked on the same password, so the two can't drift
        // apart: a valid one marks no line.
        EXPECT_EQ(QCXLoginAccount::validatePassword(c.password), c.valid) << c.password.toStdString();
        EXPECT_EQ(MarkedRules(QCXLoginAccount::errorMessageForPassword(c.password)), c.broken)
            << c.password.toStdString();
    }
    EXPECT_FALSE(QCXLoginAccount::errorMessageForPassword("Abcdefg1").endsWith('\n'))
        << "no line after the last";
}

TEST(LoginAccount, AddressesMustHaveADottedDomainAndNamesMoreThanSpaces)
{
    // The domain needs a dot with something after it, so "name@domain." fails like "name@domain".
    // Digits and the signs . + _ % are accepted before the @, and a hyphen in the domain.
    const struct
    {
        const char *email;
        bool valid;
    } addresses[] = {
        {"name@domain.word", true},
        {"first.last+tag_1%x@sub.domain-x.org", true},
        {"name@domain", false},
        {"name@domain.", false},
        {"@domain.word", false},
        {"name@@domain.word", false},
        {"name@domain.word ", false}, // the whole text must match
        {" name@domain.word", false},
        {"na me@domain.word", false},
        {"", false},
    };
    for (const auto &a : addresses)
        EXPECT_EQ(QCXLoginAccount::validateEmail(QString::fromUtf8(a.email)), a.valid) << a.email;

    // Spaces around a name don't matter, but tabs and newlines count as blank just as spaces do,
    // so a name of those alone is refused.
    for (const auto &[name, valid] :
         {std::pair{"Ann", true}, std::pair{" Ann ", true}, std::pair{"   ", false}, std::pair{"\t\n", false},
          std::pair{"", false}})
        EXPECT_EQ(QCXLoginAccount::validateName(QString::fromUtf8(name)), valid) << '"' << name << '"';
}

} // namespace

namespace {

TEST(ServicePages, AUserDefaultWinsElseThePathUnderTheServiceAndNothingUnsafe)
{
    const struct
    {
        const char *service, *stored, *expected;
    } cases[] = {
        {"https://sync.example.org", "", "https://sync.example.org/account"},
        {"https://sync.example.org///", "", "https://sync.example.org/account"},
        {"http://127.0.0.1:9000", "", "http://127.0.0.1:9000/account"},
        {"https://sync.example.org", "https://my.example.org/acct", "https://my.example.org/acct"},
        {"https://sync.example.org", "http://my.example.org/acct", ""}, // plain http off this machine
        {"http://sync.example.org", "", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        // Service and stored address change with each row in the same process, so both must be
        // read again at every call. An invalid QVariant stands for nothing stored.
        qputenv("KORVANE_SYNC_SERVICE", c.service);
        SetUserDefaultValue("CloudManageAccountAddress", *c.stored ? QVariant(c.stored) : QVariant());
        EXPECT_EQ(QCXServicePageAddress(QCXServicePage::ManageAccount).toString(), QString(c.expected))
            << c.service << " " << c.stored;
    }
    SetUserDefaultValue("CloudManageAccountAddress", QVariant());
    qputenv("KORVANE_SYNC_SERVICE", "https://sync.example.org");
    EXPECT_EQ(QCXServicePageAddress(QCXServicePage::TermsDocument).toString(),
              "https://sync.example.org/v1/legal/terms");
    qunsetenv("KORVANE_SYNC_SERVICE");

    // Stored seconds become milliseconds, 2 giving 2000. Nothing stored, zero and a text that is
    // no number all fall back to 15000.
    for (const auto &[stored, ms] : {std::pair{QVariant(), 15000}, std::pair{QVariant(2), 2000},
                                     std::pair{QVariant(0), 15000}, std::pair{QVariant("x"), 15000}}) {
        SetUserDefaultValue("CloudTermsTimeoutSeconds", stored);
        EXPECT_EQ(QCXTermsDownloadTimeoutMs(), ms) << stored.toString().toStdString();
    }
    SetUserDefaultValue("CloudTermsTimeoutSeconds", QVariant());
}

} // namespace
