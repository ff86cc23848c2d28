#pragma once

// The window of a window controller shown in a tab. Close, title and edited state it answers
// itself; sheets, focus and key-window questions go to the tab window that shows the tab; the
// released-when-closed flag, delegate, toolbar and frame autosave always go to the controller's
// own (hidden) window. A tab that lies in no tab window (not yet added, or gone) sends everything
// to the own window.

#include "ui/tabs/KRVWindowController.h"

class KRVWindowControllerTabViewItem;

class TabControlWindowForwarder : public KRVWindow
{
    Q_OBJECT
public:
    TabControlWindowForwarder(KRVWindowControllerTabViewItem *tab, KRVOwnWindow *originalWindow,
                              QObject *parent = nullptr);

    // The window showing the tab, null when it lies in no tab window.
    QWidget *tabWindow() const;
    // The widget the last routed request went to (null before the first).
    QWidget *currentForwardTarget() const { return m_currentForwardTarget; }

    void performClose() override;
    void close() override;
    QString title() const override;
    void setTitle(const QString &title) override;
    void setDocumentEdited(bool edited) override;
    QWidget *sheetParent() override;
    QWidget *focusWidget() override;
    void makeFirstResponder(QWidget *widget) override;
    bool isKeyWindow() override;

    QMainWindow *originalWindow() const override { return m_own ? m_own->originalWindow() : nullptr; }
    void setReleasedWhenClosed(bool released) override;
    KRVWindowDelegate *delegate() const override;
    void setDelegate(KRVWindowDelegate *delegate) override;
    QToolBar *toolbar() const override;
    void setToolbar(QToolBar *toolbar) override;
    void setFrameAutosaveName(const QString &name) override;
    QString frameAutosaveName() const override;
    QString stringWithSavedFrame() const override;

    // The end of a sheet that asked whether the tab may close: the close run goes on.
    void sheetDidDismissWindowShouldClose(int returnCode);

private:
    // The tab window, or the own window when the tab lies in none; recorded as the current target.
    QWidget *route();

    QPointer<KRVWindowControllerTabViewItem> m_tab;
    QPointer<KRVOwnWindow> m_own;
    QPointer<QWidget> m_currentForwardTarget;
};
