#pragma once

// A flat, light window without the platform's title bar: a white background with rounded corners, a
// 50-point grey title bar with the centred title and its own close button. Dragging the title bar
// moves the window; only Close is offered of the window's commands.

#include <QDialog>
#include <QPushButton>

class KRVBorderlessWindowTitleBar;

class KRVBorderlessWindow : public QDialog
{
    Q_OBJECT
public:
    explicit KRVBorderlessWindow(QWidget *parent = nullptr);

    QWidget *titleBarView() const;
    // Where the window's own views go, under the title bar.
    QWidget *contentView() const { return m_content; }
    // Only the close command is enabled ("performClose:"); minimise, zoom and the rest are not.
    static bool validateMenuItem(const QString &action);
    // Closes at once, without asking anyone.
    void performClose();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KRVBorderlessWindowTitleBar *m_titleBar = nullptr;
    QWidget *m_content = nullptr;
};

// The title bar: grey with rounded top corners and a line along its bottom edge.
class KRVBorderlessWindowTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit KRVBorderlessWindowTitleBar(QWidget *window, QWidget *parent);
    QPushButton *closeButton() const { return m_closeButton; }
    QPushButton *title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_title = nullptr;
    QPushButton *m_closeButton = nullptr;
};

// The close button: "Button_Close", "btnCloseBlue" under the pointer, "btnCloseGrey" while pressed.
class KRVBorderlessWindowCloseButton : public QPushButton
{
    Q_OBJECT
public:
    explicit KRVBorderlessWindowCloseButton(QWidget *parent);
    // The image name the button shows now.
    QString imageName() const { return m_imageName; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showImage(const QString &name);
    QString m_imageName;
    bool m_inside = false;
};
