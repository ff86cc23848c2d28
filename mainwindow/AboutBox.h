#pragma once

// The About panel of the application: one shared, non-modal panel with the name, the version, the
// copyright notice and a row of link buttons. Five seconds after it shows, the notice rises a point
// every 0.03 s to make room for a line of credits that scrolls once and then lets it sink back. A
// click on the texts closes the panel. Also the pieces it is made of, and the splash window.

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <functional>

class QDialog;

// A line of text that scrolls horizontally a point per tick, from a run of spaces wider than the
// view before the text to one after it, then calls back once. The padding is the run's own: the text
// stays as it was set, so every start pads it once.
class ScrollingTextView : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollingTextView(QWidget *parent = nullptr);
    void setText(const QString &text) { m_text = text; }
    QString text() const { return m_text; }
    void start();
    void stop();
    void scroll();
    void scrollX(double x);
    void setCallBack(std::function<void()> callBack) { m_callBack = std::move(callBack); }
    double currentScrollPosition() const { return m_currentScrollPosition; }
    double maxScrollPosition() const { return m_maxScrollPosition; }
    bool isScrolling() const { return m_scrollingTimer.isActive(); }
    // The line as it scrolls: the text with its padding.
    QString shownText() const { return m_shownText; }
    std::function<void(QWidget *)> clicked;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QTimer m_scrollingTimer;
    bool m_restartAtTop = false;
    double m_currentScrollPosition = 0, m_maxScrollPosition = 0, m_shownX = 0;
    QString m_text, m_shownText;
    std::function<void()> m_callBack;
};

// A text that tells its owner when it is clicked.
class TextFieldWithClick : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void(QWidget *)> clicked;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A link button: the pointing hand while the pointer is over it.
class ButtonWithPointingHandCursor : public QPushButton
{
    Q_OBJECT
public:
    explicit ButtonWithPointingHandCursor(const QString &text, QWidget *parent = nullptr);
};

// The borderless splash window: transparent, without shadow, floating, centred on the main screen.
class ASplashScreenWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ASplashScreenWindow(const QSize &size, QWidget *parent = nullptr);
};

class AboutBox : public QObject
{
    Q_OBJECT
public:
    static AboutBox *sharedInstance();

    void showPanel(QObject *sender = nullptr);
    void closePanel(QObject *sender = nullptr);
    bool isShown() const { return m_isShown; }
    QDialog *panel() const { return m_panel; }

    // The link buttons' actions: each opens the address the strings table holds under its key.
    void openLink(const QString &key);
    // The address opener (the desktop's by default).
    std::function<void(const QUrl &)> openUrl;

    // Timer targets.
    void showScrollingTextView();
    void hideScrollingTextView();
    void _moveFooterUp();
    void _moveFooterDown();
    void clickOnControl(QWidget *control);

    // The panel's moving parts, for whoever needs their geometry.
    QWidget *noticeView() const { return m_copyRightsField; }
    QWidget *socialNetworkView() const { return m_socialNetworkView; }
    ScrollingTextView *scrollingTextView() const { return m_scrollingTextView; }
    QRect upperFrameRect() const { return m_upperFrameRect; }
    QRect lowerFrameRect() const { return m_lowerFrameRect; }
    const QTimer &scrollingDelay() const { return m_scrollingDelay; }
    const QTimer &footerTimer() const { return m_footerTimer; }

private:
    AboutBox();
    void buildPanel();
    void stopTimers();

    QPointer<QDialog> m_panel;
    TextFieldWithClick *m_versionField = nullptr, *m_copyRightsField = nullptr;
    ScrollingTextView *m_scrollingTextView = nullptr;
    QWidget *m_socialNetworkView = nullptr;
    QRect m_upperFrameRect, m_lowerFrameRect;
    QTimer m_scrollingDelay, m_footerTimer;
    bool m_isShown = false;
};

// The fixed credits line.
extern const QString kAboutCredits;
