#pragma once

// The filter and the sort of a table grid. The condition comes from the filter entries of its entry
// list (the filter view the table data window shows); the grid's sort commands edit the sort rows.
// Each time the executer builds the grid's SELECT it asks for both. Main thread, except that a load's
// worker reads the condition it was built with (lastWhereString) and the sort rows.

#include "grid/FilterView.h"
#include "model/format/NonFlattenPath.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <mutex>

class SQLConnection;
class SQLDatasetView;
class QWidget;

struct MySQLDatasetFilter
{
    int16_t sortid = 0; // 1 ascending, 2 descending, anything else unsorted
    NonFlattenPath fieldId;
    QString fieldname;
};

class MySQLDatasetFilterManager : public FilterViewControllerDelegate
{
public:
    explicit MySQLDatasetFilterManager(SQLDatasetView *grid);
    ~MySQLDatasetFilterManager() override;

    // The condition of the active entries, beginning with a blank; empty without one.
    QString GetWhereString();
    // The entries hold a condition, whether turned on or off.
    bool hasFilterEntries() const;
    // The condition the last GetWhereString answered.
    QString lastWhereString() const;
    // The last condition took an active entry.
    bool hasFilterApplied() const { return m_fNeedsColorTheTableHeader; }

    const QList<MySQLDatasetFilter> &sortFilters() const { return m_sorts; }
    int16_t sortTypeForField(const NonFlattenPath &field) const;
    // Changes the field's row, appends one, or with 0 removes it.
    void setSortTypeForField(int16_t sortid, const NonFlattenPath &field);
    void removeAllSortings() { m_sorts.clear(); }

    // Filtered grids draw their header cells without background.
    void colorTheHeaderCells();

    // The entry list and its view; the first call gives the list the grid's fields.
    FilterViewController *filterViewController() const { return m_filterViewController.get(); }
    QWidget *filterView();
    QStringList computeFieldnames() const;
    QList<int> computeFieldtypes() const;
    // Clears the entries and re-applies.
    void DeleteAllRows();
    // Reloads page 1 with the condition; while a load runs, once it has ended.
    void reapplyFilter();

    // Entries made from the value of the edited cell (grid) or the focused control (form), and a
    // custom condition; each is applied at once. Nothing without a row, an edited value or a column.
    void tellsFilterIncludeMatchingFocusedValue();
    void tellsFilterExcludeMatchingFocusedValue();
    // The comparator is the localized name of a criterion; one the list does not know begins-with negated.
    void addFilterForFocusedValue(const QString &comparator);
    void addCustomFilterForValue(const QString &text);
    void v2addBoolFilterOfType(int64_t code, const QString &field, const QString &value);

    // Profiles, shared by every table: "filterwizardprofiles".
    QStringList LoadSettingNames() const override;
    void loadProfileDidClick(const QString &name) override;
    void deleteProfileDidClick(const QString &name) override;
    void saveProfileDidClick(const QString &name) override;
    void saveProfileAsDidClick() override;
    void applyBtnDidClick() override { reapplyFilter(); }
    void clearBtnDidClick() override { reapplyFilter(); }

    SQLDatasetView *datasetView() const { return m_grid; }

private:
    const SQLConnection *conditionConnection() const;

    SQLDatasetView *m_grid;
    std::unique_ptr<FilterViewController> m_filterViewController;
    QList<MySQLDatasetFilter> m_sorts;
    bool m_fNeedsColorTheTableHeader = false;
    mutable std::mutex m_lastLock;
    QString m_lastWhere;
};
