#pragma once

// A table of sections, each optionally led by a header row, over a flat table: every flat row maps
// to a section header or to a (section, row) index path, and the sectioned data source and delegate
// are asked in those terms. Counts are asked afresh on every mapping; nothing is cached.

#include <QAbstractTableModel>
#include <QTableView>
#include <optional>

class QTimer;
class SectionWithNoExtraSeparatorTableView;

inline constexpr char ActivityLogViewDidResizeNotification[] = "ActivityLogViewDidResizeNotification";

// A two-level index path: the section and the row within it (header rows have none).
struct SectionIndexPath
{
    qint64 section = 0;
    qint64 row = 0;
    static SectionIndexPath indexPathForRow(qint64 row, qint64 section) { return {section, row}; }
    bool operator==(const SectionIndexPath &) const = default;
};

// The sectioned data source. Only the row count is required; no answer for the number of sections
// means one section, for headers none. Heights and views are asked without a check.
class SectionWithNoExtraSeparatorTableViewDataSource
{
public:
    virtual ~SectionWithNoExtraSeparatorTableViewDataSource() = default;
    virtual qint64 numberOfRowsInSection(SectionWithNoExtraSeparatorTableView *table, qint64 section) = 0;
    virtual std::optional<qint64> numberOfSectionsInTableView(SectionWithNoExtraSeparatorTableView *)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> hasHeaderViewForSection(SectionWithNoExtraSeparatorTableView *, qint64)
    {
        return std::nullopt;
    }
    virtual double heightForRowAtIndexPath(SectionWithNoExtraSeparatorTableView *,
                                           const SectionIndexPath &) = 0;
    virtual double heightForHeaderViewForSection(SectionWithNoExtraSeparatorTableView *, qint64) { return 0; }
    virtual QWidget *viewForHeaderInSection(SectionWithNoExtraSeparatorTableView *, qint64)
    {
        return nullptr;
    }
    virtual QWidget *viewForIndexPath(SectionWithNoExtraSeparatorTableView *, const SectionIndexPath &) = 0;
};

// The sectioned delegate; an operation without an answer means the row cannot be selected.
class SectionWithNoExtraSeparatorTableViewDelegate
{
public:
    virtual ~SectionWithNoExtraSeparatorTableViewDelegate() = default;
    virtual std::optional<bool> shouldSelectRowAtIndexPath(SectionWithNoExtraSeparatorTableView *,
                                                           const SectionIndexPath &)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> shouldSelectSection(SectionWithNoExtraSeparatorTableView *, qint64)
    {
        return std::nullopt;
    }
    virtual void tableViewSelectionDidChange(SectionWithNoExtraSeparatorTableView *) {}
};

// The mapping of flat rows, as free functions of a data source (table passed on to it).
struct SectionedRowMapping
{
    static qint64 numberOfSections(SectionWithNoExtraSeparatorTableViewDataSource &source,
                                   SectionWithNoExtraSeparatorTableView *table);
    static qint64 sizeOfSection(SectionWithNoExtraSeparatorTableViewDataSource &source,
                                SectionWithNoExtraSeparatorTableView *table, qint64 section);
    static bool hasHeader(SectionWithNoExtraSeparatorTableViewDataSource &source,
                          SectionWithNoExtraSeparatorTableView *table, qint64 section);
    // Sets *isSection and answers the section when the row is a header; else leaves the flag and
    // answers 0.
    static qint64 getSectionFromRow(SectionWithNoExtraSeparatorTableViewDataSource &source,
                                    SectionWithNoExtraSeparatorTableView *table, qint64 row, bool *isSection);
    static std::optional<SectionIndexPath>
    indexPathForRow(SectionWithNoExtraSeparatorTableViewDataSource &source,
                    SectionWithNoExtraSeparatorTableView *table, qint64 row);
    static qint64 numberOfRows(SectionWithNoExtraSeparatorTableViewDataSource &source,
                               SectionWithNoExtraSeparatorTableView *table);
};

// The separator lines of a row view, fixed by row number: a top line on rows 0 and 2, a bottom line
// on every row but row 1 and the last.
struct SectionedRowSeparators
{
    bool top = false;
    bool bottom = false;
    bool operator==(const SectionedRowSeparators &) const = default;
};
SectionedRowSeparators SectionedRowSeparatorsForRow(qint64 row, qint64 rowCount);

// The flat model under the table: one column, a row per header and data row; the row's height as
// its size hint; selectable as the delegate says.
class SectionWithNoExtraSeparatorTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SectionWithNoExtraSeparatorTableModel(SectionWithNoExtraSeparatorTableView *table);

    void reload();
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    SectionWithNoExtraSeparatorTableView *m_table;
};

class SectionWithNoExtraSeparatorTableView : public QTableView
{
    Q_OBJECT
public:
    explicit SectionWithNoExtraSeparatorTableView(QWidget *parent = nullptr);

    SectionWithNoExtraSeparatorTableViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(SectionWithNoExtraSeparatorTableViewDataSource *source);
    SectionWithNoExtraSeparatorTableViewDelegate *sectionDelegate() const { return m_delegate; }
    void setSectionDelegate(SectionWithNoExtraSeparatorTableViewDelegate *delegate) { m_delegate = delegate; }

    // Asks the data source again and places the rows' views.
    void reloadData();
    qint64 getSectionFromRow(qint64 row, bool *isSection);
    std::optional<SectionIndexPath> indexPathForRow(qint64 row);
    // The index path of the row holding the view: a view outside the table counts as row 0; a
    // header's view has none.
    std::optional<SectionIndexPath> indexPathForView(const QWidget *view);
    bool shouldSelectRow(qint64 row);
    SectionWithNoExtraSeparatorTableModel *flatModel() const { return m_model; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void placeRowViews();
    // A resize has settled: tell the activity panel.
    void viewDidEndLiveResize();

    SectionWithNoExtraSeparatorTableViewDataSource *m_dataSource = nullptr;
    SectionWithNoExtraSeparatorTableViewDelegate *m_delegate = nullptr;
    SectionWithNoExtraSeparatorTableModel *m_model = nullptr;
    QTimer *m_resizeSettle = nullptr;
};
