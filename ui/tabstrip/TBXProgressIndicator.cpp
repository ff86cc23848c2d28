/*
 * Paints a ring of twelve spokes and moves its brightest spoke on by one every 80 ms while the
 * timer runs. Starting and stopping touch the timer alone; the hidden state is set apart from it,
 * so the strip handles both.
 */
#include "ui/tabstrip/TBXProgressIndicator.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kSpokes = 12;
}

TBXProgressIndicator::TBXProgressIndicator(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setFixedSize(16, 16);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % kSpokes;
        QWidget::update();
    });
}

void TBXProgressIndicator::startAnimation()
{
    m_timer->start();
}

void TBXProgressIndicator::stopAnimation()
{
    m_timer->stop();
}

bool TBXProgressIndicator::isAnimating() const
{
    return m_timer->isActive();
}

void TBXProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        // Steps behind the brightest spoke: at phase 2, spoke 2 has age 0 and is opaque, spoke 3
        // has age 11 and an alpha of about 0.22. Adding kSpokes keeps the remainder from going
        // negative.
        const int age = (m_phase - i + kSpokes) % kSpokes;
        QColor colour(60, 60, 60);
        colour.setAlphaF(1.0 - age / double(kSpokes) * 0.85);
        painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -3.5), QPointF(0, -6.5));
        painter.rotate(360.0 / kSpokes);
    }
}

void TBXProgressIndicator::setIndicatorHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    setVisible(!hidden);
    emit visibilityChanged();
}
