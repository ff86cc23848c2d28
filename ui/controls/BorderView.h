#pragma once

// Small drawing views the windows place: the seamless texture, a panel with partial edge lines, the
// 28-point top bar with its image buttons, a rounded focus panel and the content of a tile button.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPushButton>
#include <QWidget>

class QComboBox;
class QLabel;
class QPainter;

// Lays the application's seamless texture over rect at the opacity; nothing at opacity 0.
void drawSeamlessTexture(double alpha, QPainter &painter, const QRectF &rect);
// The texture image "seamlesstexture_transparent".
QImage SeamlessTextureImage();

// Edge bits of BorderView: 1 left, 2 bottom, 4 right, 8 top.
enum BorderViewEdge : qint64 { BorderLeft = 1, BorderBottom = 2, BorderRight = 4, BorderTop = 8 };

// The drawn fraction of each edge, centred on it.
struct BorderProportions
{
    float minX = 1.0f, minY = 1.0f, maxX = 1.0f, maxY = 1.0f;
};

// The edge segments of a BorderView of the size, in widget coordinates (y grows downwards, so the
// bottom edge lies at height - 0.5). Each line's centre lies 0.5 inside its edge.
QList<QLineF> BorderViewEdgeLines(qint64 flags, const BorderProportions &proportions, const QSizeF &size);

class BorderView : public QWidget
{
    Q_OBJECT
public:
    explicit BorderView(QWidget *parent = nullptr);

    qint64 border() const { return m_borderFlag; }
    void setBorder(qint64 flags) { m_borderFlag = flags; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color) { m_borderColor = color; }
    double borderWidth() const { return m_lineWidth; }
    void setBorderWidth(double width) { m_lineWidth = width; }
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor &color) { m_bgColor = color; }
    QImage bgImage() const { return m_bgImage; }
    void setBgImage(const QImage &image) { m_bgImage = image; }
    double seamlessTextureAlpha() const { return m_seamlessAlpha; }
    void setSeamlessTextureAlpha(double alpha) { m_seamlessAlpha = alpha; }
    // Edge numbers of the platform: 1 bottom, 2 right, 3 top, anything else the left edge.
    void setBorderProportion(double fraction, quint64 edge);
    BorderProportions borderProportion() const { return m_borderProportion; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_borderFlag = 0;
    QColor m_borderColor = Qt::black;
    double m_lineWidth = 1.0;
    BorderProportions m_borderProportion;
    QColor m_bgColor;
    QImage m_bgImage;
    double m_seamlessAlpha = 0;
};

// The x positions of a top bar's visible buttons, in order: from the left, or centred when the
// alignment is 1 and they fit.
QList<int> TopBarButtonPositions(const QList<int> &visibleWidths, int alignment, int barWidth);

class TopBarButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TopBarButton(QWidget *parent = nullptr);
    // Always the small control size; requests to change it are ignored.
    int controlSize() const { return 1; }
    void setControlSize(int) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TopBar : public QWidget
{
    Q_OBJECT
public:
    static int TopBarHeight() { return 28; }
    explicit TopBar(QWidget *parent = nullptr);

    int buttonAlignment() const { return m_buttonAlignment; }
    void setButtonAlignment(int alignment);
    // New buttons are appended and not laid out until tile() or a resize.
    TopBarButton *addButton();
    QComboBox *addPopUpButton(bool pullsDown, double width);
    void tile();
    // The button's image frame: the frame less one point at its right end.
    static QRect drawTopBarButtonWithFrame(const QRect &frame, QWidget *view, int state);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_buttonAlignment = 0;
};

// A rounded rectangle inset by the line width, with corner radius radius.
QPainterPath RoundedBorderPath(const QRectF &rect, double lineWidth, double radius);

class RoundedGradientView : public QWidget
{
    Q_OBJECT
public:
    explicit RoundedGradientView(QWidget *parent = nullptr);
    void setRadius(double radius) { _radius = radius; }
    void setLineWidth(double width) { _lineWidth = width; }
    void setBoundaryLocation(double location) { _boundaryLocation = location; }
    void setUpperColor(const QColor &color) { _upperColor = color; }
    void setLowerColor(const QColor &color) { _lowerColor = color; }
    void setIsFocused(bool focused) { m_isFocused = focused; }
    bool isFocused() const { return m_isFocused; }
    QPainterPath borderPathWithRect(const QRectF &rect) const
    {
        return RoundedBorderPath(rect, _lineWidth, _radius);
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _radius = 10;
    QColor _upperColor = Qt::white;
    QColor _lowerColor = Qt::lightGray;
    double _boundaryLocation = 1.0;
    double _lineWidth = 1.0;
    bool m_isFocused = false;
};

// The content of a tile button: image at the left, bold title and a wrapping subtitle beside it.
class ButtonContentView : public QWidget
{
    Q_OBJECT
public:
    explicit ButtonContentView(QWidget *parent = nullptr);
    void setImage(const QImage &image);
    void setTitle(const QString &title);
    void setSubTitle(const QString &subTitle);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *_imageView;
    QLabel *_titleTextField;
    QLabel *_subTitleTextField;
};
