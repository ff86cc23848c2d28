#pragma once

// The grid's cell value pane commands (view/GridEditorPane.h). SQLDatasetView derives from it.

#include "grid/DatasetFieldRef.h"
#include "grid/GridTypes.h"

#include <QString>
#include <QVariant>
#include <cstdint>

class SQLDatasetView;

class SQLDatasetViewValueEditor
{
public:
    explicit SQLDatasetViewValueEditor(SQLDatasetView &view) : m_view(view) {}

    // Reads the server file of the row's server-file value; the read value stays with the selected
    // row (a missing file is kept as missing in the row) and is answered. Other values are answered
    // as they are.
    QVariant RetrieveBFLIEValueFromDBAtRow(int64_t row, const SQLDatasetField &field);
    void ToggleEditor(int kind);
    int editorState() const;
    void NotifyEditorToChangeWithData(const QVariant &value);
    void NotifyEditorToRefreshWithData(const QVariant &value, const DatasetFieldRef &field,
                                       const QString &columnIdentifier, int64_t row, qint64 start,
                                       qint64 length);
    void NotifyEditorToEndEditing();
    void NotifyEditorToCancelEditing();
    void refreshEditorAfterRowDidChangeInFormView();

private:
    SQLDatasetView &m_view;
};
