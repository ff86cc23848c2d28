/*
 * Covers the favourite panel's number check, its combo box mapping, the name it proposes and its
 * OK handling. OK applies the same number check to the typed text: a complaint goes up as a modal
 * message box and the panel stays open, otherwise the dialog is accepted.
 */
#include "ui/dialogs/MyFavouritePanel.h"

#include "platform/Localized.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Empty text is allowed, and a leading zero does not matter: 05 is 5, but 012 is 12 and too large.
// A number too long for any integer type still counts as out of range, not as non-numeric. Signs
// and blanks are not digits.
TEST(MyFavouritePanel, ChecksTheNumberText)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},
        {"0", ""},
        {"9", ""},
        {"05", ""},
        {"12", "inputmustbetween0and9"},
        {"012", "inputmustbetween0and9"},
        {"99999999999999999999", "inputmustbetween0and9"},
        {"1a", "inputnotnumerical"},
        {"-1", "inputnotnumerical"},
        {" 3", "inputnotnumerical"},
    };
    for (const auto &[text, error] : cases)
        EXPECT_EQ(MyFavouritePanel::favouriteNumberError(text), QString(error)) << text;
}

TEST(MyFavouritePanel, NumbersSelectTheirComboItem)
{
    MyFavouritePanel panel;
    // Items run from 1 to 9 and then 0, so number n sits at index n - 1 and 0 at index 9. The
    // negative number also lands on 0.
    const std::tuple<int, int, const char *> cases[] = {{1, 0, "1"}, {9, 8, "9"}, {0, 9, "0"}, {-3, 9, "0"}};
    for (const auto &[number, index, text] : cases) {
        panel.setFavNum(number);
        EXPECT_EQ(panel.favNumCmb->currentIndex(), index) << number;
        EXPECT_EQ(panel.getFavNumAsString(), QString(text)) << number;
    }
}

TEST(MyFavouritePanel, ProposesANameFromConnectionTypeAndObject)
{
    const QString table = Localized("table");
    const QString tableView = Localized("tableview");
    const QString designView = Localized("designview");
    // The connection prefix appears only when a name is given. An empty object gives "New" and the
    // type with no suffix, and a sequence gets no suffix even when isTableView is true.
    struct Case
    {
        const char *connection;
        QString type;
        const char *object;
        bool isTableView;
        QString name;
    } cases[] = {
        {nullptr, table, "EMP", true, table + " EMP - " + tableView},
        {nullptr, Localized("view"), "EMP_V", false, Localized("view") + " EMP_V - " + designView},
        {nullptr, table, "", true, "New " + table},
        {"prod", table, "EMP", false, "[prod] " + table + " EMP - " + designView},
        {"prod", "Sequence", "EMP_SEQ", true, "[prod] Sequence EMP_SEQ"},
    };
    MyFavouritePanel panel;
    for (const Case &c : cases) {
        panel.setFavNameWithConnectionName(c.connection, c.type, c.object, c.isTableView);
        EXPECT_EQ(panel.getFavName(), c.name);
    }
}

TEST(MyFavouritePanel, OkRefusesABadNumberAndKeepsThePanelOpen)
{
    struct Case
    {
        const char *number;
        const char *complaint;
        int result;
    } cases[] = {{"12", "inputmustbetween0and9", -1},
                 {"1a", "inputnotnumerical", -1},
                 {"", nullptr, 1},
                 {"4", nullptr, 1}};
    for (const Case &c : cases) {
        MyFavouritePanel panel;
        // A fresh QDialog already has result 0, so -1 marks a dialog that OkButton has not
        // finished.
        panel.setResult(-1);
        panel.favNumCmb->setEditText(c.number);
        QString shown;
        // Queued before OkButton, because the message box blocks there and only its own event loop
        // can run this.
        QTimer::singleShot(0, [&shown] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->informativeText();
                box->close();
            }
        });
        panel.OkButton();
        EXPECT_EQ(shown, c.complaint ? Localized(c.complaint) : QString()) << c.number;
        EXPECT_EQ(panel.result(), c.result) << c.number;
        if (c.complaint) {
            // The whole refused text is selected, so typing replaces it.
            EXPECT_EQ(panel.favNumCmb->lineEdit()->selectedText(), QString(c.number));
        }
    }
}

} // namespace
