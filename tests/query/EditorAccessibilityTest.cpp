// The editor's accessible: plain while no screen reader listens (the text one costs every caret move a
// count of the characters before it), the text one as soon as a reader starts listening, for an editor
// already open and for one opened after.

#include "query/editor/KRVQueryEditor.h"

#include "Common/ServerType.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What a reader is given for the editor's text view: the text it reads, or null without a text interface.
std::unique_ptr<QString> textReadFrom(KRVQueryEditor &editor)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(editor.scintillaView());
    if (!iface || !iface->textInterface())
        return nullptr;
    QAccessibleTextInterface *text = iface->textInterface();
    return std::make_unique<QString>(text->text(0, text->characterCount()));
}

struct ReaderListening
{
    ReaderListening() { QAccessible::setActive(true); }
    ~ReaderListening() { QAccessible::setActive(false); }
};

TEST(EditorAccessibility, AReaderThatStartsListeningReadsTheTextOfEveryEditor)
{
    const QString text = "select 1 from dual;\nselect 2 from dual;";
    KRVQueryEditor open;
    open.setSQLLanguage(kServerTypeOracle, 0);
    open.setString(text);
    open.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&open));
    open.scintillaView()->setFocus();
    QTest::keyClick(open.scintillaView(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(textReadFrom(open), nullptr) << "no reader: the plain accessible";

    // The platform tells the program a reader connected.
    ReaderListening reader;
    const std::unique_ptr<QString> read = textReadFrom(open);
    ASSERT_NE(read, nullptr) << "the editor open before the reader";
    EXPECT_EQ(*read, text);

    KRVQueryEditor opened;
    opened.setString("select 3 from dual;");
    opened.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
    opened.scintillaView()->setFocus();
    const std::unique_ptr<QString> readAfter = textReadFrom(opened);
    ASSERT_NE(readAfter, nullptr) << "an editor opened while the reader listens";
    EXPECT_EQ(*readAfter, "select 3 from dual;");
}

} // namespace
