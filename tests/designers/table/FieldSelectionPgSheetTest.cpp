// The field-selection sheet and its view-based variant opened for a PostgreSQL index from a field
// selector cell, as a designer's grid opens them: their columns, what OK writes into the index and
// the cell, and the per-row operator-class pop-ups of the view-based sheet.
#include "OperatorClassSchema.h"
#include "designers/table/FieldSelectorCell.h"
#include "designers/table/ViewBasedFieldSelectionController.h"
#include "model/TAdmIndex.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PgFieldSelectionSheet : public ::testing::Test
{
protected:
    // A one-cell grid whose cell opens the sheet on the index.
    void open(int version, const QString &accessMethod, bool viewBased)
    {
        grid.setModel(&cells);
        cells.setRowCount(1);
        cells.setColumnCount(1);
        // The cell's text is empty, so the rows the sheet opens with can come just from the index.
        cells.setData(cells.index(0, 0), QString());
        FieldSelectorCell::Rows rows;
        rows.objectDef = [this](int) { return std::static_pointer_cast<TAdmObject>(index); };
        rows.hasButton = [](int) { return true; };
        // version and accessMethod are captured by value: the cell keeps this callback after open
        // has returned, when the parameters are gone.
        rows.context = [version, accessMethod](int) {
            FieldSelectionContext c{0, 2, 1, version};
            c.accessMethod = accessMethod;
            return c;
        };
        rows.source = [] { return QStringList{"a", "b", "c"}; };
        rows.tableToRefer = [] { return QStringLiteral("t"); };
        rows.pgLists = [this] {
            FieldSelectionPgLists lists;
            lists.opClassSchemaList = {"", "pg_catalog", "app"};
            // A schema other than these two gives null. Each of the two has its own class names
            // and its own count of loads.
            lists.schemaFinder = [this](const QString &name) -> std::shared_ptr<TAdmObjectSpace> {
                return name == "pg_catalog" ? catalog : name == "app" ? app : nullptr;
            };
            return lists;
        };
        cell = new FieldSelectorCell(&grid, 0, rows);
        cell->setUseViewBase(viewBased);
        grid.setItemDelegateForColumn(0, cell);
        grid.show();
        // The call returns with the sheet open, so the tests work on pane() directly, with no
        // modal loop to feed. setUseViewBase has to come before it, since it decides which kind of
        // sheet is made.
        cell->doSelectFields(cells.index(0, 0));
        ASSERT_TRUE(cell->pane());
    }
    // Reads the column identifiers and not the titles shown, so the checks don't depend on the
    // wording of the headers.
    QStringList headers() const
    {
        QStringList out;
        for (int c = 0; c < cell->pane()->model()->columnCount(); ++c)
            out << cell->pane()->model()->identifierAt(c);
        return out;
    }
    void pressOK() { QTest::mouseClick(cell->pane()->findChild<QPushButton *>("OKButton"), Qt::LeftButton); }

    // Row 0 has every attribute. Row 1 shares its schema but has no class, order, nulls or
    // collation, so the tests can count one load for two rows and see an empty value beside a
    // filled one.
    std::shared_ptr<TAdmIndex> index = [] {
        auto i = TAdmIndex::GetInstanceByContext(nullptr);
        i->columns = {QVariantMap{{"column", "a"},
                                  {"opclassschema", "pg_catalog"},
                                  {"opclass", "text_ops"},
                                  {"order", "DESC"},
                                  {"nulls", "LAST"},
                                  {"collation", "C"}},
                      QVariantMap{{"column", "b"}, {"opclassschema", "pg_catalog"}}};
        return i;
    }();
    std::shared_ptr<OperatorClassSchema> catalog = [] {
        auto s = std::make_shared<OperatorClassSchema>();
        s->names = {"text_ops", "bpchar_ops"};
        return s;
    }();
    std::shared_ptr<OperatorClassSchema> app = [] {
        auto s = std::make_shared<OperatorClassSchema>();
        s->names = {"money_ops"};
        return s;
    }();
    QTableView grid;
    QStandardItemModel cells;
    FieldSelectorCell *cell = nullptr;
};

TEST_F(PgFieldSelectionSheet, Version90000BtreeShowsFourColumnsAndWritesFiveKeys)
{
    open(90000, "btree", false);
    EXPECT_EQ(headers(), (QStringList{"Dummy", "Fields", "Orders", "Nulls"}));
    auto *model = cell->pane()->model();
    // Column 3 is Nulls, after Dummy, Fields and Orders.
    EXPECT_EQ(model->index(0, 3).data().toString(), "LAST");
    EXPECT_TRUE(model->setData(model->index(1, 3), "FIRST", Qt::EditRole));
    pressOK();
    // OK writes to two places: the quoted names go into the cell's text, the full entries into the
    // index.
    EXPECT_EQ(cells.index(0, 0).data().toString(), R"("a","b")");
    ASSERT_EQ(index->columns.size(), 2);
    const QVariantMap first = index->columns[0].toMap();
    EXPECT_EQ(QStringList(first.keys()),
              (QStringList{"column", "nulls", "opclass", "opclassschema", "order"}));
    // This version shows no class column, so the value can't have come from a control; the
    // write-back must carry over what was read.
    EXPECT_EQ(first.value("opclass").toString(), "text_ops") << "the class read when the sheet opened";
    EXPECT_EQ(first.value("order").toString(), "DESC");
    EXPECT_EQ(index->columns[1].toMap().value("nulls").toString(), "FIRST");
}

TEST_F(PgFieldSelectionSheet, Version90100OtherMethodShowsFiveColumnsAndWritesSixKeys)
{
    open(90100, "gist", false);
    EXPECT_EQ(headers(),
              (QStringList{"Dummy", "Fields", "Collates", "Operator Class Schema", "Operator Class"}));
    auto *model = cell->pane()->model();
    const int classColumn = model->columnOf("Operator Class");
    // Sorted and with the empty item in front, although the catalog names text_ops first.
    EXPECT_EQ(model->operatorClassesOfRow(0), (QStringList{"", "bpchar_ops", "text_ops"}));
    EXPECT_EQ(model->index(0, classColumn).data().toString(), "text_ops");
    EXPECT_TRUE(model->setData(model->index(0, classColumn), "bpchar_ops", Qt::EditRole));
    pressOK();
    ASSERT_EQ(index->columns.size(), 2);
    const QVariantMap first = index->columns[0].toMap();
    EXPECT_EQ(QStringList(first.keys()),
              (QStringList{"collation", "column", "nulls", "opclass", "opclassschema", "order"}));
    EXPECT_EQ(first.value("opclass").toString(), "bpchar_ops");
    // The index held DESC when the sheet opened. The key is still written, but its value is
    // emptied.
    EXPECT_EQ(first.value("order").toString(), "") << "no orders for this access method";
    EXPECT_EQ(first.value("collation").toString(), "C");
}

TEST_F(PgFieldSelectionSheet, ViewBasedRowsHaveTheirOwnControlsAndASchemaRefillsOnlyItsRow)
{
    open(90100, "btree", true);
    // The cast succeeds just for the view-based class or one derived from it, which shows that
    // setUseViewBase took effect.
    auto *sheet = qobject_cast<ViewBasedFieldSelectionController *>(cell->pane());
    ASSERT_TRUE(sheet);
    // The Dummy column has no pop-up, so null is the expected answer there.
    EXPECT_FALSE(sheet->controlAt("Dummy", 0));
    for (const char *column :
         {"Fields", "Collates", "Operator Class Schema", "Operator Class", "Orders", "Nulls"})
        for (int row : {0, 1})
            EXPECT_TRUE(sheet->controlAt(column, row)) << column << " " << row;
    // Both pointers are used again after the schema changes below, so the pop-ups have to be
    // refilled in place; creating new ones would leave these behind.
    QComboBox *classes0 = sheet->controlAt("Operator Class", 0);
    QComboBox *classes1 = sheet->controlAt("Operator Class", 1);
    EXPECT_EQ(classes0->currentText(), "text_ops");
    EXPECT_EQ(classes1->count(), 3) << "the empty item and pg_catalog's classes";
    EXPECT_EQ(catalog->loads, 1) << "two rows of one schema load it once";
    EXPECT_EQ(sheet->controlAt("Nulls", 0)->currentText(), "LAST");

    // Row 0 moves to schema app: its pop-up alone is refilled, its class stands until another is chosen.
    sheet->controlAt("Operator Class Schema", 0)->setCurrentText("app");
    EXPECT_EQ(sheet->rows().opClassSchemas[0], "app");
    // The empty item and money_ops. Row 1 keeps its three items, because the refill goes by row.
    EXPECT_EQ(classes0->count(), 2);
    EXPECT_EQ(classes0->itemText(1), "money_ops");
    EXPECT_EQ(classes1->count(), 3);
    EXPECT_EQ(sheet->rows().opClasses[0], "text_ops");
    classes0->setCurrentText("money_ops");
    // The field's pop-up takes typed text, hence setEditText; the order is picked from the items.
    // The typed c then replaces b in the cell's text.
    sheet->controlAt("Fields", 1)->setEditText("c");
    sheet->controlAt("Orders", 1)->setCurrentText("ASC");
    pressOK();
    EXPECT_EQ(cells.index(0, 0).data().toString(), R"("a","c")");
    ASSERT_EQ(index->columns.size(), 2);
    EXPECT_EQ(index->columns[0].toMap().value("opclassschema").toString(), "app");
    EXPECT_EQ(index->columns[0].toMap().value("opclass").toString(), "money_ops");
    EXPECT_EQ(index->columns[1].toMap().value("order").toString(), "ASC");
    EXPECT_EQ(app->loads, 1);
}

} // namespace
