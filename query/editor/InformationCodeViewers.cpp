/*
 * Registers a factory that wraps a new SQL viewer widget in an adapter for the information pane,
 * and the adapter forwards calls only while that widget still exists.
 */
#include "query/editor/InformationCodeViewers.h"

#include "mainwindow/InformationCodeViewer.h"
#include "query/editor/KRVQueryEditor.h"

#include <QPointer>

namespace {

// The pane's page holds the viewer's widget; this only points to it.
class QueryCodeViewer : public InformationCodeViewer
{
public:
    QueryCodeViewer() : m_viewer(new KRVQueryViewer) {}
    ~QueryCodeViewer() override
    {
        // Only a viewer without a parent is deleted here; a parent widget deletes its own
        // children, and the QPointer reads null once that has happened.
        if (m_viewer && !m_viewer->parent())
            delete m_viewer;
    }
    QWidget *widget() override { return m_viewer; }
    void setSQLLanguage(int serverType, int version) override
    {
        if (m_viewer)
            m_viewer->setSQLLanguage(serverType, version);
    }
    void refreshEditor() override
    {
        if (m_viewer)
            m_viewer->refreshEditor();
    }
    void setText(const QString &text) override
    {
        if (m_viewer)
            m_viewer->setString(text);
    }
    QString text() const override { return m_viewer ? m_viewer->string() : QString(); }

private:
    QPointer<KRVQueryViewer> m_viewer;
};

} // namespace

void InstallInformationCodeViewers()
{
    InstallInformationCodeViewer([] { return std::make_unique<QueryCodeViewer>(); });
}
