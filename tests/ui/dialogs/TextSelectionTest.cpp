#include "ui/dialogs/TextSelection.h"
#include "platform/Localized.h"
#include "ui/dialogs/ExtEditTextField.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

TEST(TextSelection, PanelBelowACellStaysOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize panel(300, 200);
    struct Case
    {
        QPoint cell;
        QPoint at;
    } cases[] = {
        {{100, 300}, {100, 300}},
        // Too far right: it ends at the screen's right edge.
        {{850, 300}, {700, 300}},
        // Too low: raised so that its bottom is the screen's.
        {{100, 700}, {100, 600}},
        {{900, 790}, {700, 600}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextSelection::panelPositionBelowCell(c.cell, panel, screen), c.at)
            << c.cell.x() << "," << c.cell.y();
}

// A model without edits, as a table whose data source takes none.
class ReadOnlyModel : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    bool setData(const QModelIndex &, const QVariant &, int) override { return false; }
};

class TextSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        field = new QLineEdit("old comment", &window);
        field->setGeometry(10, 250, 200, 24);
        window.resize(400, 300);
        window.show();
    }
    QWidget window;
    QLineEdit *field = nullptr;
};

TEST_F(TextSelectionTest, OkAppliesToTheFieldAndTellsItsWatchers)
{
    QPointer<TextSelection> panel = new TextSelection(field);
    EXPECT_EQ(panel->width(), field->width());
    EXPECT_EQ(panel->height(), 200);
    EXPECT_EQ(panel->txtContent->toPlainText(), "old comment");
    QSignalSpy edited(field, &QLineEdit::textEdited);
    QSignalSpy closing(panel.data(), &TextSelection::TextSelectionWillClose);
    panel->show();
    panel->txtContent->setPlainText("new comment");
    panel->OKButton();
    EXPECT_EQ(field->text(), "new comment");
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(closing.count(), 1);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel) << "the panel frees itself";
}

TEST_F(TextSelectionTest, CancelOrAClickElsewhereAppliesNothing)
{
    for (const bool deactivate : {false, true}) {
        QPointer<TextSelection> panel = new TextSelection(field);
        panel->show();
        panel->txtContent->setPlainText("discarded");
        if (deactivate) {
            QEvent away(QEvent::WindowDeactivate);
            QApplication::sendEvent(panel, &away);
        } else {
            panel->CancelButton();
        }
        EXPECT_EQ(field->text(), "old comment") << deactivate;
        ASSERT_TRUE(panel);
        EXPECT_FALSE(panel->isVisible()) << deactivate;
    }
}

TEST_F(TextSelectionTest, OkWritesTheCellOnlyWhenTheModelTakesEdits)
{
    QStringListModel editable({"a", "b"});
    ReadOnlyModel readOnly({"a", "b"});
    for (QStringListModel *model :
         {static_cast<QStringListModel *>(&editable), static_cast<QStringListModel *>(&readOnly)}) {
        auto *table = new QTableView(&window);
        table->setModel(model);
        QPointer<TextSelection> panel = new TextSelection(table, 0, 1, "b");
        panel->show();
        panel->txtContent->setPlainText("long text");
        panel->OKButton();
        EXPECT_EQ(model->index(1, 0).data().toString(), model == &editable ? "long text" : "b");
        ASSERT_TRUE(panel);
        EXPECT_FALSE(panel->isVisible());
        delete table;
    }
}

} // namespace

TEST(ExtEditTextField, TheCompanionFollowsTheFieldsStateAndCollapses)
{
    QWidget host;
    auto *field = new ExtEditTextField(&host);
    auto *companion = new QWidget(&host);
    field->setControlAsSlave(companion);
    host.resize(300, 100);
    host.show();
    field->resize(100, 22);
    EXPECT_EQ(companion->size(), QSize(22, 22));
    field->resize(0, 22);
    EXPECT_EQ(companion->size(), QSize(0, 0));
    field->resize(100, 22);
    EXPECT_EQ(companion->size(), QSize(22, 22));
    field->setEnabled(false);
    EXPECT_FALSE(companion->isEnabled());
    field->setEnabled(true);
    EXPECT_TRUE(companion->isEnabled());

    field->setText(QStringLiteral("a long comment"));
    QPointer<TextSelection> panel = field->extendedEdit();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), Localized(QStringLiteral("comment")));
    EXPECT_EQ(panel->txtContent->toPlainText(), QStringLiteral("a long comment"));
    panel->CancelButton();
}
