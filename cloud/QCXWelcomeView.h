#pragma once

// The welcome window of the cloud service: two pages the user turns with arrows or dots, a sign-in
// and a create-account button. Preparing it records that it was shown; it deletes itself when
// closed.

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

class QCXWelcomeView : public QWidget
{
    Q_OBJECT
public:
    // openAccountWindow opens the account window (modally) once the welcome window has closed.
    explicit QCXWelcomeView(std::function<void()> openAccountWindow, QWidget *parent = nullptr);

    void PrepareShow();
    void showPageAtNum(int page);
    void previousPage();
    void nextPage();
    // A dot clicked: one page towards it.
    void pageControlDidSelectPageAtIndex(int page);
    int currentPageNum() const { return m_currentPageNum; }
    QPushButton *leftArrow() const { return btnLeft; }
    QPushButton *rightArrow() const { return btnRight; }

    void loginBtnAction();
    void newAccBtnAction();

private:
    std::function<void()> m_openAccountWindow;
    QStackedWidget *containerView = nullptr;
    QLabel *m_dots = nullptr;
    QPushButton *btnLeft = nullptr;
    QPushButton *btnRight = nullptr;
    int m_currentPageNum = 0;
    int totalNumOfPages = 0;
};
