// The project members window against the started service, signed in as the program signs in: the
// owner invites an address picked from the completion list, re-roles a member and removes another,
// and the other accounts see it; pending changes that undo themselves leave the window clean;
// members and guests only look; an admin leaves; bad invitations are refused with their message
// and send nothing; a change the service refuses is said; names from other members stay plain text;
// a member's picture not yet on this computer is fetched after the list and then shown.

#include "SyncServiceSuite.h"
#include "app/TextFunctions.h"
#include "cloud/AddMemberTextView.h"
#include "cloud/ProjectMemberProperties.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterHostTables.h"
#include "cloud/QCXCenterShared.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "support/CenterSignIn.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// One password for all five accounts: SetUp creates them with it and signInAs uses it again.
constexpr const char *kMembersWindowPassword = "seven herons over the weir";
// Upper bound for a wait on the service, in milliseconds. The waits end earlier, as soon as their
// condition holds.
constexpr qint64 kWaitMs = 20000;

// Answers every alert while it lives with the button of the key, recording the alerts' messages.
class AlertAnswer
{
public:
    // Polls with a timer because a modal alert may run its own event loop, during which the test's
    // next line is not reached but timers still fire. Create it before the click that raises the
    // alert. The key is kept as a pointer, so it has to outlive this object, as a string literal
    // does.
    explicit AlertAnswer(const char *buttonKey = "ok")
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, buttonKey] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The mark keeps a box that is still open at the next tick from being recorded twice;
            // the tests rely on exact message counts.
            if (!box || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            // Read before the click, since the click may close the box.
            messages << box->informativeText();
            // The button is found by its localized text. A box without such a button is recorded
            // but stays open.
            for (QAbstractButton *button : box->buttons())
                if (button->text() == Localized(buttonKey))
                    button->click();
        });
        m_poll.start(10);
    }
    QStringList messages;

private:
    QTimer m_poll;
};

// Each test starts with five accounts and two projects of ada's. P has ada as owner, bob as admin,
// cat as member and eve as guest, which are the four rows most tests open with. Dan shares only Q.
// The window acts as the signed-in account, while As, membersSeenBy and seesProjectP ask the
// service directly under a chosen name, so a test can compare what the window shows with what the
// service holds.
class ProjectMembersWindow : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite()
    {
        // The service is started once for the whole suite, so what a test leaves set at the
        // service is still there for the next one.
        QCXCenter::defaultCenter();
        StartService("members-window");
    }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        const std::pair<const char *, const char *> people[] = {
            {"ada", "Ada"}, {"bob", "<i>Bob</i>"}, {"cat", "Cat"}, {"dan", "Dan"}, {"eve", "Eve"}};
        // Bob's first name carries markup on purpose: the test of the member names expects to see
        // the tags as text.
        for (const auto &[name, first] : people)
            ASSERT_TRUE(MakeAccount({{"name", std::string(name) + "@example.com"},
                                     {"password", kMembersWindowPassword},
                                     {"first_name", first},
                                     {"last_name", "L"}}));
        // The project list is shared by the whole program. It is set aside before being emptied,
        // and TearDown puts it back.
        kept = TAdmProject::projects();
        TAdmProject::projects().clear();
        // The projects are made through direct requests, which need no signed-in window. Signing
        // in comes last, so that its sync already finds them.
        projectP = makeProject(
            "P", {{"bob@example.com", "admin"}, {"cat@example.com", "member"}, {"eve@example.com", "guest"}});
        // Dan shares another project with ada: ada's completion list knows the address.
        makeProject("Q", {{"dan@example.com", "member"}});
        signInAs("ada");
    }
    void TearDown() override
    {
        // The window goes first, then the operations and calls still under way are run out, and
        // only then is the account signed out. In this order nothing started by the test reaches
        // into the next one.
        window.reset();
        settle();
        korvane::test::SignOutCenter();
        QCXRegisterHostCallbackTables();
        TAdmProject::projects() = kept;
    }
    std::string makeProject(const char *name, const json &members)
    {
        // A reply without the id gives an empty string, which the check below reports.
        const std::string uuid =
            json::parse(As("ada", "/v1/projects/create", {{"name", name}}).second, nullptr, false)
                .value("proj_id", "");
        EXPECT_FALSE(uuid.empty());
        // The owner is not in the given members, as ada already has that place by creating the
        // project.
        EXPECT_TRUE(SetMembers(uuid, "ada@example.com", members));
        return uuid;
    }
    // The projects come in with the sync the program makes after signing in.
    void signInAs(const char *who)
    {
        // Signing out and emptying the list first means that a project found afterwards came with
        // this account's sync, not from the account before.
        korvane::test::SignOutCenter();
        TAdmProject::projects().clear();
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), (std::string(who) + "@example.com").c_str(),
                                              kMembersWindowPassword),
                  QCX_OK);
        // Three states are needed: no answer yet, success and failure. The wait ends on any
        // answer, and the line after it checks which one came.
        std::optional<bool> synced;
        QCXCenter::defaultCenter()->syncProjectWithQueuedCompletion(
            [&synced](bool success, bool) { synced = success; });
        ASSERT_TRUE(RunEventsUntil([&synced] { return synced.has_value(); }, kWaitMs));
        ASSERT_TRUE(*synced);
    }
    void settle()
    {
        // The order matters: finishing operations may post calls to this thread, so the queue is
        // emptied first and the posted calls are run after it.
        QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
        EXPECT_TRUE(RunPostedCalls());
    }
    std::pair<int, std::string> As(const char *who, const char *path, json body)
    {
        // The ticket decides whose request it is, whoever is signed in to the window. The body is
        // taken by value because it is changed here; an empty one starts as null and becomes an
        // object with this assignment.
        body["ticket"] = service->ticketFor(std::string(who) + "@example.com");
        return service->post(path, body.dump());
    }
    // What the account sees at the service: P's members (address -> role, invitations marked), or
    // nothing when P is not its project.
    std::map<std::string, std::string> membersSeenBy(const char *who)
    {
        std::map<std::string, std::string> members;
        const json list =
            json::parse(As(who, "/v1/projects/members", {{"proj_id", projectP}}).second, nullptr, false);
        // A reply without the list counts as an empty one, so an account that may not see P gets
        // an empty map. A registered member reads "member", a pending one "invited:member".
        for (const json &m : list.value("project_members", json::array()))
            members[m["email"]] =
                (m["status"] == "registered" ? "" : "invited:") + m["role"].get<std::string>();
        return members;
    }
    bool seesProjectP(const char *who)
    {
        // Asks for the account's list of projects, not for P's members, so it also answers for an
        // account that has been removed from P.
        const json list = json::parse(As(who, "/v1/projects/list", {}).second, nullptr, false);
        for (const json &p : list.value("projects", json::array()))
            if (p.value("proj_id", "") == projectP)
                return true;
        return false;
    }
    TAdmProjectPtr hostProject(const std::string &uuid) const
    {
        // Searches the program's own list, which the sync fills. Null means that the project has
        // not come in, and open stops on that.
        for (const TAdmProjectPtr &p : TAdmProject::projects())
            if (p->qcxProjectUUID().toStdString() == uuid)
                return p;
        return nullptr;
    }
    // Opens the window on P as the program does, and waits for the service's list.
    void open(int rows)
    {
        // Replaces a window left from an earlier call. A failed assertion in here only leaves this
        // helper, which is why the tests call it inside ASSERT_NO_FATAL_FAILURE.
        window = std::make_unique<ProjectMemberProperties>();
        ASSERT_TRUE(hostProject(projectP));
        window->setProject(hostProject(projectP));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Both conditions are needed: the number of rows alone can be right while a reload is
        // still under way.
        ASSERT_TRUE(RunEventsUntil([&] { return shownRows() == rows && !loading(); }, kWaitMs))
            << shownRows();
        settle();
    }
    template <class T> T *child(const char *name) const
    {
        // Finds the widget by object name and type; null when no child fits both.
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    QTableView *table() const { return child<QTableView>("memberTableView"); }
    // A hidden table answers -1, so it is not mistaken for a shown table with 0 rows.
    int shownRows() const { return table()->isHidden() ? -1 : table()->model()->rowCount(); }
    // Asks relative to the window, so the answer does not depend on whether the window itself is
    // on the screen.
    bool loading() const { return child<QWidget>("loadingMembers")->isVisibleTo(window.get()); }
    int rowOf(const char *address) const
    {
        // Rows are found by address because their order is the service's. The comparison is exact,
        // so the address has to be given in lower case as the list holds it.
        for (int row = 0; row < window->memberList().count(); ++row)
            if (window->memberList().at(row).KorvaneID == QLatin1String(address))
                return row;
        return -1;
    }
    template <class T> T *cell(const char *address, int column) const
    {
        // Looks the widget up again on each call, so a test does not hold on to a widget from
        // before a reload. The result is null if the cell holds another kind of widget.
        return qobject_cast<T *>(table()->indexWidget(table()->model()->index(rowOf(address), column)));
    }
    // The colour in the middle of the row's picture.
    QColor avatarColour(const char *address) const
    {
        // A missing row, label or picture ends in an invalid colour, which equals no real one. A
        // wait can therefore call this before the picture has arrived and simply go on waiting.
        const QWidget *row = cell<QWidget>(address, 0);
        const QLabel *avatar = row ? row->findChild<QLabel *>("avatar") : nullptr;
        const QImage image = avatar ? avatar->pixmap().toImage() : QImage();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }
    QComboBox *rolePopup(const char *address) const { return cell<QComboBox>(address, 1); }
    QToolButton *removeButton(const char *address) const { return cell<QToolButton>(address, 2); }
    void chooseRole(const char *address, const char *role)
    {
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user. The signal is sent by hand so that the window sees the choice as a click would
        // make it.
        QComboBox *popup = rolePopup(address);
        ASSERT_TRUE(popup);
        const int index = popup->findText(Localized(role));
        popup->setCurrentIndex(index);
        emit popup->activated(index);
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    QString applyTitle() const { return button("applyOrCloseButton")->text(); }
    bool cancelShown() const { return button("cancelButton")->isVisibleTo(window.get()); }

    // The service's id of project P, made anew for each test.
    std::string projectP;
    std::unique_ptr<ProjectMemberProperties> window;
    // Holds the program's projects from before the test until TearDown gives them back.
    QList<TAdmProjectPtr> kept;
};

// While a change is sent and the list loads again, the busy indicator stands over the table's room: the
// buttons and the window keep the places and the size they have once the list shows again.
TEST_F(ProjectMembersWindow, WaitingForTheListMovesNothingInTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(open(4));
    // Positions are mapped to the window, so a shift of a container around a button shows as well.
    // A single text makes a failure print both layouts whole.
    const auto places = [&] {
        QStringList shown{QStringLiteral("window %1x%2").arg(window->width()).arg(window->height())};
        for (const char *name : {"addMemberButton", "applyOrCloseButton"}) {
            const QRect r(button(name)->mapTo(window.get(), QPoint(0, 0)), button(name)->size());
            shown << QStringLiteral("%1 %2,%3 %4x%5")
                         .arg(name)
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height());
        }
        return shown.join(" | ");
    };
    // A change of role keeps the four rows, so the layouts before and after describe the same
    // content.
    chooseRole("cat@example.com", "admin");
    button("applyOrCloseButton")->click();
    // No events have run since the click, so this holds only if the click itself switches the
    // window to waiting.
    ASSERT_TRUE(loading()) << "Apply waits for the service";
    // Lets pending layout work take effect before the places are read.
    QCoreApplication::processEvents();
    const QString waiting = places();
    // Read while the indicator is up; it is compared at the end with the table, once that is shown
    // again.
    const QRect busy = child<QWidget>("loadingMembers")->geometry();
    ASSERT_TRUE(RunEventsUntil([&] { return shownRows() == 4 && !loading(); }, kWaitMs));
    settle();
    EXPECT_EQ(waiting.toStdString(), places().toStdString());
    EXPECT_TRUE(table()->geometry().contains(busy)) << "the indicator stood in the table's room";
}

// An address without an account is listed as an invitation, and the count line says it is one.
TEST_F(ProjectMembersWindow, AnInvitationIsCountedAsInvitedBesideTheMembers)
{
    ASSERT_NO_FATAL_FAILURE(open(4));
    EXPECT_EQ(child<QLabel>("numberOfMembers")->text(), "4 " + Localized("members"));
    // The rows build on each other. Zed makes five rows with one invited, then yan makes six with
    // two, while the number of members stays at four because neither address has an account.
    const struct
    {
        const char *address;
        int rows;
        const char *invited;
    } rows[] = {{"zed@example.com", 5, "1"}, {"yan@example.com", 6, "2"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.address);
        button("addMemberButton")->click();
        QTest::keyClicks(child<AddMemberTextView>("addMemberInput"), row.address);
        button("addMemberAddButton")->click();
        ASSERT_TRUE(RunEventsUntil([&] { return shownRows() == row.rows && !loading(); }, kWaitMs));
        settle();
        EXPECT_EQ(child<QLabel>("numberOfMembers")->text(),
                  "4 " + Localized("members") + ", " +
                      LocalizedWithArguments("membersinvited", {row.invited}));
    }
}

TEST_F(ProjectMembersWindow, TheOwnerInvitesFromTheCompletionReRolesAndRemovesAndTheOthersSeeIt)
{
    ASSERT_NO_FATAL_FAILURE(open(4));
    EXPECT_EQ(window->windowTitle(), FillFormat(Localized("collaborateprojectwith"), {"P"}));
    EXPECT_EQ(child<QLabel>("numberOfMembers")->text(), "4 " + Localized("members"));
    EXPECT_EQ(applyTitle(), Localized("close"));
    EXPECT_FALSE(cancelShown());
    // The owner's row is fixed; the others may change.
    EXPECT_FALSE(rolePopup("ada@example.com")->isEnabled());
    EXPECT_FALSE(removeButton("ada@example.com")->isEnabled());
    EXPECT_TRUE(rolePopup("cat@example.com")->isEnabled());
    EXPECT_EQ(rolePopup("cat@example.com")->currentText(), Localized("member"));
    // A name from another member shows as it stands.
    auto *bobName = cell<QWidget>("bob@example.com", 0)->findChild<QLabel *>("name");
    EXPECT_EQ(bobName->text(), "<i>Bob</i> L");
    // The text would be equal even if the label rendered the tags. The format is what keeps them
    // from being read as markup.
    EXPECT_EQ(bobName->textFormat(), Qt::PlainText);

    // Add Member, type the start of an address: the completion offers dan; Return takes it.
    button("addMemberButton")->click();
    EXPECT_TRUE(window->isAddMemberInputShown());
    EXPECT_FALSE(table()->isEnabled());
    auto *input = child<AddMemberTextView>("addMemberInput");
    EXPECT_TRUE(input->hasFocus() || QApplication::focusWidget() == input);
    QTest::keyClicks(input, "da");
    ASSERT_TRUE(RunEventsUntil([input] { return input->autocompletePanel()->isVisible(); }, kWaitMs));
    EXPECT_EQ(input->suggestions(), QStringList{"dan@example.com"});
    SaveWindowPicture("members-completion", window.get());
    QTest::keyClick(input, Qt::Key_Return);
    // Taking a suggestion adds a separator, ready for another address. The empty part it leaves at
    // the end is skipped when the invitation is checked.
    EXPECT_EQ(input->toPlainText(), "dan@example.com, ");
    button("addMemberAddButton")->click();
    ASSERT_TRUE(RunEventsUntil([&] { return shownRows() == 5 && !loading(); }, kWaitMs));
    settle();
    EXPECT_FALSE(window->isAddMemberInputShown());
    EXPECT_TRUE(input->toPlainText().isEmpty());
    // Dan has an account, so he is a member at once, without the "invited:" mark, and the count
    // goes from four to five.
    EXPECT_EQ(membersSeenBy("dan")["dan@example.com"], "member") << "invited with the chosen role";
    EXPECT_EQ(child<QLabel>("numberOfMembers")->text(), "5 " + Localized("members")) << "the count follows";

    // Cat becomes a guest, bob is marked; Apply sends both.
    chooseRole("cat@example.com", "guest");
    EXPECT_TRUE(window->isDirty());
    EXPECT_EQ(applyTitle(), Localized("apply"));
    EXPECT_TRUE(cancelShown());
    EXPECT_FALSE(button("addMemberButton")->isEnabled()) << "no invitation while changes wait";
    // Marking only changes the window. The service hears of it together with cat's new role when
    // Apply is clicked.
    removeButton("bob@example.com")->click();
    EXPECT_FALSE(rolePopup("bob@example.com")->isEnabled()) << "a marked row keeps its role";
    button("applyOrCloseButton")->click();
    // Four rows again: five with dan, less bob.
    ASSERT_TRUE(RunEventsUntil([&] { return shownRows() == 4 && !loading(); }, kWaitMs));
    settle();
    EXPECT_FALSE(window->isDirty());
    EXPECT_EQ(rolePopup("cat@example.com")->currentText(), Localized("guest"));
    EXPECT_EQ(child<QLabel>("numberOfMembers")->text(), "4 " + Localized("members"));

    // Each of the other accounts sees it at the service.
    const std::map<std::string, std::string> expected = {{"ada@example.com", "owner"},
                                                         {"cat@example.com", "guest"},
                                                         {"dan@example.com", "member"},
                                                         {"eve@example.com", "guest"}};
    // The whole map is compared, so this also shows that bob is gone and that nobody else was
    // added.
    EXPECT_EQ(membersSeenBy("cat"), expected);
    EXPECT_TRUE(seesProjectP("dan"));
    EXPECT_FALSE(seesProjectP("bob"));
}

TEST_F(ProjectMembersWindow, AMembersPictureComesAfterTheListAndTheRowThenShowsIt)
{
    const QColor colour(30, 160, 90);
    const QByteArray bytes = PictureOfColour(colour);
    ASSERT_FALSE(bytes.isEmpty());
    // The picture is stored before the window opens, so the first list it reads already names it.
    // The bytes travel as hex digits because JSON text cannot carry raw ones.
    ASSERT_EQ(As("cat", "/v1/account/avatar", {{"avatar", bytes.toHex().toStdString()}}).first, 200);

    ASSERT_NO_FATAL_FAILURE(open(4));
    // The path is known as soon as the list is read, before the file need be there. That is why
    // the test waits for the colour and not for the path.
    const QString path = window->memberList().at(rowOf("cat@example.com")).AvatarLocalPath;
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(RunEventsUntil([&] { return avatarColour("cat@example.com") == colour; }, kWaitMs))
        << "the picture fetched after the list is shown";
    QFile file(path);
    // The file must hold the very bytes that were sent, not a picture encoded again.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_NE(avatarColour("eve@example.com"), colour) << "one without a picture keeps the stand-in one";
}

TEST_F(ProjectMembersWindow, ChangesThatUndoThemselvesLeaveTheWindowClean)
{
    ASSERT_NO_FATAL_FAILURE(open(4));
    struct Step
    {
        const char *name;
        std::function<void()> action;
        bool dirty;
    };
    // The steps run on one window and build on each other. The first three pairs of changes end
    // clean by being undone by hand, and eve's change is left for Cancel to undo.
    const Step steps[] = {
        {"cat's own role chosen again", [&] { chooseRole("cat@example.com", "member"); }, false},
        {"bob marked", [&] { removeButton("bob@example.com")->click(); }, true},
        {"and the mark taken back", [&] { removeButton("bob@example.com")->click(); }, false},
        {"bob made a member", [&] { chooseRole("bob@example.com", "member"); }, true},
        {"and an admin again", [&] { chooseRole("bob@example.com", "admin"); }, false},
        {"eve made a member", [&] { chooseRole("eve@example.com", "member"); }, true},
        {"Cancel", [&] { button("cancelButton")->click(); }, false},
    };
    for (const Step &step : steps) {
        step.action();
        // The title, the Cancel button and the Add Member button are all checked against the same
        // flag, so none of them can lag behind the pending changes.
        EXPECT_EQ(window->isDirty(), step.dirty) << step.name;
        EXPECT_EQ(applyTitle(), Localized(step.dirty ? "apply" : "close")) << step.name;
        EXPECT_EQ(cancelShown(), step.dirty) << step.name;
        EXPECT_EQ(button("addMemberButton")->isEnabled(), !step.dirty) << step.name;
    }
    EXPECT_EQ(rolePopup("eve@example.com")->currentText(), Localized("guest")) << "Cancel took it back";
    // Close with nothing pending closes, and nothing changed at the service.
    button("applyOrCloseButton")->click();
    EXPECT_FALSE(window->isVisible());
    // Asked at the service, because the window alone could not show that nothing had been sent.
    EXPECT_EQ(membersSeenBy("ada").size(), 4u);
    EXPECT_EQ(membersSeenBy("ada")["eve@example.com"], "guest");
}

TEST_F(ProjectMembersWindow, MembersAndGuestsOnlyLook)
{
    for (const char *who : {"cat", "eve"}) {
        SCOPED_TRACE(who);
        // The window goes before the account changes, since it still shows the project object of
        // the previous one, and signInAs empties that list.
        window.reset();
        ASSERT_NO_FATAL_FAILURE(signInAs(who));
        ASSERT_NO_FATAL_FAILURE(open(4));
        EXPECT_TRUE(window->isReadOnly());
        EXPECT_FALSE(button("addMemberButton")->isEnabled());
        // The account's own row is among these: a member or guest cannot leave from here either.
        for (const char *address :
             {"ada@example.com", "bob@example.com", "cat@example.com", "eve@example.com"}) {
            EXPECT_FALSE(rolePopup(address)->isEnabled()) << address;
            EXPECT_FALSE(removeButton(address)->isEnabled()) << address;
            EXPECT_TRUE(removeButton(address)->icon().isNull()) << address << ": no picture when disabled";
        }
    }
}

TEST_F(ProjectMembersWindow, AnAdminLeavesFromTheOwnRow)
{
    ASSERT_NO_FATAL_FAILURE(signInAs("bob"));
    ASSERT_NO_FATAL_FAILURE(open(4));
    // Watches for the signal the window sends when the account has left. It is created after
    // opening, so it counts only what the clicks below cause.
    QSignalSpy left(window.get(), &ProjectMemberProperties::projectLeft);
    {
        // Cancel keeps bob in.
        AlertAnswer cancel("cancel");
        // On the admin's own row this button asks to leave at once; it does not mark the row for
        // Apply. The answering object lives only in this block, so that it does not compete with
        // the next one for the second alert.
        removeButton("bob@example.com")->click();
        settle();
        ASSERT_EQ(cancel.messages.size(), 1);
        EXPECT_EQ(cancel.messages[0], FillFormat(Localized("rusurequitproject"), {"P"}));
    }
    EXPECT_TRUE(seesProjectP("bob"));
    // After Cancel nothing may be left pending on bob's own row.
    EXPECT_FALSE(window->isDirty());
    AlertAnswer ok;
    removeButton("bob@example.com")->click();
    ASSERT_TRUE(RunEventsUntil([&] { return left.count() == 1; }, kWaitMs));
    // The signal's first argument is the id of the project that was left.
    EXPECT_EQ(left[0][0].toString().toStdString(), projectP);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(seesProjectP("bob"));
    // Asked as ada, because bob no longer sees the project.
    EXPECT_FALSE(membersSeenBy("ada").count("bob@example.com"));
}

TEST_F(ProjectMembersWindow, RefusedInvitationsSayWhyAndSendNothing)
{
    ASSERT_NO_FATAL_FAILURE(open(4));
    // The same field serves all cases below, as the window stays open throughout.
    auto *input = child<AddMemberTextView>("addMemberInput");
    QStringList twentyOne;
    for (int i = 0; i < 21; ++i)
        twentyOne << QStringLiteral("p%1@example.com").arg(i);
    struct Case
    {
        const char *name;
        QString text;
        QString message;
        bool inputStays;
    };
    // Too many addresses leave the field open, so the text can be shortened. The other two
    // refusals close it. In the last case the message names the address trimmed and in lower case,
    // not as typed.
    const Case cases[] = {
        {"twenty-one addresses", twentyOne.join(", "),
         FillFormat(Localized("msgAddProjectMembersExcessWarning"), {"20"}), true},
        {"no address", "dan@example.com, dan at example", Localized("invalidaddrfound"), false},
        {"a member in capitals", " CAT@Example.com ",
         FillFormat(Localized("projectmemberexists"), {"cat@example.com"}), false},
    };
    for (const Case &c : cases) {
        button("addMemberButton")->click();
        input->setPlainText(c.text);
        // Stands ready before the click, since the alert may come up during it.
        AlertAnswer ok;
        button("addMemberAddButton")->click();
        settle();
        ASSERT_EQ(ok.messages.size(), 1) << c.name;
        EXPECT_EQ(ok.messages[0].toStdString(), c.message.toStdString()) << c.name;
        EXPECT_EQ(window->isAddMemberInputShown(), c.inputStays) << c.name;
        if (c.inputStays)
            button("addMemberCancelButton")->click();
        // Holds the case that stayed open to an empty field after Cancel. The cases that closed by
        // themselves are not held to it, as they may keep the text.
        EXPECT_TRUE(input->toPlainText().isEmpty() || !c.inputStays) << c.name;
    }
    EXPECT_EQ(membersSeenBy("ada").size(), 4u) << "nothing was sent";
    // Twenty are taken (a separator and a line feed make an empty part between them).
    twentyOne.removeLast();
    button("addMemberButton")->click();
    input->setPlainText(twentyOne.join(";"));
    // No alert is expected. If one does come, it is answered instead of holding up the wait, and
    // its text is printed with the failure.
    AlertAnswer none;
    button("addMemberAddButton")->click();
    // Four members and twenty invitations.
    ASSERT_TRUE(RunEventsUntil([&] { return shownRows() == 24 && !loading(); }, kWaitMs))
        << none.messages.join(", ").toStdString();
    settle();
    EXPECT_TRUE(none.messages.isEmpty());
    // The last of the twenty, numbered from 0. It has no account, so it is listed as invited, with
    // the role member.
    EXPECT_EQ(membersSeenBy("ada")["p19@example.com"], "invited:member");
    EXPECT_EQ(child<QLabel>("numberOfMembers")->text(),
              "4 " + Localized("members") + ", " + LocalizedWithArguments("membersinvited", {"20"}))
        << "invitations counted apart from the members";
    const int invited = rowOf("p0@example.com");
    // Stops here if the row is missing, because the next line uses the row's widget without a
    // check.
    ASSERT_GE(invited, 0);
    auto *name = cell<QWidget>("p0@example.com", 0)->findChild<QLabel *>("name");
    EXPECT_EQ(name->text(), "(" + Localized("inviting") + "…)");
}

// The service fails the invitation: the window says so, and the addresses typed wait in the field for
// another try.
TEST_F(ProjectMembersWindow, AFailedInvitationKeepsTheAddressesTyped)
{
    ASSERT_NO_FATAL_FAILURE(open(4));
    const std::string path = "/v1/projects/members/add";
    // Makes the service answer this path with status 500. Only the adding path is struck; the list
    // has a path of its own and still loads.
    ASSERT_EQ(service->post("/_test/fault", json{{"path", path}, {"status", 500}}.dump()).first, 200);
    button("addMemberButton")->click();
    QTest::keyClicks(child<AddMemberTextView>("addMemberInput"), "zed@example.com, yan@example.com");
    AlertAnswer ok;
    button("addMemberAddButton")->click();
    ASSERT_TRUE(RunEventsUntil([&] { return ok.messages.size() == 1 && !loading(); }, kWaitMs));
    settle();
    // The same request without a status takes the fault away. The service is shared by the suite,
    // so a fault left in place would strike later tests.
    ASSERT_EQ(service->post("/_test/fault", json{{"path", path}}.dump()).first, 200);
    EXPECT_EQ(ok.messages[0], Localized("projectaddmemberfail")) << "the fault struck";
    EXPECT_EQ(membersSeenBy("ada").size(), 4u) << "nobody invited";
    // Opening the field again must bring back the text, both addresses as they were typed.
    button("addMemberButton")->click();
    EXPECT_EQ(child<AddMemberTextView>("addMemberInput")->toPlainText(), "zed@example.com, yan@example.com");
}

TEST_F(ProjectMembersWindow, AChangeTheServiceRefusesIsSaidAndTheListComesBackAsItIs)
{
    ASSERT_NO_FATAL_FAILURE(open(4));
    // Pending in the window only; the service still has cat as a member.
    chooseRole("cat@example.com", "guest");
    // Meanwhile another hand takes cat out: the change names a member the project no longer has.
    const json list = json::parse(As("ada", "/v1/projects/members", {{"proj_id", projectP}}).second);
    // A removal names members by id, so the id is looked up by address first.
    std::string cat;
    for (const json &m : list["project_members"])
        if (m["email"] == "cat@example.com")
            cat = m["user_id"];
    ASSERT_EQ(As("ada", "/v1/projects/members/remove",
                 {{"proj_id", projectP}, {"project_members", {{{"user_id", cat}}}}})
                  .first,
              200);
    AlertAnswer ok;
    button("applyOrCloseButton")->click();
    // Three rows show that the list is loaded again even though the change was refused.
    ASSERT_TRUE(RunEventsUntil([&] { return shownRows() == 3 && !loading(); }, kWaitMs));
    settle();
    ASSERT_EQ(ok.messages.size(), 1);
    EXPECT_EQ(ok.messages[0].toStdString(), QCXGetErrMessage(QCX_ERR_FAILED).toStdString())
        << "the service's refusal";
    // The pending role goes with the old list: cat has no row left that could carry it.
    EXPECT_FALSE(window->isDirty());
    EXPECT_EQ(rowOf("cat@example.com"), -1);
}

// A leave the service fails keeps bob in and the window open, and says so: no failure looks like a
// leave that went.
TEST_F(ProjectMembersWindow, ALeaveTheServiceFailsIsSaidAndTheWindowStays)
{
    ASSERT_NO_FATAL_FAILURE(signInAs("bob"));
    ASSERT_NO_FATAL_FAILURE(open(4));
    QSignalSpy left(window.get(), &ProjectMemberProperties::projectLeft);
    const std::string path = "/v1/projects/members/remove";
    // The fault is set after the window has opened and strikes only the removing path, the one a
    // leave uses.
    ASSERT_EQ(service->post("/_test/fault", json{{"path", path}, {"status", 500}}.dump()).first, 200);
    AlertAnswer ok;
    removeButton("bob@example.com")->click();
    // Two alerts are expected, the question and then the failure, and the same object answers both
    // with OK.
    ASSERT_TRUE(RunEventsUntil([&] { return ok.messages.size() == 2; }, kWaitMs)) << ok.messages.size();
    settle();
    ASSERT_EQ(service->post("/_test/fault", json{{"path", path}}.dump()).first, 200);
    EXPECT_EQ(ok.messages[0], FillFormat(Localized("rusurequitproject"), {"P"}));
    EXPECT_EQ(left.count(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(seesProjectP("bob")) << "the fault struck";
}

// The project's member count follows the service's list the window reads after a change made there.
TEST_F(ProjectMembersWindow, AnInvitationOfAnAccountCountsItInTheProject)
{
    ASSERT_NO_FATAL_FAILURE(open(4));
    button("addMemberButton")->click();
    QTest::keyClicks(child<AddMemberTextView>("addMemberInput"), "dan@example.com");
    button("addMemberAddButton")->click();
    ASSERT_TRUE(RunEventsUntil([&] { return shownRows() == 5 && !loading(); }, kWaitMs)) << shownRows();
    settle();
    // This is the count kept in the program's own project object, not the line in the window. Dan
    // has an account, so he counts at once: four and one make five.
    EXPECT_EQ(hostProject(projectP)->qcxProjectMembersCount(), 5);
}

// A list the service fails to give is said, not shown as a project without members.
TEST_F(ProjectMembersWindow, AListTheServiceFailsToGiveIsSaid)
{
    const std::string path = "/v1/projects/members";
    // Set before the window exists, because the list is asked for as the window opens. The helper
    // open is not used here, as it waits for rows that never come.
    ASSERT_EQ(service->post("/_test/fault", json{{"path", path}, {"status", 500}}.dump()).first, 200);
    AlertAnswer ok;
    window = std::make_unique<ProjectMemberProperties>();
    ASSERT_TRUE(hostProject(projectP));
    window->setProject(hostProject(projectP));
    window->show();
    // Waiting for the indicator as well shows that it does not keep running after the failure.
    ASSERT_TRUE(RunEventsUntil([&] { return ok.messages.size() == 1 && !loading(); }, kWaitMs));
    settle();
    // Taken away before the test ends: this is the path of the member list, which the other tests
    // read as soon as they open the window.
    ASSERT_EQ(service->post("/_test/fault", json{{"path", path}}.dump()).first, 200);
    EXPECT_EQ(ok.messages[0], Localized("projectloadmemberfail")) << "the fault struck";
}

} // namespace
