#pragma once

// The query tab a command of the main window or a window above it opens (WindowOpeners.h).

#include "platform/StringEncoding.h"

#include <QString>
#include <functional>
#include <memory>

class TabControlView;
class TAdmQuery;

// Saved queries and queries whose text is of these kinds run as soon as their tab opens.
constexpr int kQueryTypeMaskRunOnOpen = 3;

struct QueryTabRequest
{
    std::shared_ptr<TAdmQuery> query;   // a new query has an empty name
    int runQueryTypeMask = 0;           // nonzero: run the text at once when its type is in the mask
    TabControlView *tabStrip = nullptr; // a tab window's strip to add to; null: the main window
    QString sql;                        // the editor's first text
    // A file handed to the program: its text replaces the editor's in this encoding, the tab opens
    // unedited and Save writes the file back in it. The opener answers false (nothing opened) when
    // the file does not decode.
    QString filePath;
    StringEncoding fileEncoding = kStringEncodingUTF8;
};
using QueryTabOpener = std::function<bool(const QueryTabRequest &request)>;
void SetQueryTabOpener(QueryTabOpener opener);
bool HasQueryTabOpener();
bool OpenQueryTab(const QueryTabRequest &request);
