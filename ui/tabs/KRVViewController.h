#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;
class KRVTabViewItem;
class KRVViewControllerTabViewItem;
class TAdmObject;

// The base of every document shown in a tab: a controller that owns its view and answers the tab's
// questions. Subclasses give tabTitle and override what they need; each change of a shown value is
// announced with the signal of that key, which the tab item passes on.
//
// A controller without a parent is owned by its tab item and deleted (later) with it.
class KRVViewController : public QObject
{
    Q_OBJECT
public:
    explicit KRVViewController(QObject *parent = nullptr);
    ~KRVViewController() override;

    // The view, made by loadView on first use.
    QWidget *view();
    bool isViewLoaded() const { return m_view != nullptr; }

    KRVViewControllerTabViewItem *parentItem() const;
    void setParentItem(KRVViewControllerTabViewItem *item);

    // The tab's label.
    virtual QString tabTitle() const = 0;
    // The window's title while this tab is selected.
    virtual QString tabWindowTitle() const { return tabTitle(); }
    virtual QIcon tabIcon() const { return QIcon(); }
    // A busy indicator spins on the tab while true.
    virtual bool isProcessing() const { return false; }
    virtual bool isDocumentEdited() const { return m_documentEdited; }
    void setDocumentEdited(bool edited);
    virtual bool statusProgressIndicator() const { return m_runStatusProgressIndicator; }
    bool isTabSelected() const;

    // Asked before the tab closes; false refuses. A refusing controller either answers an alert from
    // tabClosingAlert (shown window-modal; its result goes to
    // tabShouldContinueBatchClosingWithClosingAlertReturnCode) or opens its own window-modal sheet
    // and ends it with the tab manager's continueClosingPendingTabs or cancelClosingPendingTabs.
    virtual bool tabShouldClose(KRVTabViewItem *item);
    // True after a refusal that started work whose end answers as a sheet would (a save before the
    // commit question): the close of tabs waits for that answer instead of ending.
    virtual bool tabCloseAnswersLater() const { return false; }
    // Owned by the caller once answered; null for none.
    virtual QDialog *tabClosingAlert() { return nullptr; }
    virtual bool tabShouldContinueBatchClosingWithClosingAlertReturnCode(int returnCode);
    virtual void tabWillClose() {}
    virtual void tabDidSelect() {}
    virtual void tabDidUnselect() {}
    virtual void tabWindowDidBecomeKey(QWidget *window) { Q_UNUSED(window); }
    virtual void tabWindowDidResignKey(QWidget *window) { Q_UNUSED(window); }

    // Optional answers: the status-bar text while selected, the colour of the document's connection
    // (invalid for none) and a bar for the bottom of the tab (null for none).
    virtual QString statusString() const { return QString(); }
    virtual QColor labelColor() const { return QColor(); }
    virtual QWidget *bottomBarView() { return nullptr; }

    // Whether the document shows object and can run it (debug it when debug), and the run itself.
    virtual bool canRunShownEntity(const TAdmObject *object, bool debug) const;
    virtual void runShownEntity(bool debug, QObject *sender);

    // Asks the tab to close, with every check of a user's close.
    void performCloseTab();
    // Stores the edited state and announces title, edited state and icon again.
    void refreshTitleWithDocumentEdited(bool edited);
    void refreshStatusString();

signals:
    void statusStringChanged();
    void statusProgressIndicatorChanged();
    void tabTitleChanged();
    void tabIconChanged();
    void documentEditedChanged();
    void isProcessingChanged();

protected:
    // Makes the view; the default is an empty widget.
    virtual QWidget *loadView();
    virtual void viewDidLoad() {}
    void setStatusProgressIndicator(bool running);

private:
    QPointer<QWidget> m_view;
    QPointer<KRVViewControllerTabViewItem> m_parentItem;
    bool m_documentEdited = false;
    bool m_runStatusProgressIndicator = false;
};
