#pragma once

// The read-only code viewer of the information pane's DDL and schema document pages. The SQL
// editor lives in a library above the main window; the program installs its viewer at start. Until
// then (and in tests that install none) the pane shows the text in a plain read-only text view.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

class InformationCodeViewer
{
public:
    virtual ~InformationCodeViewer() = default;
    virtual QWidget *widget() = 0;
    // The SQL dialect of a server type and version for the highlighting.
    virtual void setSQLLanguage(int serverType, int version) = 0;
    // Takes up the editor preferences (font, colours) again.
    virtual void refreshEditor() = 0;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;
};

using InformationCodeViewerFactory = std::function<std::unique_ptr<InformationCodeViewer>()>;
void InstallInformationCodeViewer(InformationCodeViewerFactory factory);
// The installed viewer, or the plain one.
std::unique_ptr<InformationCodeViewer> MakeInformationCodeViewer();
