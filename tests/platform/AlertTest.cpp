#include "platform/Alert.h"
#include "platform/ModalSession.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What the open alert shows: the text format of every label that carries one of the given texts.
struct Shown
{
    QList<Qt::TextFormat> formats;
    QStringList labelTexts;
};

// Reads the open alert once it is up, then clicks the button with the given title.
void inspectThenClick(Shown *shown, const QString &buttonTitle)
{
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text().contains(QLatin1Char('<'))) {
                shown->formats << label->textFormat();
                shown->labelTexts << label->text();
            }
        }
        for (QAbstractButton *button : box->buttons())
            if (button->text() == buttonTitle)
                button->click();
    });
}

} // namespace

TEST(RunAlert, ServerTextIsNeverRichText)
{
    struct Case
    {
        const char *name;
        QString text;
        QString informative;
    };
    const Case cases[] = {
        {"markup in the informative text", "error", "ORA-00942: <b>table</b> or view does not exist"},
        {"markup in the main text", "<i>host key</i> changed", ""},
        {"markup in both", "<u>a</u>", "<a href=\"x\">b</a>"},
    };
    for (const Case &c : cases) {
        Shown shown;
        inspectThenClick(&shown, "no");
        const int answer = RunAlert(QMessageBox::Warning, "t", c.text, c.informative,
                                    {{"yes", QMessageBox::YesRole}, {"no", QMessageBox::NoRole}});
        EXPECT_EQ(answer, 1) << c.name;
        const int expectedLabels = (c.text.contains('<') ? 1 : 0) + (c.informative.contains('<') ? 1 : 0);
        ASSERT_EQ(shown.formats.size(), expectedLabels) << c.name;
        for (Qt::TextFormat format : shown.formats)
            EXPECT_EQ(format, Qt::PlainText) << c.name;
    }
}

TEST(RunAlert, ClosedWithoutAButtonAnswersMinusOne)
{
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->done(0);
    });
    EXPECT_EQ(RunAlert(QMessageBox::Information, "t", "text", "", {{"ok", QMessageBox::AcceptRole}}), -1);
}

// The box shows its whole title, and a long message wraps at a readable measure, not a few words wide.
TEST(RunAlert, TheBoxIsWideEnoughForItsTitleAndText)
{
    const QString sentence = "The table could not be saved because the server refused the statement. ";
    struct Case
    {
        const char *name;
        QString title;
        QString text;
        QString informative;
    };
    const Case cases[] = {
        {"a long title over a short text", "Export Connections to the Cloud Project Failed", "Done.", ""},
        {"a long informative text", "Error", "Save failed", sentence.repeated(5)},
        {"a long main text", "Error", sentence.repeated(4), ""},
    };
    for (const Case &c : cases) {
        QSize size;
        int textWidth = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            size = box->size();
            for (QLabel *label : box->findChildren<QLabel *>())
                if (label->text().startsWith(sentence.left(20)))
                    textWidth = label->width();
            if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR"))
                box->grab().save(qEnvironmentVariable("KORVANE_SCREENSHOT_DIR") + "/alert-" +
                                 QString::number(&c - cases) + ".png");
            box->done(0);
        });
        RunAlert(QMessageBox::Warning, c.title, c.text, c.informative, {{"OK", QMessageBox::AcceptRole}});
        const QFontMetrics metrics(QApplication::font());
        // The title bar's own buttons take their room beside the title.
        EXPECT_GE(size.width(), metrics.horizontalAdvance(c.title) + 100) << c.name;
        if (!c.text.startsWith("Done")) {
            EXPECT_GE(textWidth, 55 * metrics.averageCharWidth()) << c.name;
        }
        EXPECT_LT(size.width(), 90 * metrics.averageCharWidth()) << c.name;
    }
}

// A sheet is modal on its window, goes when it closes, shows server text as plain text, and is fitted
// to its texts like every alert.
TEST(NewSheet, APlainTextWindowModalBoxThatGoesWhenClosed)
{
    QWidget window;
    window.show();
    QPointer<QMessageBox> sheet =
        NewSheet(QMessageBox::Warning, "A Title Long Enough To Be Cut Off Early", "<b>ORA-00942</b>",
                 "table or view does not exist", QMessageBox::Ok, &window);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->parentWidget(), &window);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->informativeText(), "table or view does not exist");
    EXPECT_GE(sheet->sizeHint().width(),
              QFontMetrics(sheet->font()).horizontalAdvance("A Title Long Enough To Be Cut Off Early"));
    sheet->open();
    sheet->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
    const std::unique_ptr<QMessageBox> alone(
        NewSheet(QMessageBox::Information, "t", "x", "", QMessageBox::Ok, nullptr));
    EXPECT_EQ(alone->windowModality(), Qt::ApplicationModal);
}

// An alert opened without a window (the model's alerts) ends as a sheet ends: the window it opened
// over has the keys again once it is closed by its key. A dialog made a sheet and then waited for
// stays a sheet of its window meanwhile.
TEST(RunAlert, ClosedByItsKeyItLeavesTheWindowItOpenedOverTheKeys)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
        window.activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(window.isActiveWindow());
        bool closed = false;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, key);
            closed = !box->isVisible();
        });
        RunAlert(QMessageBox::Warning, "error", "error", "no window",
                 {{"ok", QMessageBox::AcceptRole}, {"cancel", QMessageBox::RejectRole}});
        EXPECT_TRUE(closed);
        for (int turn = 0; turn < 10 && !window.isActiveWindow(); ++turn)
            QApplication::processEvents();
        EXPECT_TRUE(window.isActiveWindow()) << "the window has the keys again";
    }
    QMessageBox sheet(QMessageBox::Warning, "error", "on the window", QMessageBox::Ok, &window);
    MakeSheet(&sheet);
    Qt::WindowModality shown = Qt::NonModal;
    QTimer::singleShot(0, [&] {
        shown = sheet.windowModality();
        sheet.accept();
    });
    RunModal(&sheet);
    EXPECT_EQ(shown, Qt::WindowModal);
}
