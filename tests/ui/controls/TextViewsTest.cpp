/*
 * Drives text views, pop-up windows, a menu and image views with real or hand-made events and
 * checks what they report back. The helpers at the top stand in for the other side: OpenedUrls
 * takes the place of the desktop, PopUpAnswers decides whether a window may close, and Rows
 * supplies menu entries. Where an effect comes later, by a deferred deletion or a delayed
 * callback, the tests run the event queue themselves before they look. Delegates and data sources
 * are declared ahead of the objects that use them, so that they outlive them.
 */
#include "ui/controls/TextViews.h"
#include "platform/Localized.h"
#include "ui/controls/ImageViewWithLink.h"
#include "ui/controls/LoadListMenuItem.h"
#include "ui/controls/PopUpWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// Records the addresses the desktop was asked to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    // The handlers hold for the whole process. "file" and "ftp" are taken over as well, so that a
    // link which should stay closed is recorded if it does open, and no real program starts. The
    // slot is found by its name, "open", so renaming it breaks the recording without a compile
    // error.
    OpenedUrls()
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Gives the schemes back to the desktop for the tests that run later in the same process.
    ~OpenedUrls() override
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList urls;

public slots:
    void open(const QUrl &url) { urls << url.toString(); }
};

namespace {

// Gives a viewport point for a click on the character that follows the position. The cursor's
// rectangle sits at the left edge of that character, and 3 points to the right is inside it. The
// view must have been laid out first.
QPoint CenterOfCharacter(QTextEdit &view, int position)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(position);
    const QRect before = view.cursorRect(cursor);
    return QPoint(before.x() + 3, before.center().y());
}

// By default Return leaves the window open and losing the keyboard closes it.
struct PopUpAnswers : PopUpWindowDelegate
{
    bool closeOnReturn = false;
    bool closeOnResign = true;
    bool windowShouldCloseOnReturnKey(PopUpWindow *) override { return closeOnReturn; }
    bool windowShouldCloseOnResignKey(PopUpWindow *) override { return closeOnResign; }
};

struct Rows : LoadListMenuItemDataSource
{
    // Signed on purpose: the test also hands out -1.
    qint64 count = 0;
    qint64 numberOfSubmenuItemsInMenuItem(LoadListMenuItem *) override { return count; }
    QString menuTitleForRow(LoadListMenuItem *, qint64 row) override
    {
        return QStringLiteral("Row %1").arg(row);
    }
};

} // namespace

TEST(CustomTextView, TheWordWrapEntrySwitchesWrappingAndTheHorizontalScroller)
{
    CustomTextView view;
    EXPECT_TRUE(view.wordWrap());
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The menu belongs to whoever asks for it, so it must be deleted here.
    std::unique_ptr<QMenu> menu(view.menu());
    QAction *wrap = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == Localized(QStringLiteral("wordwrap")))
            wrap = action;
    ASSERT_NE(wrap, nullptr);
    EXPECT_TRUE(wrap->isChecked());
    wrap->trigger();
    EXPECT_FALSE(view.wordWrap());
    EXPECT_EQ(view.lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // A second menu is built before the first is deleted. The entry found above dies with the
    // first menu and must not be used after this line.
    menu.reset(view.menu());
    int wrapEntries = 0;
    // Adds 1 for an unchecked entry with this title. A total of 1 shows both that the new menu
    // knows the changed state and that the entry is not there twice.
    for (QAction *action : menu->actions())
        wrapEntries += action->text() == Localized(QStringLiteral("wordwrap")) && !action->isChecked();
    EXPECT_EQ(wrapEntries, 1);
}

TEST(TextViewWithLink, OpensWebAndMailLinksOnlyAndIgnoresClicksBelowTheText)
{
    OpenedUrls opened;
    TextViewWithLink view;
    view.resize(400, 300);
    view.setHtml(
        QStringLiteral("<a href=\"https://example.org/a\">web</a> <a href=\"file:///etc/passwd\">disk</a> "
                       "<a href=\"mailto:dba@example.org\">mail</a> plain"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicks(&view, &TextViewWithClick::clickOnControl);
    // Positions are looked up in the plain text, since the cursor counts characters and knows
    // nothing of the tags.
    const QString text = view.toPlainText();
    struct Case
    {
        const char *word;
        QStringList opened;
    } cases[] = {
        {"web", {"https://example.org/a"}},
        {"disk", {}},
        {"mail", {"mailto:dba@example.org"}},
        {"plain", {}},
    };
    for (const Case &c : cases) {
        opened.urls.clear();
        // One character into the word, so the click lands within the link and not on its border.
        const int at = int(text.indexOf(QLatin1String(c.word))) + 1;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CenterOfCharacter(view, at));
        EXPECT_EQ(opened.urls, c.opened) << c.word;
    }
    // A click on a character is reported whether or not it opened something, so all four words
    // count.
    EXPECT_EQ(clicks.count(), 4);
    // Below the text: no glyph, so no click report either.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(200, 250));
    EXPECT_EQ(clicks.count(), 4);
    // The list was last cleared for "plain", so this covers that click and the one below the text.
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST(LinkedTextView, ScrollingOutsideATableCellScrollsNothing)
{
    struct Delegate : LinkedTextViewDelegate
    {
        int scrolls = 0;
        // Counts the call and answers true; the comma operator drops the count.
        bool didMouseScrolledOnTextView() override { return ++scrolls, true; }
    } delegate;
    LinkedTextView view;
    view.setCustomDelegate(&delegate);
    view.resize(200, 60);
    // 50 lines in a height of 60 give the view plenty to scroll, so a value of 0 means that the
    // wheel was ignored.
    view.setPlainText(QString(QStringLiteral("line\n")).repeated(50));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // An angle of -120 is one notch of an ordinary wheel, turned down.
    QWheelEvent wheel(QPointF(10, 10), view.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(delegate.scrolls, 0);

    // In a table's cell the delegate is told and the table scrolls instead.
    QTableWidget table(40, 1);
    table.resize(200, 150);
    // setCellWidget hands the view to the table, which deletes it.
    auto *cell = new LinkedTextView;
    cell->setCustomDelegate(&delegate);
    table.setCellWidget(0, 0, cell);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QWheelEvent inCell(QPointF(5, 5), cell->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cell->viewport(), &inCell);
    EXPECT_EQ(delegate.scrolls, 1);
    // How far one notch goes depends on the style and the system settings, so the exact value is
    // not checked.
    EXPECT_GT(table.verticalScrollBar()->value(), 0);
}

TEST(PopUpWindow, ClosesOnEscapeOnReturnWhenAllowedAndOnLosingTheKeyboard)
{
    struct Case
    {
        const char *name;
        Qt::Key key;
        // QEvent::None means that the key is pressed; otherwise this event is sent and the key is
        // not used.
        QEvent::Type event;
        bool closeOnReturn, closeOnResign;
        bool closes;
    } cases[] = {
        {"escape", Qt::Key_Escape, QEvent::None, false, true, true},
        {"return, delegate silent", Qt::Key_Return, QEvent::None, false, true, false},
        {"return, delegate agrees", Qt::Key_Return, QEvent::None, true, true, true},
        {"resign, delegate silent", Qt::Key_unknown, QEvent::WindowDeactivate, false, true, true},
        {"resign, delegate objects", Qt::Key_unknown, QEvent::WindowDeactivate, false, false, false},
    };
    for (const Case &c : cases) {
        PopUpAnswers answers;
        answers.closeOnReturn = c.closeOnReturn;
        answers.closeOnResign = c.closeOnResign;
        // Closing may delete the window or just hide it. The pointer turns null in the first case,
        // the check below accepts both, and deleting null at the end does nothing.
        QPointer<PopUpWindow> window = new PopUpWindow;
        window->setDelegate(&answers);
        window->show();
        if (c.event != QEvent::None) {
            QEvent deactivate(c.event);
            QApplication::sendEvent(window, &deactivate);
        } else {
            QTest::keyClick(window, c.key);
        }
        EXPECT_EQ(!window || !window->isVisible(), c.closes) << c.name;
        delete window.data();
    }
}

// Two rounds on one field show that the first pop-up leaves nothing behind that blocks the second.
// The second editor starts with "one\ntwo", the text the first one wrote.
TEST(PopUpMultilineEditor, EditsTheFieldAndServesTheNextPopUpToo)
{
    QWidget host;
    auto *field = new QLineEdit(QStringLiteral("first"), &host);
    host.resize(300, 100);
    host.show();
    // A QLineEdit does not emit textEdited when setText changes it. One signal per round therefore
    // means that an edit in the pop-up reaches listeners as if it had been typed in the field.
    QSignalSpy edits(field, &QLineEdit::textEdited);
    for (const char *typed : {"one\ntwo", "three"}) {
        QPointer<PopUpWindow> window = PopUpMultilineEditorForTextField(field);
        auto *editor = window->findChild<QPlainTextEdit *>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->toPlainText(), field->text());
        EXPECT_EQ(window->width(), field->width());
        editor->setPlainText(QString::fromLatin1(typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(typed));
        QTest::keyClick(window, Qt::Key_Escape);
        // A deferred deletion waits for an event loop, which does not run here. Without this call
        // the window would still exist at the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window);
    }
    EXPECT_EQ(edits.count(), 2);
}

// The item asks for the count and the titles anew when its submenu is about to show. Going from 0
// to 3 to -1 entries on the same item shows that the old ones are removed. No rows give one
// disabled "empty" entry, while a negative count gives none at all.
TEST(LoadListMenuItem, RebuildsItsSubmenuOnEveryShowing)
{
    Rows rows;
    LoadListMenuItem item(QStringLiteral("Recent"));
    item.setDataSource(&rows);
    QSignalSpy chosen(&item, &LoadListMenuItem::submenuItemTriggered);
    struct Case
    {
        qint64 count;
        QStringList titles;
        bool enabled;
    } cases[] = {
        {0, {Localized(QStringLiteral("empty"))}, false},
        {3, {"Row 0", "Row 1", "Row 2"}, true},
        {-1, {}, true},
    };
    for (const Case &c : cases) {
        rows.count = c.count;
        // Emitted by hand, so the menu is filled without being opened on the screen.
        emit item.menu()->aboutToShow();
        QStringList titles;
        for (QAction *entry : item.menu()->actions()) {
            titles << entry->text();
            EXPECT_EQ(entry->isEnabled(), c.enabled) << c.count;
        }
        EXPECT_EQ(titles, c.titles) << c.count;
        // Has to happen in this round, because the next one replaces the entries. The second entry
        // is row 1, the number that the signal carries.
        if (c.count == 3)
            item.menu()->actions()[1]->trigger();
    }
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toLongLong(), 1);
}

TEST(RoundedImageViewWithLink, ShowsItsImageAsACircleOfItsSize)
{
    RoundedImageViewWithLink view;
    view.resize(40, 40);
    QImage red(100, 100, QImage::Format_ARGB32);
    red.fill(Qt::red);
    view.setImage(red);
    const QImage shown = view.pixmap().toImage();
    // The pixmap is in device pixels: at a ratio of 2 the 100 x 100 image becomes 80 x 80.
    EXPECT_EQ(shown.size(), QSize(40, 40) * view.devicePixelRatioF());
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    // Inside the circle at higher ratios too: in 80 x 80 the point is about 28 from the centre,
    // and the radius is 40.
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::red));
    view.setDataObject({{QStringLiteral("user"), QStringLiteral("dba")}});
    EXPECT_EQ(view.dataObject().value(QStringLiteral("user")).toString(), QStringLiteral("dba"));
}

// The same gestures are made twice, first while the window is not active and the delegate must
// hear nothing. Points arrive in the window's coordinates: the view sits at (10, 20), so (6, 7) in
// the view is reported as 16,27.
TEST(ImageViewWithLink, TellsItsDelegateOfTheMouseOnlyInTheActiveWindow)
{
    struct Recorder : ImageViewWithLinkDelegate
    {
        void didMouseDownOnImageView(ImageViewWithLink *) override { calls << "down"; }
        void didMouseExitedOnImageView(ImageViewWithLink *) override { calls << "exit"; }
        void didMouseMovedOnImageView(ImageViewWithLink *, const QPoint &at) override
        {
            calls << QString("move %1,%2").arg(at.x()).arg(at.y());
        }
        QStringList calls;
    } recorder;
    QWidget window;
    window.resize(100, 100);
    auto *view = new ImageViewWithLink(&window);
    view->setGeometry(10, 20, 40, 40);
    view->setCustomDelegate(&recorder);
    const auto gestures = [&] {
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(5, 5));
        // Sent without a button held, so it is a plain hover and not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(6, 7), view->mapToGlobal(QPointF(6, 7)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(view, &leave);
    };
    gestures();
    EXPECT_EQ(recorder.calls, QStringList()) << "the window is not the key window";
    window.show();
    window.activateWindow();
    // Activation is up to the window system and takes time. Going on without it would repeat the
    // silent case.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    gestures();
    EXPECT_EQ(recorder.calls, QStringList({"down", "move 16,27", "exit"})) << "points in the window";
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor) << "left: the arrow again";
}

// The callback is tied to the target: it runs once in a later turn of the event loop, and it is
// dropped if the target is deleted before that.
TEST(ImageViewWithLink, ADelayedCallbackRunsAfterTheCurrentEventNotAtTheCall)
{
    QObject target;
    int runs = 0;
    PrepareDelayedCallback(&target, [&] { ++runs; });
    // Still 0, because no events have been processed since the call.
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 5000));
    // A target gone before its turn runs nothing.
    auto *gone = new QObject;
    PrepareDelayedCallback(gone, [&] { ++runs; });
    delete gone;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Still 1 after two rounds of events, so the second callback went away with its target.
    EXPECT_EQ(runs, 1);
}

#include "TextViewsTest.moc"
