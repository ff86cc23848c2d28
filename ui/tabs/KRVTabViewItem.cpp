/*
 * Holds one tab's widgets and label, and renders its drag picture. The constructor nests a content
 * container in an outer layout widget, and setTabContentView later puts the document's view into
 * that container and starts listening for colour changes. A colour notification redraws the strip
 * and, when isSelected holds, also changes the window icon.
 */
#include "ui/tabs/KRVTabViewItem.h"

#include "platform/NotificationCenter.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabstrip/TBXTabBarControl.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

KRVTabViewItem::KRVTabViewItem(QObject *identifier, QObject *parent)
    : QObject(parent), m_identifier(identifier), m_itemLayoutView(new QWidget),
      m_itemContentContainer(nullptr)
{
    auto *layout = new QVBoxLayout(m_itemLayoutView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_itemContentContainer = new QWidget(m_itemLayoutView);
    auto *contentLayout = new QVBoxLayout(m_itemContentContainer);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_itemContentContainer);
}

KRVTabViewItem::~KRVTabViewItem()
{
    if (m_colorObserver)
        NotificationCenter::defaultCenter().removeObserver(m_colorObserver);
    // The QPointer is null if a parent widget has already destroyed the view, and the delete then
    // does nothing. Otherwise the whole widget tree goes with it, including a content view still
    // inside.
    delete m_itemLayoutView.data();
}

void KRVTabViewItem::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit labelChanged();
}

bool KRVTabViewItem::isSelected() const
{
    return m_tabView && m_tabView->selectedTabViewItem() == this;
}

void KRVTabViewItem::setTabContentView(QWidget *view)
{
    if (!view)
        return;
    m_tabContentView = view;
    m_itemContentContainer->layout()->addWidget(view);
    if (!m_colorObserver) {
        m_colorObserver = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("TAdmServerColorDidChange"), this,
            [this](const Notification &) { serverColorDidChange(); });
    }
}

void KRVTabViewItem::serverColorDidChange()
{
    TabControlView *tabControl = m_tabView ? m_tabView->tabControl() : nullptr;
    if (!tabControl)
        return;
    tabControl->tabBar()->updateTabBar();
    // Only the selected tab speaks for the window; another tab's colour would mark the wrong document.
    if (isSelected())
        tabControl->updateWindowIcon(icon(), labelColor());
}

// The longer side becomes 128 and the other keeps the ratio: 800x600 gives 128x96, and a square
// takes the last branch as 128x128. A very thin content such as 1000x3 rounds to 128x0, which
// dragImage treats as empty.
QSize TabDragImageSize(const QSize &contentSize)
{
    if (contentSize.isEmpty())
        return QSize();
    const double width = contentSize.width();
    const double height = contentSize.height();
    if (width > height)
        return QSize(128, int(std::lround(height / width * 128)));
    return QSize(int(std::lround(width / height * 128)), 128);
}

QPixmap KRVTabViewItem::dragImage() const
{
    QWidget *content = m_tabContentView ? m_tabContentView.data() : m_itemLayoutView.data();
    const QSize size = TabDragImageSize(content->size());
    if (size.isEmpty())
        return QPixmap();
    const QPixmap snapshot = content->grab();
    QPixmap image(size);
    const QWidget *window = m_tabView ? m_tabView->window() : content->window();
    image.fill(window->palette().color(QPalette::Window));
    QPainter painter(&image);
    // The fill has to come first, because SourceAtop paints only where the target already has
    // alpha. At 0.9 opacity a tenth of the background shows through.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setOpacity(0.9);
    painter.drawPixmap(image.rect(), snapshot);
    return image;
}
