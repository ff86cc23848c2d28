#pragma once

// The texts a widget draws, as it draws them (an elided text with its ellipsis): the widget renders onto
// a device whose engine keeps each text item and draws nothing else.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QWidget>

class DrawnTextsEngine : public QPaintEngine
{
public:
    DrawnTextsEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class DrawnTextsDevice : public QPaintDevice
{
public:
    explicit DrawnTextsDevice(QSize size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        case PdmNumColors:
            return INT_MAX;
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        default:
            return 96; // the dots per inch
        }
    }

private:
    QSize m_size;
    mutable DrawnTextsEngine m_engine;
};

// The texts the widget draws, in the order it draws them.
inline QStringList DrawnTexts(QWidget *widget)
{
    DrawnTextsDevice device(widget->size());
    widget->render(&device);
    return device.texts();
}
