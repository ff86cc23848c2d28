#pragma once

#include <QDialog>

// The base of modal dialog controllers: the dialog runs application-modal and answers the action the
// user ended it with. Subclasses set userAction before they close or stop the dialog; a dialog closed
// from its title bar answers whatever userAction held (0 unless something set it).
class KRVModalWindowController : public QDialog
{
    Q_OBJECT
public:
    explicit KRVModalWindowController(QWidget *parent = nullptr);

    qint64 runModal();
    qint64 userAction() const { return m_userAction; }
    void setUserAction(qint64 action) { m_userAction = action; }

private:
    qint64 m_userAction = 0;
};
