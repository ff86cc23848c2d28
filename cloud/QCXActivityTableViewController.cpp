#include "cloud/QCXActivityTableViewController.h"

#include <QListWidget>

QCXActivityTableViewController::QCXActivityTableViewController(QObject *parent) : QObject(parent) {}

QCXActivityTableViewController::~QCXActivityTableViewController()
{
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget *QCXActivityTableViewController::view()
{
    if (!m_view) {
        auto *list = new QListWidget;
        list->setFrameShape(QFrame::NoFrame);
        m_view = list;
    }
    return m_view;
}
