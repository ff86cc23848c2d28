/*
 * Checks a one-line field whose value may hold line breaks that it shows as five blanks each. The
 * displayed text alone cannot tell a break from five real blanks, so an edit is mapped back by
 * comparing the old value, its displayed text and the new text. The static functions are checked
 * first, then typing, the popup editor and pasting, which must all keep value() and text() in
 * step.
 */
#include "ui/controls/bottombar/KRVExtendableTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(KRVExtendableTextField, ShowsBreaksAsFiveBlanks)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\nb", "a     b"},
        {"a\r\nb", "a          b"},
        {"\n\n", "          "},
    };
    // Each break character is replaced by itself, so "\r\n" becomes ten blanks and not five.
    for (const auto &[value, shown] : cases)
        EXPECT_EQ(KRVExtendableTextField::displayText(value), QString(shown)) << value;
}

TEST(KRVExtendableTextField, EditsOnScreenMapBackOntoTheValue)
{
    struct Case
    {
        const char *value;
        const char *after;
        const char *edited;
    } cases[] = {
        // Five real blanks stay blanks; breaks stay breaks.
        {"a     b", "a     bc", "a     bc"},
        {"a\nb", "a     bc", "a\nbc"},
        {"a\nb", "xa     b", "xa\nb"},
        {"a\nb", "a     ", "a\n"},
        // Deleting one blank of a break leaves the other four as blanks.
        {"a\nb", "a    b", "a    b"},
        // Typing inside a break's blanks splits it into blanks.
        {"a\nb", "a  x   b", "a  x   b"},
        {"a\nb", "ab", "ab"},
        // A typed or pasted break is a break.
        {"ab", "a\nb", "a\nb"},
        {"", "x", "x"},
        {"x\ny", "", ""},
    };
    for (const Case &c : cases) {
        const QString value = QString::fromLatin1(c.value);
        // Only the changed part is taken from the new text. For "a\nb", shown as "a     b", adding
        // c at the end leaves the break untouched and gives "a\nbc".
        EXPECT_EQ(
            KRVExtendableTextField::editedValue(value, KRVExtendableTextField::displayText(value), c.after),
            QString(c.edited))
            << c.value << " -> " << c.after;
    }
}

TEST(KRVExtendableTextField, TypingKeepsTheValuesBreaksAndBlanks)
{
    KRVExtendableTextField field;
    field.setValue("select *\nfrom     dual");
    EXPECT_EQ(field.text(), "select *     from     dual");
    field.setFocus();
    field.end(false);
    QTest::keyClicks(&field, " x");
    EXPECT_EQ(field.value(), "select *\nfrom     dual x");
    // Position 8 is right after "select *", where the break's five blanks begin. Deleting one
    // turns the break into four real blanks, while the five blanks before "dual" stay.
    field.setCursorPosition(8);
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(field.value(), "select *    from     dual x");
}

TEST(KRVExtendableTextField, EditorShowsBreaksAndItsEditsReachTheValue)
{
    QWidget window;
    auto *field = new KRVExtendableTextField(&window);
    auto *trigger = new QPushButton("...", &window);
    field->setGeometry(10, 250, 200, 24);
    // Ties the button to the field: a click opens the editor, and disabling the field disables the
    // button too.
    field->setPopupTrigger(trigger);
    field->setValue("line one\nline two");
    window.resize(400, 300);
    window.show();

    trigger->click();
    QPlainTextEdit *editor = field->extendedTextView();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), "line one\nline two");
    // The edit reaches the field at once; the popup need not be closed first.
    editor->appendPlainText("line three");
    EXPECT_EQ(field->value(), "line one\nline two\nline three");
    EXPECT_EQ(field->text(), "line one     line two     line three");
    // The popup takes its width from the field. Its height of 200 is a value of its own that
    // happens to equal the field's width here.
    EXPECT_EQ(editor->window()->width(), field->width());
    EXPECT_EQ(editor->window()->height(), 200);

    field->setEnabled(false);
    EXPECT_FALSE(trigger->isEnabled());
}

TEST(KRVExtendableTextField, FiveRealBlanksStayBlanksInTheEditor)
{
    QWidget window;
    auto *field = new KRVExtendableTextField(&window);
    window.show();
    // These blanks look just like a break in text(), so the editor has to be filled from value().
    field->setValue("CHAR(5)     padded");
    field->popupExtendedTextView();
    ASSERT_NE(field->extendedTextView(), nullptr);
    EXPECT_EQ(field->extendedTextView()->toPlainText(), "CHAR(5)     padded");
    EXPECT_EQ(field->value(), "CHAR(5)     padded");
}

TEST(KRVExtendableTextField, APastedBreakIsKeptAsABreak)
{
    KRVExtendableTextField field;
    field.setValue("ab");
    // The paste goes between a and b, so the value becomes a, x, break, y, b. The system
    // clipboard's former text is replaced.
    field.setCursorPosition(1);
    QApplication::clipboard()->setText("x\ny");
    field.paste();
    EXPECT_EQ(field.value(), "ax\nyb");
    EXPECT_EQ(field.text(), "ax     yb");
}

} // namespace
