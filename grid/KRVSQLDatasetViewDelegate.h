#pragma once

// What the owner of a grid container hears from it. A header of its own: the query window derives from
// it without the container's and the grid's names.

class KRVSQLDatasetView;
class QString;

class KRVSQLDatasetViewDelegate
{
public:
    virtual ~KRVSQLDatasetViewDelegate() = default;
    virtual void datasetViewDidEncounterQueryError(KRVSQLDatasetView *container, const QString &message) = 0;
};
