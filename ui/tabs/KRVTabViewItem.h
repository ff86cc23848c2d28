#pragma once

#include "ui/tabs/TabControlTabView.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QWidget;

// Display properties of a tab that the items fill in (the items use only icon).
struct KRVTabPropertyContainer
{
    bool isProcessing = false;
    QIcon icon;
    QString iconName;
    QPixmap largeImage;
    qint64 objectCount = 0;
    bool isEdited = false;
};

// One tab of a tab window: lays the document's view out in its own view and answers what the strip
// and the window ask. The identifier is the object the tab shows (the document's controller). The
// item's signals announce the state the strip and the window follow.
//
// Items are deleted with deleteLater once their tab has closed, never inside the close itself.
class KRVTabViewItem : public QObject
{
    Q_OBJECT
public:
    explicit KRVTabViewItem(QObject *identifier, QObject *parent = nullptr);
    ~KRVTabViewItem() override;

    QObject *identifier() const { return m_identifier; }
    // The item's own view; the tab view shows it while the tab is selected.
    QWidget *view() const { return m_itemLayoutView; }

    QString label() const { return m_label; }
    void setLabel(const QString &label);

    // The tab view that holds the item, null when it lies in none.
    TabControlTabView *tabView() const { return m_tabView; }
    void setTabView(TabControlTabView *tabView) { m_tabView = tabView; }
    // True for the selected tab of its tab view.
    bool isSelected() const;

    bool canClose() const { return m_canClose; }
    void setCanClose(bool canClose) { m_canClose = canClose; }
    bool canDrag() const { return m_canDrag; }
    void setCanDrag(bool canDrag) { m_canDrag = canDrag; }

    // Fills the content container with view; called once per item.
    void setTabContentView(QWidget *view);
    QWidget *tabContentView() const { return m_tabContentView; }

    KRVTabPropertyContainer &property() { return m_property; }
    const KRVTabPropertyContainer &property() const { return m_property; }

    virtual QString statusString() const { return QString(); }
    virtual QColor labelColor() const { return m_highlightColor; }
    virtual QString tabWindowTitle() const { return tabTitle(); }
    virtual QString tabTitle() const { return QString(); }
    virtual bool isDocumentEdited() const { return false; }
    virtual QIcon tabIcon() const { return QIcon(); }
    virtual QIcon icon() const { return tabIcon(); }
    virtual bool isProcessing() const { return false; }
    virtual qint64 objectCount() const { return m_property.objectCount; }

    // The image the strip drags: the content scaled to 128 on its longer side over the window's
    // background.
    virtual QPixmap dragImage() const;

    // The colour of a connection changed: the strip redraws, and the window's mark follows when this
    // is the selected tab.
    void serverColorDidChange();

signals:
    void labelChanged();
    void statusStringChanged();
    void tabTitleChanged();
    void tabIconChanged();
    void iconChanged();
    void documentEditedChanged();
    void isProcessingChanged();
    void objectCountChanged();

protected:
    QWidget *contentContainer() const { return m_itemContentContainer; }
    // Replaces the content container (an item kind that lays its view out differently).
    void setContentContainer(QWidget *container) { m_itemContentContainer = container; }

private:
    QPointer<QObject> m_identifier;
    QString m_label;
    KRVTabPropertyContainer m_property;
    QPointer<QWidget> m_itemLayoutView;
    QWidget *m_itemContentContainer;
    QPointer<QWidget> m_tabContentView;
    QPointer<TabControlTabView> m_tabView;
    bool m_canClose = true;
    bool m_canDrag = true;
    QColor m_highlightColor;
    quint64 m_colorObserver = 0;
};

// The size of a drag image for content of that size: 128 on the longer side.
QSize TabDragImageSize(const QSize &contentSize);
