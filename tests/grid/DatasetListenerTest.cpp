// The dataset tells whoever shows it, without knowing a grid: what it redraws and whether its columns
// are checked for editing.

#include "grid/SQLDataset.h"

#include "access/SQLDatasetField.h"

#include <gtest/gtest.h>

namespace {

// Checks what passes between a dataset and the listener set on it. DrawDBGrid leads to
// datasetDidChange with the dataset itself, and determineFieldsEditable depends on the listener's
// validatesFieldsEditable answer. The listener here records the datasets it is told about and
// gives a fixed answer.
class RecordingListener : public SQLDatasetListener
{
public:
    explicit RecordingListener(bool queryResult) : m_queryResult(queryResult) {}
    void datasetDidChange(SQLDataset &dataset) override { changed << &dataset; }
    bool validatesFieldsEditable() const override { return m_queryResult; }
    QList<SQLDataset *> changed;

private:
    bool m_queryResult;
};

SQLDatasetField Field(const QString &name)
{
    SQLDatasetField f;
    f.composedName = name;
    return f;
}

} // namespace

TEST(DatasetListener, TheListenerIsToldToDrawAndDecidesWhetherColumnsAreChecked)
{
    struct Case
    {
        const char *what;
        // No listener and a listener answering false have the same result, editable columns; an
        // answer of true is what brings iseditable down to false here.
        bool listening, queryResult, editable;
    } cases[] = {{"no listener", false, false, true},
                 {"a table's grid", true, false, true},
                 {"a query result's grid", true, true, false}};
    for (const Case &c : cases) {
        SQLDataset_oracle dataset(nullptr, nullptr, "select * from emp");
        RecordingListener listener(c.queryResult);
        if (c.listening)
            dataset.setDatasetObject(&listener);
        // With no fields the loop below would compare nothing and the case would pass without
        // testing anything.
        dataset.setFields({Field("EMPNO"), Field("ENAME")});
        dataset.determineFieldsEditable();
        for (const DatasetFieldRef &f : dataset.fieldsInOrder())
            EXPECT_EQ(f->iseditable, c.editable) << c.what << " " << f->composedName.toStdString();
        dataset.DrawDBGrid();
        EXPECT_EQ(listener.changed, c.listening ? QList<SQLDataset *>{&dataset} : QList<SQLDataset *>{})
            << c.what;
    }
}

TEST(DatasetListener, ALeftDatasetTellsNobody)
{
    SQLDataset_oracle dataset(nullptr, nullptr, QString());
    RecordingListener listener(false);
    dataset.setDatasetObject(&listener);
    // Setting nullptr detaches the listener, so the draw that follows must leave its list empty.
    dataset.setDatasetObject(nullptr);
    dataset.DrawDBGrid();
    EXPECT_TRUE(listener.changed.isEmpty());
    EXPECT_EQ(dataset.datasetView(), nullptr);
}
