#pragma once

// What the SQL preview page (designers/common/SQLPreview.h) asks of its designer. A header of its own,
// so that every designer derives from it without the page's.

#include <QStringList>
#include <optional>

class SQLPreview;

// Both questions are optional: nothing (the default) shows the empty text.
class SQLPreviewDelegate
{
public:
    virtual ~SQLPreviewDelegate() = default;
    virtual std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview)
    {
        (void)preview;
        return std::nullopt;
    }
    virtual std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview)
    {
        (void)preview;
        return std::nullopt;
    }
};
