#pragma once

// A document written as a window controller: it owns a window of its own (toolbar and central
// widget) and talks to "its window" only through KRVWindow. While the document is shown in a tab,
// its window is a TabControlWindowForwarder that sends each request to the tab window or to the
// hidden own window; otherwise it is the own window itself.

#include <QColor>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class KRVWindowController;
class QToolBar;
class TAdmObject;

// What a window asks of its delegate; the defaults let it close.
class KRVWindowDelegate
{
public:
    virtual ~KRVWindowDelegate() = default;
    virtual bool windowShouldClose(KRVWindowController *controller)
    {
        Q_UNUSED(controller);
        return true;
    }
    // After a refusal: the work it started answers the close later (see KRVViewController).
    virtual bool windowCloseAnswersLater() const { return false; }
};

// The window a controller talks to.
class KRVWindow : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Closes with every check of a user's close (the delegate's windowShouldClose included).
    virtual void performClose() = 0;
    virtual void close() = 0;
    virtual QString title() const = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void setDocumentEdited(bool edited) = 0;
    // The parent of window-modal dialogs.
    virtual QWidget *sheetParent() = 0;
    virtual QWidget *focusWidget() = 0;
    virtual void makeFirstResponder(QWidget *widget) = 0;
    virtual bool isKeyWindow() = 0;

    // Always the controller's own window.
    virtual QMainWindow *originalWindow() const = 0;
    virtual void setReleasedWhenClosed(bool released) = 0;
    virtual KRVWindowDelegate *delegate() const = 0;
    virtual void setDelegate(KRVWindowDelegate *delegate) = 0;
    virtual QToolBar *toolbar() const = 0;
    virtual void setToolbar(QToolBar *toolbar) = 0;
    virtual void setFrameAutosaveName(const QString &name) = 0;
    virtual QString frameAutosaveName() const = 0;
    // The own window's frame as "x y w h".
    virtual QString stringWithSavedFrame() const = 0;
};

// The own window, answered directly.
class KRVOwnWindow : public KRVWindow
{
    Q_OBJECT
public:
    KRVOwnWindow(KRVWindowController *controller, QMainWindow *window);

    void performClose() override;
    void close() override;
    QString title() const override;
    void setTitle(const QString &title) override;
    void setDocumentEdited(bool edited) override;
    QWidget *sheetParent() override { return m_window; }
    QWidget *focusWidget() override;
    void makeFirstResponder(QWidget *widget) override;
    bool isKeyWindow() override;

    QMainWindow *originalWindow() const override { return m_window; }
    void setReleasedWhenClosed(bool released) override;
    KRVWindowDelegate *delegate() const override { return m_delegate; }
    void setDelegate(KRVWindowDelegate *delegate) override { m_delegate = delegate; }
    QToolBar *toolbar() const override;
    void setToolbar(QToolBar *toolbar) override;
    void setFrameAutosaveName(const QString &name) override { m_frameAutosaveName = name; }
    QString frameAutosaveName() const override { return m_frameAutosaveName; }
    QString stringWithSavedFrame() const override;

private:
    QPointer<KRVWindowController> m_controller;
    QPointer<QMainWindow> m_window;
    KRVWindowDelegate *m_delegate = nullptr;
    QString m_frameAutosaveName;
};

class KRVWindowController : public QObject
{
    Q_OBJECT
public:
    explicit KRVWindowController(QObject *parent = nullptr);
    ~KRVWindowController() override;

    // The window of its own, made by loadWindow on first use.
    QMainWindow *ownWindow();
    KRVOwnWindow *ownWindowAccess();
    // The window requests go to: the forwarder while in a tab, else the own window.
    KRVWindow *window();
    void setWindow(KRVWindow *window);

    // Optional answers of the document: its connection's colour (invalid for none), the status text
    // while its tab is selected, whether it is busy, and a bar for the bottom of its tab.
    virtual QColor labelColor() const { return QColor(); }
    virtual QString statusString() const { return QString(); }
    virtual bool statusProgressIndicator() const { return false; }
    virtual QWidget *bottomBarView() { return nullptr; }
    // The schema or connection the document works in: a new query made from its tab window's add
    // button goes there. Null for a document of none.
    virtual std::shared_ptr<TAdmObject> documentHolder() const { return nullptr; }
    virtual void windowDidBecomeMain() {}
    virtual void windowDidBecomeKey() {}
    virtual void windowDidResignMain() {}
    virtual void windowDidResignKey() {}
    virtual void sheetDidDismissWindowShouldClose(int returnCode) { Q_UNUSED(returnCode); }

    // Announces that the own window is about to close ("NSWindowWillCloseNotification" with the own
    // window as object, and windowWillClose).
    void postWindowWillClose();

signals:
    void windowWillClose();
    void statusStringChanged();
    void statusProgressIndicatorChanged();
    void labelColorChanged();

protected:
    // Makes the own window; the default has an empty central widget.
    virtual QMainWindow *loadWindow();

private:
    QPointer<QMainWindow> m_ownWindow;
    KRVOwnWindow *m_ownWindowAccess = nullptr;
    QPointer<KRVWindow> m_window;
};
