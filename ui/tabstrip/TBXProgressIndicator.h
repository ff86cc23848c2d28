#pragma once

#include <QWidget>

class QTimer;

// The small spinning busy indicator of a tab cell (16 x 16), hidden until its tab is processing.
class TBXProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit TBXProgressIndicator(QWidget *parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const;

    // The indicator's own hidden state, kept apart from the widget's visibility (which also depends
    // on the strip being shown).
    bool isIndicatorHidden() const { return m_hidden; }
    void setIndicatorHidden(bool hidden);

signals:
    // Shown or hidden: the strip lays itself out again.
    void visibilityChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    int m_phase = 0;
    bool m_hidden = true;
};
