/*
 * Tests the SQL format options window against a recording editor and the real user defaults. Save
 * checks the fields, stores numbers and keeps the window open; Format checks them too, hands the
 * shown values to the editor and closes; Default and Cancel store nothing. A refused value brings
 * up a modal alert and selects the field at fault. The window deletes itself after closing, so it
 * is held in a QPointer and events are processed before checking that it has gone.
 */
#include "ui/dialogs/SQLFormatOption.h"

#include "app/ApplicationFolders.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class RecordingEditor : public SQLFormatEditor
{
public:
    // Keeps each option map, so a test can check both that a format happened and what it was
    // given.
    void performBeautifySQLWithOption(const QVariantMap &options) override { formats << options; }
    QList<QVariantMap> formats;
};

class SQLFormatOptionTest : public ::testing::Test
{
protected:
    // An invalid QVariant clears the stored options, so no test sees what another one saved.
    void SetUp() override { SetUserDefaultValue("SQLFormatOption", QVariant()); }
    // Does nothing if the window has already freed itself, as the QPointer is then null. It runs
    // before the fixture's members are destroyed, so the editor outlives the window.
    void TearDown() override { delete window.data(); }

    SQLFormatOption *open()
    {
        // Only the latest window is tracked. A test that opens a second one must let the first go
        // beforehand, or TearDown will not delete it.
        window = new SQLFormatOption(&editor);
        window->show();
        return window;
    }
    // Answers the informative text of the alert that the next call puts up, closing it.
    static void closeNextAlert(QString *shown)
    {
        // Must be queued before the call that raises the alert, since that call blocks until the
        // box is closed. If no alert comes up, the string is left as it was.
        QTimer::singleShot(0, [shown] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                *shown = box->informativeText();
                box->close();
            }
        });
    }
    static QVariantMap stored() { return GetUserDefaultValue(0, "SQLFormatOption").toMap(); }
    // Replaces a field's text the way the user does: select all, type.
    static void type(QLineEdit *field, const char *text)
    {
        // Key events pass through the field's validator, if it has one, which setText does not
        // consult.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromUtf8(text));
    }
    void click(const QString &title)
    {
        for (QPushButton *button : window->findChildren<QPushButton *>())
            if (button->text() == title) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << title.toStdString();
    }

    RecordingEditor editor;
    QPointer<SQLFormatOption> window;
};

TEST_F(SQLFormatOptionTest, NumberTextsHoldDigitsOnly)
{
    // Empty text counts as valid and leading zeros are fine. A sign, a blank, a letter and the
    // non-ASCII character in the last row are all refused.
    const std::pair<const char *, bool> cases[] = {{"", true},         {"4", true},   {"0030", true},
                                                   {"4a", false},      {"-1", false}, {" 4", false},
                                                   {"\xd9\xa4", false}};
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(SQLFormatOption::isValidNumberText(QString::fromUtf8(text)), valid) << text;
}

TEST_F(SQLFormatOptionTest, OpensWithTheDefaultsAndDefaultRestoresThemWithoutStoring)
{
    SQLFormatOption *options = open();
    EXPECT_TRUE(options->useTabCharacterChkBox->isChecked());
    EXPECT_TRUE(options->upperCaseKeywordsChkBox->isChecked());
    EXPECT_EQ(options->tabSizeTextField->text(), "4");
    EXPECT_EQ(options->shortBraceLengthTextField->text(), "30");

    options->useTabCharacterChkBox->setChecked(false);
    options->tabSizeTextField->setText("8");
    options->defaultBtn();
    EXPECT_TRUE(options->useTabCharacterChkBox->isChecked());
    EXPECT_EQ(options->tabSizeTextField->text(), "4");
    // SetUp cleared the value, so finding it still invalid shows that Default changed the fields
    // only.
    EXPECT_FALSE(GetUserDefaultValue(0, "SQLFormatOption").isValid());
}

TEST_F(SQLFormatOptionTest, SaveStoresNumbersAndCancelFormatsNothing)
{
    SQLFormatOption *options = open();
    options->upperCaseKeywordsChkBox->setChecked(false);
    options->tabSizeTextField->setText("");
    options->shortBraceLengthTextField->setText("12");
    options->saveBtn();
    // Save stores numbers, and an empty field becomes 0. That is why the reopened window shows "0"
    // rather than an empty field.
    const QVariantMap expected{
        {"UseTabCharacter", true}, {"UpperCaseKeywords", false}, {"TabSize", 0}, {"ShortBraceLength", 12}};
    EXPECT_EQ(stored(), expected);
    EXPECT_TRUE(window) << "Save keeps the window open";
    options->cancelBtn();
    // Lets the cancelled window go before open() replaces the pointer to it.
    QApplication::processEvents();
    EXPECT_EQ(stored(), expected);
    EXPECT_TRUE(editor.formats.isEmpty());

    // The next window shows what was saved.
    SQLFormatOption *reopened = open();
    EXPECT_FALSE(reopened->upperCaseKeywordsChkBox->isChecked());
    EXPECT_EQ(reopened->tabSizeTextField->text(), "0");
    EXPECT_EQ(reopened->shortBraceLengthTextField->text(), "12");
}

TEST_F(SQLFormatOptionTest, FormatHandsTheShownOptionsToTheEditorAndCloses)
{
    SQLFormatOption *options = open();
    options->useTabCharacterChkBox->setChecked(false);
    options->tabSizeTextField->setText("2");
    options->formatBtn();
    ASSERT_EQ(editor.formats.size(), 1);
    // Unlike Save, Format passes the number fields on as the text shown, so "2" and "30" are
    // strings here.
    const QVariantMap expected{{"UseTabCharacter", false},
                               {"UpperCaseKeywords", true},
                               {"TabSize", "2"},
                               {"ShortBraceLength", "30"}};
    EXPECT_EQ(editor.formats.front(), expected);
    QApplication::processEvents();
    EXPECT_FALSE(window) << "the window frees itself";
}

TEST_F(SQLFormatOptionTest, ABadNumberKeepsTheWindowOpenAndFormatsNothing)
{
    struct Case
    {
        const char *tabSize;
        const char *braceLength;
        // In the first row both fields are bad, but only the tab size is reported. In the second
        // the tab size passes, so the check goes on to the brace length.
        bool tabSizeSelected;
    } cases[] = {{"4a", "x", true}, {"4", "3 0", false}};
    for (const Case &c : cases) {
        SQLFormatOption *options = open();
        options->tabSizeTextField->setText(c.tabSize);
        options->shortBraceLengthTextField->setText(c.braceLength);
        QString shown;
        closeNextAlert(&shown);
        options->formatBtn();
        EXPECT_EQ(shown, Localized("inputnotnumerical"));
        ASSERT_TRUE(window);
        EXPECT_TRUE(options->isVisible());
        // The selected text equals the whole text only in the field that was reported.
        QLineEdit *bad = c.tabSizeSelected ? options->tabSizeTextField : options->shortBraceLengthTextField;
        EXPECT_EQ(bad->selectedText(), bad->text()) << "only the first bad field is reported";
        EXPECT_TRUE(editor.formats.isEmpty());

        // Save refuses the same texts; a later close by its box formats nothing.
        closeNextAlert(&shown);
        options->saveBtn();
        EXPECT_FALSE(GetUserDefaultValue(0, "SQLFormatOption").isValid());
        options->close();
        // The window must be gone before the next case opens its own.
        QApplication::processEvents();
        EXPECT_FALSE(window);
        EXPECT_TRUE(editor.formats.isEmpty());
    }
}

TEST_F(SQLFormatOptionTest, ANumberOutOfRangeIsRefusedAtTheFieldAndNothingIsStored)
{
    struct Case
    {
        const char *tabSize;
        const char *braceLength;
        const char *refusal; // empty: accepted
        bool tabSizeSelected;
    } cases[] = {
        {"99999999999", "30", "inputmustbetween0and99", true},
        {"100", "30", "inputmustbetween0and99", true},
        {"4", "1000", "inputmustbetween0and999", false},
        {"4", "123456789012345678901234567890", "inputmustbetween0and999", false},
        {"99", "999", "", false},
    };
    for (const Case &c : cases) {
        // Each case starts with nothing stored, so an invalid value after Save can only mean that
        // it was refused.
        SetUserDefaultValue("SQLFormatOption", QVariant());
        SQLFormatOption *options = open();
        type(options->tabSizeTextField, c.tabSize);
        type(options->shortBraceLengthTextField, c.braceLength);
        // Confirms that the field took every typed character, so a refusal comes from the check on
        // Save and not from a field that cut the text short.
        ASSERT_EQ(options->tabSizeTextField->text(), c.tabSize);
        QString shown;
        closeNextAlert(&shown);
        click("Save");
        if (!*c.refusal) {
            EXPECT_TRUE(shown.isEmpty()) << c.tabSize;
            EXPECT_EQ(stored().value("TabSize"), QVariant(99));
            EXPECT_EQ(stored().value("ShortBraceLength"), QVariant(999));
            delete window.data();
            continue;
        }
        EXPECT_EQ(shown, Localized(c.refusal)) << c.tabSize << " " << c.braceLength;
        EXPECT_FALSE(GetUserDefaultValue(0, "SQLFormatOption").isValid()) << c.tabSize;
        QLineEdit *bad = c.tabSizeSelected ? options->tabSizeTextField : options->shortBraceLengthTextField;
        EXPECT_EQ(bad->selectedText(), bad->text()) << c.tabSize;

        // Format should give the same message as Save, so the old text is cleared or it could pass
        // for the new one.
        shown.clear();
        closeNextAlert(&shown);
        click("Format");
        QApplication::processEvents();
        EXPECT_EQ(shown, Localized(c.refusal)) << c.tabSize;
        ASSERT_TRUE(window) << "the window stays with the typed values";
        EXPECT_EQ(options->tabSizeTextField->text(), c.tabSize);
        EXPECT_TRUE(editor.formats.isEmpty()) << c.tabSize;
        // Deleting the window nulls the QPointer, so TearDown has nothing left to delete after the
        // last case.
        delete window.data();
    }
}

TEST_F(SQLFormatOptionTest, AStoredNumberOutOfRangeReadsBackAsTheDefault)
{
    SetUserDefaultValue(
        "SQLFormatOption",
        QVariantMap{{"UseTabCharacter", false}, {"TabSize", 2000000000}, {"ShortBraceLength", -5}});
    SQLFormatOption *options = open();
    EXPECT_FALSE(options->useTabCharacterChkBox->isChecked());
    EXPECT_EQ(options->tabSizeTextField->text(), "4");
    EXPECT_EQ(options->shortBraceLengthTextField->text(), "30");
    // A missing or empty value reads as 0, a number or digit text in range reads as itself, and
    // anything too large reads as the default 4. The last value is 2 to the power 40, whose low 32
    // bits are zero, so cutting it to an int would give 0 instead of 4.
    const std::pair<QVariant, int> reads[] = {
        {QVariant(), 0},        {QString(), 0},      {7, 7},
        {QString("12"), 12},    {QString("100"), 4}, {QString("99999999999999999999"), 4},
        {qlonglong(1) << 40, 4}};
    for (const auto &[value, expected] : reads)
        EXPECT_EQ(SQLFormatOption::numberOption({{"TabSize", value}}, "TabSize"), expected)
            << value.toString().toStdString();
}

} // namespace
