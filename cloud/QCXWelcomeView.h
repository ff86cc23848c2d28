#pragma once

// The welcome window of the cloud service: two pages the user turns with arrows or dots, a sign-in
// and a create-account button. Preparing it records that it was shown; it deletes itself when
// closed.

#include <QWidget>
#include <functional>

class QPropertyAnimation;
class QPushButton;

// A row of page dots: the current one darker, a pressed one mid grey; a click on a dot reports its
// index when the button comes up over it.
class QCXPageControl : public QWidget
{
    Q_OBJECT
public:
    explicit QCXPageControl(QWidget *parent = nullptr);
    void setNumberOfPages(int pages);
    int numberOfPages() const { return m_pages; }
    void setCurrentPage(int page);
    int currentPage() const { return m_current; }
    // The dot's rectangle in the widget.
    QRect dotRect(int page) const;
    QSize sizeHint() const override;

signals:
    void didSelectPageAtIndex(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int pageAt(const QPoint &point) const;

    int m_pages = 0;
    int m_current = 0;
    int m_pressed = -1;
};

class QCXWelcomeView : public QWidget
{
    Q_OBJECT
public:
    // openAccountWindow opens the account window (modally, at the new-account panel when asked)
    // once the welcome window has closed.
    explicit QCXWelcomeView(std::function<void(bool newAccount)> openAccountWindow,
                            QWidget *parent = nullptr);

    void PrepareShow();
    void showPageAtNum(int page);
    void previousPage();
    void nextPage();
    // A dot clicked: one page towards it.
    void pageControlDidSelectPageAtIndex(int page);
    int currentPageNum() const { return m_currentPageNum; }
    QPushButton *leftArrow() const { return btnLeft; }
    QPushButton *rightArrow() const { return btnRight; }
    QCXPageControl *pageControl() const { return m_control; }
    // The row of pages side by side, moved inside its clipping container to show one.
    QWidget *pageStrip() const { return m_strip; }
    QWidget *pageContainer() const { return containerView; }

    void loginBtnAction();
    void newAccBtnAction();

protected:
    // The arrows show while the pointer is over the window and go when it leaves.
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void openAccountWindow(bool newAccount);
    // The arrows at the side edges, centred on the height; the dots centred, a fixed distance above
    // the bottom.
    void placeArrowsAndDots();
    // Moves the strip to show the page: slid over 0.25 s, or at once.
    void slideToPage(int page, bool animated);

    std::function<void(bool)> m_openAccountWindow;
    QWidget *containerView = nullptr;
    QWidget *m_strip = nullptr;
    QPropertyAnimation *m_slide = nullptr;
    QCXPageControl *m_control = nullptr;
    QPushButton *btnLeft = nullptr;
    QPushButton *btnRight = nullptr;
    int m_currentPageNum = 0;
    int totalNumOfPages = 0;
};
