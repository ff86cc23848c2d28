/*
 * Keeps a tab's cell in step with its tab view item: each notice from the item makes the cell copy
 * the item's state afresh and then ask the strip for a layout pass. The bindings last until
 * unbind(), which the destructor also calls.
 */
#include "ui/tabstrip/TBXTabCell.h"

#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabstrip/TBXProgressIndicator.h"
#include "ui/tabstrip/TBXTabBarControl.h"

TBXTabCell::TBXTabCell(TBXTabBarControl *strip, KRVTabViewItem *item) : m_strip(strip), m_item(item)
{
    if (strip) {
        m_indicator = new TBXProgressIndicator(strip);
        connect(m_indicator, &TBXProgressIndicator::visibilityChanged, this, &TBXTabCell::askStripToUpdate);
    }
    if (!item)
        return;
    // This first pull asks for no layout pass, so creating a cell does not lay out the strip.
    pullFromItem();
    const auto follow = [this] {
        pullFromItem();
        askStripToUpdate();
    };
    m_bindings << connect(item, &KRVTabViewItem::labelChanged, this, follow)
               << connect(item, &KRVTabViewItem::iconChanged, this, follow)
               << connect(item, &KRVTabViewItem::isProcessingChanged, this, follow)
               << connect(item, &KRVTabViewItem::documentEditedChanged, this, follow)
               << connect(item, &KRVTabViewItem::objectCountChanged, this, follow);
}

TBXTabCell::~TBXTabCell()
{
    unbind();
}

void TBXTabCell::setTitle(const QString &title)
{
    m_title = title;
}

bool TBXTabCell::isIndicatorHidden() const
{
    return !m_indicator || m_indicator->isIndicatorHidden();
}

void TBXTabCell::pullFromItem()
{
    if (!m_item)
        return;
    // Any later notice from the item, even a changed count, overwrites a title given through
    // setTitle().
    m_title = m_item->label();
    hasIcon = !m_item->icon().isNull();
    count = m_item->objectCount();
    isEdited = m_item->isDocumentEdited();
    if (m_indicator) {
        const bool processing = m_item->isProcessing();
        // Bound as one: the spinner shows and turns exactly while the item is processing.
        QSignalBlocker blocker(m_indicator);
        m_indicator->setIndicatorHidden(!processing);
        if (processing)
            m_indicator->startAnimation();
        else
            m_indicator->stopAnimation();
    }
}

void TBXTabCell::askStripToUpdate()
{
    if (m_strip)
        m_strip->updateTabBar();
}

void TBXTabCell::unbind()
{
    for (const QMetaObject::Connection &binding : std::as_const(m_bindings))
        disconnect(binding);
    m_bindings.clear();
    // The indicator is a child of the strip, not of the cell, so it must be deleted here or it
    // would outlive the cell. Clearing the pointer and the list makes a second call harmless.
    delete m_indicator;
    m_indicator = nullptr;
}
