#pragma once

// Text views of the toolkit: one with a "wordwrap" switch in its context menu, one that reports
// clicks, a read-only one whose links open on click (web and mail addresses only), and one that
// reports its mouse to a delegate instead of acting (rows of an activity list).

#include <QTextEdit>
#include <QUrl>
#include <functional>

class QMenu;

// Soft line wrapping on or off; the owner may replace the context menu.
class CustomTextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit CustomTextView(QWidget *parent = nullptr);

    bool wordWrap() const { return m_isWordWrap; }
    void setWordWrap(bool wrap);
    // The context menu with its "wordwrap" entry ticked as the view wraps.
    QMenu *menu();
    // Answers the menu to show instead of the view's own (which it is given).
    using MenuHook = std::function<QMenu *(QContextMenuEvent *, CustomTextView *, QMenu *)>;
    void setMenuHook(MenuHook hook) { m_menuHook = std::move(hook); }
    void toggleWordWrap() { setWordWrap(!m_isWordWrap); }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_isWordWrap = true;
    MenuHook m_menuHook;
};

// A text view that reports a click on it.
class TextViewWithClick : public QTextEdit
{
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

signals:
    void clickOnControl();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// Opens a link of a text: web and mail addresses only; anything else beeps and opens nothing.
bool OpenLinkURL(const QUrl &url);

// A read-only text whose link runs open on a click and show the pointing hand on hover. A click
// where there is no text does nothing at all.
class TextViewWithLink : public TextViewWithClick
{
    Q_OBJECT
public:
    explicit TextViewWithLink(QWidget *parent = nullptr);

    // The character under a point of the viewport, -1 where there is none.
    int characterIndexAt(const QPoint &point) const;
    // The link of the character at index ("" for none).
    QString linkAt(int index) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool isSelectable() const;
};

class LinkedTextView;
class LinkedTextViewDelegate
{
public:
    virtual ~LinkedTextViewDelegate() = default;
    virtual void didMouseDownOnTextView(LinkedTextView *, int index) { Q_UNUSED(index); }
    virtual void didMouseMovedOnTextView(LinkedTextView *, int index, const QPoint &windowPoint)
    {
        Q_UNUSED(index);
        Q_UNUSED(windowPoint);
    }
    virtual void didMouseExitedOnTextView() {}
    // Answers whether it handles scrolling (then the table around the view scrolls).
    virtual bool didMouseScrolledOnTextView() { return false; }
};

// Reports its mouse to a delegate, only while its window is active; scrolling reaches the table
// whose cell it is in, and nothing else.
class LinkedTextView : public TextViewWithLink
{
    Q_OBJECT
public:
    using TextViewWithLink::TextViewWithLink;
    LinkedTextViewDelegate *customDelegate() const { return m_delegate; }
    void setCustomDelegate(LinkedTextViewDelegate *delegate) { m_delegate = delegate; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    LinkedTextViewDelegate *m_delegate = nullptr;
};
