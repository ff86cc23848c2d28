#pragma once

// The panel behind the import wizard's step list: the window colour with a light rounded frame
// around the step list, which sits on it without a background of its own.

#include <QWidget>

class WizardBackground : public QWidget
{
public:
    explicit WizardBackground(QWidget *parent = nullptr) : QWidget(parent) {}
    // The framed view, a child of this panel; not owned.
    void setContentView(QWidget *view) { m_contentView = view; }
    QWidget *contentView() const { return m_contentView; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_contentView = nullptr;
};
