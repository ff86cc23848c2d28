/*
 * Supplies the default behaviour of a tab document: the view is built on demand, closing is
 * allowed and nothing can be run. State setters store first and emit afterwards, so a listener
 * that reads back sees the new value. A close request travels as a notification carrying the
 * controller, which the matching tab item turns into a close.
 */
#include "ui/tabs/KRVViewController.h"

#include "platform/NotificationCenter.h"
#include "ui/tabs/KRVViewControllerTabViewItem.h"

#include <QWidget>

KRVViewController::KRVViewController(QObject *parent) : QObject(parent) {}

KRVViewController::~KRVViewController()
{
    // Null when the tab's widget tree has already destroyed the view.
    delete m_view.data();
}

QWidget *KRVViewController::view()
{
    if (!m_view) {
        // m_view is set before viewDidLoad runs, so an override may call view() without loading
        // twice.
        m_view = loadView();
        viewDidLoad();
    }
    return m_view;
}

QWidget *KRVViewController::loadView()
{
    return new QWidget;
}

KRVViewControllerTabViewItem *KRVViewController::parentItem() const
{
    return m_parentItem;
}

void KRVViewController::setParentItem(KRVViewControllerTabViewItem *item)
{
    m_parentItem = item;
}

void KRVViewController::setDocumentEdited(bool edited)
{
    if (edited == m_documentEdited)
        return;
    m_documentEdited = edited;
    emit documentEditedChanged();
}

void KRVViewController::setStatusProgressIndicator(bool running)
{
    if (running == m_runStatusProgressIndicator)
        return;
    m_runStatusProgressIndicator = running;
    emit statusProgressIndicatorChanged();
}

bool KRVViewController::isTabSelected() const
{
    return m_parentItem && m_parentItem->isSelected();
}

bool KRVViewController::tabShouldClose(KRVTabViewItem *)
{
    return true;
}

bool KRVViewController::tabShouldContinueBatchClosingWithClosingAlertReturnCode(int)
{
    return true;
}

bool KRVViewController::canRunShownEntity(const TAdmObject *, bool) const
{
    return false;
}

void KRVViewController::runShownEntity(bool, QObject *) {}

void KRVViewController::performCloseTab()
{
    NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("KRVViewControllerTabViewItemDidRequestClose"),
        QVariant::fromValue(static_cast<QObject *>(this)));
}

// Emits even when the flag is unchanged, unlike setDocumentEdited, so a new title or icon is
// announced too.
void KRVViewController::refreshTitleWithDocumentEdited(bool edited)
{
    m_documentEdited = edited;
    emit tabTitleChanged();
    emit documentEditedChanged();
    emit tabIconChanged();
}

void KRVViewController::refreshStatusString()
{
    emit statusStringChanged();
}
