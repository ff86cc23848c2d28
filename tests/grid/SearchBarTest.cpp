// The find and replace bar over a recording parent: what it asks of the parent while the user types,
// steps, replaces and changes options, how it shows counts, and how it shares its options.

#include "app/ApplicationFolders.h"
#include "grid/SearchBarController.h"
#include "grid/SearchProtocol.h"
#include "platform/Localized.h"
#include "support/FileInPlaceOfFolder.h"
#include "support/RunEventsUntil.h"
#include "support/WhenModal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Answers finds from a list of cell texts and records every call.
class RecordingParent : public SearchProtocol
{
public:
    // The kind decides what the parent offers: only a Grid answers match counts and replacing,
    // while finding works for each kind.
    explicit RecordingParent(ParentKind kind = ParentKind::Grid) : m_kind(kind) {}

    bool Find(const QString &text, int mode, bool matchcase) override
    {
        // An entry reads as text, mode, case flag: "Find apple 1 0" steps to the next match
        // ignoring case. Mode 0 is a fresh search.
        calls << QString("Find %1 %2 %3").arg(text).arg(mode).arg(matchcase);
        return count(text, matchcase) > 0;
    }
    bool FindColumn(const QString &text, int mode, bool matchcase) override
    {
        calls << QString("FindColumn %1 %2 %3").arg(text).arg(mode).arg(matchcase);
        // A title matches only as a whole and with its exact case, whatever the flag says: "NAME"
        // is found, "name" is not.
        return titles.contains(text);
    }
    void highlightStringInCellWithRange(int64_t, int64_t, int64_t, int) override {}
    void unhighlightStringInLastCell() override { calls << "unhighlightLast"; }
    void highlightAllMatchedCells(const QString &, bool) override { calls << "highlightAll"; }
    void highlightAllMatchedColumnCells(const QString &, bool) override { calls << "highlightAllColumns"; }
    void unhighlightAllCells() override { calls << "unhighlightAll"; }
    bool answersFindResultNumber() const override { return m_kind == ParentKind::Grid; }
    int64_t FindResultNumber(const QString &text, bool matchcase, bool) override
    {
        return count(text, matchcase);
    }
    bool answersReplace() const override { return m_kind == ParentKind::Grid; }
    // Records the new text before the old one; mode 1 replaces one match, 0 all of them. The cells
    // are left as they are, so the old text is still found afterwards and the bar can go on to a
    // next match.
    bool Replace(const QString &newValue, const QString &oldValue, int mode) override
    {
        calls << QString("Replace %1 %2 %3").arg(newValue, oldValue).arg(mode);
        return count(oldValue, false) > 0;
    }
    ParentKind searchParentKind() const override { return m_kind; }

    // Counts occurrences, not cells: "ap" gives 2 from two cells, and "an" also gives 2, both from
    // "banana".
    int64_t count(const QString &text, bool matchcase) const
    {
        int64_t n = 0;
        for (const QString &cell : cells)
            n += cell.count(text, matchcase ? Qt::CaseSensitive : Qt::CaseInsensitive);
        return n;
    }

    QStringList cells{"apple", "Apple pie", "banana"};
    QStringList titles{"ID", "NAME"};
    QStringList calls;

private:
    ParentKind m_kind;
};

// Gives each test a shown window with one searched widget in its layout. Tests make their parent
// before the bar and both as locals, so the bar is destroyed first and the window outlives them.
class SearchBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Bars save their options under this key, so it is emptied to keep one test's choices out
        // of the next.
        SetUserDefaultValue("searchbar", QVariant());
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        searched = new QWidget;
        searched->setObjectName("searched");
        // The layout makes the widget a child of the window, which then deletes it; the raw
        // pointer does not own it.
        column->addWidget(searched);
        window.resize(600, 300);
        window.show();
        // The layout is settled here, so that the heights tests read are real ones.
        QApplication::processEvents();
    }
    QWidget window;
    QWidget *searched = nullptr;
};

TEST_F(SearchBar, TypingSearchesAtEachChangeAndReturnOnTheSameTextGoesToTheNextMatch)
{
    RecordingParent parent;
    SearchBarController bar(&parent, searched);
    bar.showSearchBar(true, false);
    ASSERT_TRUE(bar.isShown());
    ASSERT_TRUE(bar.incrementalSearchFlag());
    QTest::keyClicks(bar.searchField(), "ap");
    // Each key press searches the text so far, from the start (mode 0), so typing two letters
    // leaves a find for "a" and one for "ap".
    EXPECT_TRUE(parent.calls.contains("Find a 0 0"));
    EXPECT_TRUE(parent.calls.contains("Find ap 0 0"));
    EXPECT_EQ(bar.staticResult()->text(), Localized("numofmatches").arg(2));
    parent.calls.clear();
    QTest::keyClick(bar.searchField(), Qt::Key_Return);
    EXPECT_EQ(parent.calls.value(0), "Find ap 1 0") << "the same text again steps on";
    EXPECT_TRUE(bar.navigationSegment(0)->isEnabled());

    bar.setIncrementalSearchFlag(false, false);
    parent.calls.clear();
    QTest::keyClicks(bar.searchField(), "p");
    EXPECT_TRUE(parent.calls.isEmpty()) << "without incremental search only Return searches";
    QTest::keyClick(bar.searchField(), Qt::Key_Return);
    // The text has grown from "ap" to "app" since the last search, so Return starts afresh with
    // mode 0 and does not step on.
    EXPECT_EQ(parent.calls.value(0), "Find app 0 0");
}

TEST_F(SearchBar, CountsShowTheMatchWordOrNotFoundInRed)
{
    RecordingParent parent;
    SearchBarController bar(&parent, searched);
    bar.showSearchBar(true, false);
    // The order matters: the empty text comes right after the one not found, which shows that the
    // red goes away again. A count of 1 uses the word for a single match, higher counts the plural
    // text.
    const struct
    {
        const char *text;
        QString shown;
        bool red;
    } cases[] = {
        {"banana", QString("1 %1").arg(Localized("lowercasematch")), false},
        {"an", Localized("numofmatches").arg(2), false},
        {"cherry", Localized("notFound"), true},
        {"", QString(), false},
    };
    for (const auto &c : cases) {
        bar.searchField()->setText(c.text);
        EXPECT_EQ(bar.staticResult()->text(), c.shown) << c.text;
        EXPECT_EQ(bar.searchTextIsRed(), c.red) << c.text;
    }
    bar.searchField()->setText("cherry");
    EXPECT_FALSE(bar.navigationSegment(1)->isEnabled()) << "no match: no stepping";
    EXPECT_TRUE(parent.calls.contains("unhighlightLast"));
}

TEST_F(SearchBar, ReplacingAsksTheParentOnlyForADifferentTextInData)
{
    RecordingParent parent;
    SearchBarController bar(&parent, searched);
    bar.setForReplace(true);
    bar.showSearchBar(true, false);
    EXPECT_EQ(bar.mainView()->height(), SearchBarController::kReplaceHeight);
    // With incremental search off, setting the texts makes no calls, so the record holds only what
    // the buttons cause.
    bar.setIncrementalSearchFlag(false, false);
    bar.searchField()->setText("apple");
    bar.replaceTextField()->setText("apple");
    bar.replaceButton()->click();
    EXPECT_FALSE(parent.calls.join(',').contains("Replace")) << "the same text replaces nothing";
    bar.replaceTextField()->setText("pear");
    bar.replaceButton()->click();
    ASSERT_TRUE(parent.calls.contains("Replace pear apple 1"));
    EXPECT_EQ(parent.calls.last(), "Find apple 1 0") << "a replaced match goes on to the next";
    parent.calls.clear();
    bar.replaceAllButton()->click();
    // The whole record is compared: replacing all is one call with mode 0, and no find follows it.
    EXPECT_EQ(parent.calls, QStringList{"Replace pear apple 0"});
}

TEST_F(SearchBar, ColumnModeHasNoReplacingAndShrinksTheBar)
{
    RecordingParent parent;
    SearchBarController bar(&parent, searched);
    bar.setForReplace(true);
    bar.showSearchBar(true, false);
    ASSERT_EQ(bar.mainView()->height(), SearchBarController::kReplaceHeight);
    // Taken while the bar still has its replace row, so the growth below is the height of that
    // row.
    const int searchedHeight = searched->height();
    bar.FindDataOrColumn();
    // The new heights are there only after the layout's events have been handled.
    QApplication::processEvents();
    EXPECT_FALSE(bar.FindDataFlag());
    EXPECT_FALSE(bar.forReplace());
    EXPECT_TRUE(bar.findReplacePopup()->isHidden());
    EXPECT_EQ(bar.findReplacePopup()->currentIndex(), 0);
    EXPECT_EQ(bar.mainView()->height(), SearchBarController::kFindHeight);
    EXPECT_EQ(searched->height(), searchedHeight + 22);
    EXPECT_EQ(bar.searchField()->placeholderText(), Localized("findcolumn"));
    parent.calls.clear();
    bar.searchField()->setText("NAME");
    EXPECT_EQ(parent.calls.value(0), "FindColumn NAME 0 0");
    bar.replaceTextField()->setText("X");
    // Called directly, past the hidden controls, to show that the method itself refuses in column
    // mode even with a text to replace with.
    bar.ParentReplace(1);
    EXPECT_FALSE(parent.calls.join(',').contains("Replace")) << "titles are never replaced";
}

TEST_F(SearchBar, OptionsReachEveryOtherBarButNotTheSaver)
{
    RecordingParent first, second;
    SearchBarController saver(&first, searched);
    QWidget otherView;
    // The second bar has its own parent and view and is never shown; it must still take over a
    // change saved by the first.
    SearchBarController other(&second, &otherView);
    saver.showSearchBar(true, false);
    saver.searchField()->setText("apple");
    first.calls.clear();
    saver.MatchCase();
    EXPECT_TRUE(saver.matchCaseFlag());
    EXPECT_TRUE(other.matchCaseFlag()) << "the other bar reloaded the options";
    EXPECT_EQ(first.calls.value(0), "Find apple 0 1") << "the saver searches again once with its own option";
    // The count tells one search from two: a saver that also reloaded on its own save would search
    // a second time.
    EXPECT_EQ(first.calls.filter("Find ").size(), 1) << "and does not reload its own save";
    EXPECT_EQ(GetUserDefaultValue(1, "searchbar").toMap().value("matchcase"), true);
}

TEST_F(SearchBar, DesignersAndMonitorsSearchDataOnly)
{
    const struct
    {
        SearchProtocol::ParentKind kind;
        bool savesFindData;
    } cases[] = {
        {SearchProtocol::ParentKind::TableDesign, false},
        {SearchProtocol::ParentKind::ServerMonitor, true},
    };
    for (const auto &c : cases) {
        // The case before has saved its options, and a key left from it would make the check at
        // the end of this one meaningless.
        SetUserDefaultValue("searchbar", QVariant());
        RecordingParent parent(c.kind);
        SearchBarController bar(&parent, searched);
        EXPECT_TRUE(bar.findReplacePopup()->isHidden());
        for (QAction *item : bar.searchMenu()->actions())
            EXPECT_TRUE(item->data().toInt() < 10) << "no data or column choice";
        // Switching the highlight saves the options, which is what puts the map read next in
        // place.
        bar.HighlightAllCells();
        EXPECT_EQ(GetUserDefaultValue(1, "searchbar").toMap().contains("isfinddata"), c.savesFindData);
    }
}

TEST_F(SearchBar, ShowingTwiceOnlySelectsAndEscapeGivesTheViewItsHeightBack)
{
    RecordingParent parent;
    SearchBarController bar(&parent, searched);
    const int fullHeight = searched->height();
    bar.ShowSearchBar();
    QApplication::processEvents();
    EXPECT_EQ(searched->height(), fullHeight - SearchBarController::kFindHeight);
    // Off, so that neither setting the text nor showing the bar again has a search to record.
    bar.setIncrementalSearchFlag(false, false);
    bar.searchField()->setText("apple");
    // The selection is taken away first, so the one found later must come from the second
    // ShowSearchBar().
    bar.searchField()->deselect();
    parent.calls.clear();
    bar.ShowSearchBar();
    EXPECT_TRUE(parent.calls.isEmpty());
    EXPECT_EQ(bar.searchField()->selectedText(), "apple");
    QTest::keyClick(bar.searchField(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(bar.isShown());
    EXPECT_EQ(searched->parentWidget(), &window) << "the view is back in its place";
    EXPECT_EQ(searched->height(), fullHeight);
}

} // namespace

// Options changed while the settings file cannot be written hold for the run; the first change that
// is not saved is told, the later ones are not.
TEST_F(SearchBar, OptionsTheSettingsFileCannotTakeAreToldOnceAndHold)
{
    RecordingParent parent;
    SearchBarController bar(&parent, searched);
    bar.showSearchBar(true, false);
    int told = 0;
    // Kept in a variable because it is registered twice; it counts the box and accepts it, so the
    // modal loop ends.
    const std::function<void(QWidget *)> answer = [&](QWidget *modal) {
        ++told;
        qobject_cast<QMessageBox *>(modal)->accept();
    };
    WhenModal("preferencesnotwritten", answer);
    // The obstacle stays in place until this object goes at the end of the test, so all three
    // changes meet it.
    FileInPlaceOfFolder unwritable(CompanyApplicationSupportFolder());
    ASSERT_TRUE(unwritable.ok());
    QAction *matchCase = nullptr;
    for (QAction *item : bar.searchMenu()->actions())
        if (item->text() == Localized("matchcase"))
            matchCase = item;
    // The menu item is looked up by its localized text; without this check a missing one would be
    // used as a null pointer.
    ASSERT_TRUE(matchCase);
    matchCase->trigger();
    ASSERT_TRUE(RunEventsUntil([&] { return told == 1; }, 10000)) << "the first one is told";
    EXPECT_TRUE(bar.matchCaseFlag());
    // Registered again so that an unwanted second box would be counted and closed instead of
    // blocking the test.
    WhenModal("preferencesnotwritten", answer);
    matchCase->trigger();
    // Three triggers in all switch the option on, off and on again, so it ends up set.
    matchCase->trigger();
    // A queued box would show (and be answered) within these.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1) << "the later ones are not";
    EXPECT_TRUE(bar.matchCaseFlag()) << "the options hold for the run";
}
