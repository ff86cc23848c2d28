// The parameter window of a new routine as the user works it: the kind pop-up keeps one result row
// at the end, the result row keeps only its type editable and is not removed, and a dragged row
// lands in the gap it is dropped on.
#include "designers/source/ParameterWindow.h"

#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

QStringList names(ParameterListModel *model)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data().toString();
    return out;
}

TEST(ParameterWindow, TheResultRowFollowsTheKindAndKeepsOnlyItsType)
{
    ParameterWindow window;
    ParameterListModel *model = window.model();
    window.findChild<QPushButton *>("addButton")->click();
    model->setData(model->index(0, 0), "A", Qt::EditRole);
    window.typePopupButton()->setCurrentText("FUNCTION");
    window.typePopupButton()->setCurrentText("PROCEDURE");
    window.typePopupButton()->setCurrentText("FUNCTION");
    EXPECT_EQ(names(model), (QStringList{"A", "(Return Value)"}));
    EXPECT_EQ(window.kind(), "FUNCTION");
    const int result = 1;
    EXPECT_EQ(model->index(result, 2).data().toString(), "") << "no mode";
    EXPECT_FALSE(model->flags(model->index(result, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(result, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(result, 3)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(result, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(model->index(result, 0), "X", Qt::EditRole));
    EXPECT_TRUE(model->setData(model->index(result, 1), "DATE", Qt::EditRole));
    EXPECT_TRUE(model->setData(model->index(0, 2), "IN OUT", Qt::EditRole));
    EXPECT_EQ(model->parameters().at(0).mode, 2);

    // Removing the result row only beeps; a parameter row goes.
    window.parameterTableView()->setCurrentIndex(model->index(result, 0));
    window.findChild<QPushButton *>("removeButton")->click();
    EXPECT_EQ(model->rowCount(), 2);
    window.parameterTableView()->setCurrentIndex(model->index(0, 0));
    window.findChild<QPushButton *>("removeButton")->click();
    EXPECT_EQ(names(model), QStringList{"(Return Value)"});
}

TEST(ParameterWindow, ADraggedRowLandsInTheGapItIsDroppedOn)
{
    ParameterWindow window;
    ParameterListModel *model = window.model();
    for (const char *name : {"A", "B", "C"}) {
        window.findChild<QPushButton *>("addButton")->click();
        model->setData(model->index(model->rowCount() - 1, 0), name, Qt::EditRole);
    }
    const auto drop = [&](int from, int row) {
        std::unique_ptr<QMimeData> data(model->mimeData({model->index(from, 0)}));
        model->dropMimeData(data.get(), Qt::MoveAction, row, 0, {});
        return names(model).join(',');
    };
    EXPECT_EQ(drop(0, 2), "B,A,C");
    EXPECT_EQ(drop(1, 1), "B,A,C") << "onto its own place";
    EXPECT_EQ(drop(2, 0), "C,B,A");
    // Onto a row rather than between rows, or with another kind of data, nothing moves.
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0)}));
    EXPECT_FALSE(model->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, model->index(1, 0)));
    QMimeData text;
    text.setText("A");
    EXPECT_FALSE(model->canDropMimeData(&text, Qt::MoveAction, 1, 0, {}));
}

} // namespace
