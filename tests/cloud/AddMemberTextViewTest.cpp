// The address field of the members window driven by keys: the hint while empty, the floating list
// of known account IDs for the part after the last separator, accepting, moving within it and the
// keys and caret moves that hide it.

#include "cloud/AddMemberTextView.h"
#include "cloud/QCXActivityItem.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "ui/controls/KRVViews.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// The field as the members window holds it: a change of text that does not follow a deletion asks
// for the list.
class AddressField : public ::testing::Test
{
public:
    void SetUp() override
    {
        field.resize(400, 80);
        // The signal can also fire when only formatting changes, so the text is compared first.
        // lastSeen is stored before the branch: a signal raised from inside complete() with the
        // same text returns at once instead of asking again.
        QObject::connect(&field, &QTextEdit::textChanged, &field, [this] {
            if (field.toPlainText() == lastSeen)
                return;
            lastSeen = field.toPlainText();
            // The flag is used up by the change it marks, so one deletion holds back one request
            // and the next insertion asks again.
            if (field.isBackSpace())
                field.setIsBackSpace(false);
            else
                field.complete();
        });
        field.show();
    }
    // Replacing the text puts the caret at the start and fires textChanged there, before the caret
    // reaches its place. The request made at that moment offers nothing, so tests go on with a
    // real key, Escape or complete(). A negative caret means the end of the text.
    void Type(const QString &text, int caret = -1)
    {
        field.setPlainText(text);
        QTextCursor cursor = field.textCursor();
        cursor.setPosition(caret < 0 ? int(text.size()) : caret);
        field.setTextCursor(cursor);
    }
    void Key(int key) { QTest::keyClick(&field, Qt::Key(key)); }
    bool Shown() const { return field.autocompletePanel()->isVisible(); }
    // The label holds rich text, so the result includes bold tags and escaped characters. A row
    // without a cell widget or text label gives an empty string.
    QString RowText(int row) const
    {
        // The row's text beside its avatar (an image view is a label too).
        QWidget *view = field.autocompleteTableView()->cellWidget(row, 0);
        for (QLabel *label : view ? view->findChildren<QLabel *>() : QList<QLabel *>())
            if (!qobject_cast<KRVImageView *>(label))
                return label->text();
        return QString();
    }

    AddMemberTextView field;
    QString lastSeen;
};

// The part is trimmed and compared by case, and matches keep the order of the known list. After
// the semicolon only "bo" remains and finds bob; "An" finds Anne but not anna. An empty part, as
// after "anna,", finds nothing rather than everything.
TEST(AddressMatching, PartAfterTheLastSeparatorDecides)
{
    const QStringList known{"anna@example.com", "Anne@example.com", "bob@example.com", "anna.b@example.com"};
    struct Case
    {
        const char *text;
        QStringList found;
    } cases[] = {
        {"first, an", {"anna@example.com", "anna.b@example.com"}},
        {"An", {"Anne@example.com"}},
        {"an, bo", {"bob@example.com"}},
        {"x; \t bo\t", {"bob@example.com"}},
        {"bob@example.com\nann", {"anna@example.com", "anna.b@example.com"}},
        {"anna,", {}},
        {"", {}},
        {"zed", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AddMemberTextView::completionsForPartialWordRange(c.text, known), c.found) << c.text;
    // Unlike the matching, the bold length ignores case: "AN" covers two letters of anna. It is 0
    // when the word is no prefix of the ID.
    EXPECT_EQ(AddMemberTextView::boldPrefixLength("anna@example.com", "AN"), 2);
    EXPECT_EQ(AddMemberTextView::boldPrefixLength("bob@example.com", "an"), 0);
}

TEST(AddressAvatars, SavedPathElseTheDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString path = dir.filePath("anna.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    // The standard defaults outlive this test while the picture is deleted with dir, so the value
    // has to be removed at the end.
    UserDefaults::standard().setValue(
        "autoCompleteAvatarLocalPaths",
        QVariantMap{{"anna@example.com", path}, {"gone@example.com", dir.filePath("x.png")}});
    EXPECT_EQ(imageForCompletion("anna@example.com").pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(imageForCompletion("gone@example.com"), QCXActivityItem::defaultAvatar()) << "no such file";
    EXPECT_EQ(imageForCompletion("bob@example.com"), QCXActivityItem::defaultAvatar()) << "no path";
    UserDefaults::standard().removeValue("autoCompleteAvatarLocalPaths");
}

TEST_F(AddressField, EmptyFieldShowsTheHintAndEscapeOffersNothing)
{
    EXPECT_EQ(field.placeholderText(), Localized("enterkorvaneid"));
    EXPECT_NE(field.placeholderText(), "enterkorvaneid") << "the key has a text";
    const QImage withHint = field.grab().toImage();
    field.setPlaceholderText(QString());
    EXPECT_NE(field.grab().toImage(), withHint) << "the hint is drawn";
    field.setAutoCompleteList({"anna@example.com"});
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(field.toPlainText(), "");
}

TEST_F(AddressField, OffersCaseSensitiveMatchesWithTheWordBold)
{
    field.setAutoCompleteList({"anna", "Anne", "bob"});
    // The "n" comes as a key press so that the change fires with the caret behind it and the list
    // opens by itself.
    Type("first, a");
    QTest::keyClicks(&field, "n");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(field.suggestions(), QStringList{"anna"});
    EXPECT_EQ(field.substring(), "an");
    EXPECT_EQ(RowText(0), "<b>an</b>na");
    EXPECT_EQ(field.autocompletePanel()->width(), AddMemberTextView::kPanelWidth);
    // With KORVANE_SCREENSHOT_DIR set, pictures of the field and its list are saved there.
    if (const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR"); !dir.isEmpty()) {
        field.grab().save(dir + "/cloud-address-field.png");
        field.autocompletePanel()->grab().save(dir + "/cloud-address-list.png");
    }
    // Markup in an account ID stays text.
    field.setAutoCompleteList({"a<i>b"});
    // The change signal came before the caret was placed, so complete() is called by hand. The two
    // typed characters are bold, and the ID's own brackets come out escaped on both sides of the
    // split.
    Type("a<", 2);
    field.complete();
    EXPECT_EQ(RowText(0), "<b>a&lt;</b>i&gt;b");
}

TEST_F(AddressField, CaretInAnEarlierWordStillMatchesTheLastPart)
{
    field.setAutoCompleteList({"anna", "bob"});
    // Position 2 is right behind "an", yet the list is made from "bo". Escape opens the list while
    // it is hidden and closes it while it is shown, hence the same key in both roles below.
    Type("an, bo", 2);
    Key(Qt::Key_Escape);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(field.suggestions(), QStringList{"bob"});
    // The caret at a word's start offers nothing.
    Key(Qt::Key_Escape);
    // The first word, comma and space fill positions 0 to 3, so 4 is just before the "b".
    Type("an, bo", 4);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Shown());
}

TEST_F(AddressField, AcceptingReplacesTheWord)
{
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Tab), int(Qt::Key_Enter)}) {
        field.setAutoCompleteList({"anna", "Anne", "bob"});
        Type("first, a");
        QTest::keyClicks(&field, "n");
        ASSERT_TRUE(Shown()) << key;
        Key(key);
        EXPECT_EQ(field.toPlainText(), "first, anna, ") << key;
        EXPECT_FALSE(Shown()) << key;
        // "first, " has 7 characters, "anna" 4 and the added separator 2, which makes 13. The
        // accepting key leaves no line break or tab behind.
        EXPECT_EQ(field.textCursor().position(), 13) << key;
    }
    // Hidden, Return is an ordinary line break.
    Type("x");
    Key(Qt::Key_Return);
    EXPECT_EQ(field.toPlainText(), "x\n");
}

TEST_F(AddressField, SevenSuggestionsScrollInFiveRows)
{
    QStringList seven;
    for (int i = 1; i <= 7; ++i)
        seven << QStringLiteral("m%1@example.com").arg(i);
    field.setAutoCompleteList(seven);
    Type("m");
    Key(Qt::Key_Escape);
    ASSERT_TRUE(Shown());
    QTableWidget *table = field.autocompleteTableView();
    EXPECT_EQ(table->rowCount(), 7);
    EXPECT_EQ(field.autocompletePanel()->height(),
              AddMemberTextView::kVisibleRows *
                  (AddMemberTextView::kRowHeight + AddMemberTextView::kRowSpacing));
    EXPECT_GT(table->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(table->currentRow(), 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(table->currentRow(), 0) << "stays at the first";
    // Eight presses from row 0 are two more than row 6 needs, so a selection that wrapped around
    // would end elsewhere. Return then takes that row, m7.
    for (int i = 0; i < 8; ++i)
        Key(Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), 6) << "stays at the last";
    EXPECT_GT(table->verticalScrollBar()->value(), 0) << "scrolled to it";
    Key(Qt::Key_Return);
    EXPECT_EQ(field.toPlainText(), "m7@example.com, ");
}

TEST_F(AddressField, CaretMovesAndKeysThatHideTheList)
{
    struct Case
    {
        const char *name;
        std::function<void(AddressField &)> act;
        bool shown;
        const char *text;
    } cases[] = {
        {"caret one left", [](AddressField &t) { t.Key(Qt::Key_Left); }, true, "first, an"},
        {"caret two left",
         [](AddressField &t) {
             // The first step is still inside the word; the second reaches position 7, where the
             // word starts, and the list closes.
             t.Key(Qt::Key_Left);
             t.Key(Qt::Key_Left);
         },
         false, "first, an"},
        {"space", [](AddressField &t) { t.Key(Qt::Key_Space); }, false, "first, an "},
        {"escape", [](AddressField &t) { t.Key(Qt::Key_Escape); }, false, "first, an"},
        {"backspace", [](AddressField &t) { t.Key(Qt::Key_Backspace); }, false, "first, a"},
        {"another letter", [](AddressField &t) { QTest::keyClicks(&t.field, "n"); }, true, "first, ann"},
    };
    for (const Case &c : cases) {
        field.setAutoCompleteList({"anna", "Anne"});
        Type("first, a");
        QTest::keyClicks(&field, "n");
        ASSERT_TRUE(Shown()) << c.name;
        c.act(*this);
        EXPECT_EQ(Shown(), c.shown) << c.name;
        EXPECT_EQ(field.toPlainText(), c.text) << c.name;
        // Some cases end with the list open; closing it makes the next case prove that its own
        // typing opened it.
        field.dismissAutoCompletePanel();
    }
    // A deletion is flagged, and the window's next change does not ask for the list.
    Type("first, ann");
    Key(Qt::Key_Backspace);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(field.isBackSpace()) << "the window read and cleared it";
    EXPECT_EQ(field.toPlainText(), "first, an");
}

} // namespace

// Typing that the list follows is one undo step; other typing is undone a character at a time.
TEST_F(AddressField, UndoTakesBackTheFollowedRunWholeAndOtherTypingByTheCharacter)
{
    field.setAutoCompleteList({"anna", "bob"});
    const struct
    {
        const char *typed, *afterOneUndo;
    } rows[] = {
        {"xy", "first, x"},       // nothing offered: each character its own step
        {"ann", "first, "},       // the list followed every letter
        {"annxy", "first, annx"}, // past the first letter the list no longer follows, steps by the character
    };
    for (const auto &r : rows) {
        // Setting the whole text clears the undo history, so the one undo below can only take back
        // what this row typed.
        Type("first, ");
        QTest::keyClicks(&field, r.typed);
        ASSERT_EQ(field.toPlainText(), QString("first, ") + r.typed);
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field.toPlainText(), r.afterOneUndo) << r.typed;
    }
}
