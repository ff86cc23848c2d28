#pragma once

// The About panel of the application: one shared, non-modal panel with the name, the version and
// the copyright notice.

#include <QObject>
#include <QPointer>

class QDialog;

class AboutBox : public QObject
{
    Q_OBJECT
public:
    static AboutBox *sharedInstance();

    void showPanel(QObject *sender = nullptr);
    void closePanel(QObject *sender = nullptr);
    bool isShown() const { return m_isShown; }
    QDialog *panel() const { return m_panel; }

private:
    AboutBox() = default;
    void buildPanel();

    QPointer<QDialog> m_panel;
    bool m_isShown = false;
};
