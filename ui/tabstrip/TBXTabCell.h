#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class KRVTabViewItem;
class TBXProgressIndicator;
class TBXTabBarControl;

// One tab of the strip: where it is, what state it has, and the tab item it stands for. The cell
// follows its item's label, icon, busy, edited and count signals and asks the strip to lay out
// again on each change. Its look comes entirely from the strip's style.
class TBXTabCell : public QObject
{
    Q_OBJECT
public:
    // A cell bound to item in strip; either may be null (a drag placeholder has no item, a cell
    // drawn on its own no strip).
    TBXTabCell(TBXTabBarControl *strip, KRVTabViewItem *item);
    ~TBXTabCell() override;

    TBXTabBarControl *controlView() const { return m_strip; }
    KRVTabViewItem *representedObject() const { return m_item; }

    QRectF frame;
    bool state = false; // on for the selected tab
    bool pressed = false;
    bool highlighted = false; // pointer over the cell
    bool hasCloseButton = true;
    bool closeButtonSuppressed = false;
    bool closeButtonPressed = false;
    bool closeButtonOver = false;
    bool hasIcon = false;
    qint64 count = 0;
    bool isEdited = false;
    bool isPlaceholder = false;
    bool isResizable = true;
    bool isEnabled = true;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    void setCanAutoresize(bool resizable) { isResizable = resizable; }

    TBXProgressIndicator *indicator() const { return m_indicator; }
    bool isIndicatorHidden() const;

    // Drops the item's connections and the indicator (removeTabForCell:).
    void unbind();

private:
    void pullFromItem();
    void askStripToUpdate();

    QPointer<TBXTabBarControl> m_strip;
    QPointer<KRVTabViewItem> m_item;
    QString m_title;
    TBXProgressIndicator *m_indicator = nullptr;
    QList<QMetaObject::Connection> m_bindings;
};
