#pragma once

// The grid's large values fetched on demand, and saving one to a file. It keeps which large values
// were read whole and sees its grid through GridLargeValuesHost only.

#include "grid/DatasetFieldRef.h"
#include "grid/GridTypes.h"
#include "grid/view/GridLargeValuesHost.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

class GridLargeValues
{
public:
    explicit GridLargeValues(GridLargeValuesHost &view) : m_view(view) {}

    // Large values fetched on demand
    bool leavesLargeValuesOut() const;
    // Once per cell; later as RetrieveValueFromDBAtRow reads later.
    void RetrieveBLOBValueFromDBAtRow(int64_t row, const SQLDatasetField &field, bool later = false);
    // Read on the connection's worker: at once (the window answers meanwhile inside a command), or later,
    // stored and shown in the value pane when it arrives.
    void RetrieveValueFromDBAtRow(int64_t row, const SQLDatasetField &field, bool later = false);
    // Before a command copies, exports or saves values: the rows' large texts read whole (all rows: none).
    void readWholeTexts(QList<int64_t> rows);
    // A value fetched into a row: its storage, and the selected row's values as they are kept.
    void storeFetchedRow(const QVariantMap &values, int64_t row);
    void SaveLOBAs();
    static bool saveLargeValueToFile(const QByteArray &data, const QString &path, QString *error);

    // Which rows of each large column hold their whole value; a column not tracked holds them all.
    void forgetFetchedValues() { m_fetchedBlobValue.clear(); }
    void trackFetchedValues(const QString &column, int64_t rows, bool fetched);
    // A row appended holds its values: a new one has nothing stored to keep.
    void fetchedValuesRowAppended();
    void fetchedValuesRowRemoved(int64_t row);
    // Tracked and not read whole (rows the tracking does not reach count as not read).
    bool isValueLeftOut(const QString &column, int64_t row) const;

private:
    GridLargeValuesHost &m_view;
    QHash<QString, QList<bool>> m_fetchedBlobValue;
};
