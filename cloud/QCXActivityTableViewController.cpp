#include "cloud/QCXActivityTableViewController.h"

QCXActivityTableViewController::QCXActivityTableViewController(QObject *parent) : QObject(parent) {}

QCXActivityTableViewController::~QCXActivityTableViewController()
{
    if (m_view && !m_view->parent())
        delete m_view;
    else if (auto *table = qobject_cast<SectionWithNoExtraSeparatorTableView *>(m_view))
        table->setDataSource(nullptr); // the table may outlive its controller in the window
}

QWidget *QCXActivityTableViewController::view()
{
    if (!m_view) {
        auto *table = new SectionWithNoExtraSeparatorTableView;
        table->setObjectName(QStringLiteral("activityTableView"));
        table->setFrameShape(QFrame::NoFrame);
        table->setDataSource(this);
        m_view = table;
    }
    return m_view;
}
