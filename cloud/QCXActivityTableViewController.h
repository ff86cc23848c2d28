#pragma once

// The activity panel of the main window. Signed out there are no projects, members or activities:
// the panel is an empty list until the sync client fills it.

#include <QObject>
#include <QPointer>

class QWidget;

class QCXActivityTableViewController : public QObject
{
    Q_OBJECT
public:
    explicit QCXActivityTableViewController(QObject *parent = nullptr);
    ~QCXActivityTableViewController() override;
    QWidget *view();
    void setDataSource(QObject *dataSource) { m_dataSource = dataSource; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *dataSource() const { return m_dataSource; }
    QObject *delegate() const { return m_delegate; }
    // Nothing to load while signed out.
    void loadProjectMemberAndActivityLog() {}
    void loadObjectActivityLog(QObject *) {}

private:
    QPointer<QWidget> m_view;
    QObject *m_dataSource = nullptr;
    QObject *m_delegate = nullptr;
};
