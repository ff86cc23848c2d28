#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QPainter;
class TBXTabBarControl;
class TBXTabCell;

// The look of a tab strip.
class TBXTabStyle
{
public:
    virtual ~TBXTabStyle() = default;
    virtual QString name() const = 0;
    virtual double leftMarginForTabBarControl() const = 0;
    virtual double rightMarginForTabBarControl() const = 0;
    virtual QRectF closeButtonRectForTabCell(const TBXTabCell &cell) const = 0;
    virtual QRectF iconRectForTabCell(const TBXTabCell &cell) const = 0;
    virtual QRectF labelColorRectForTabCell(const TBXTabCell &cell) const = 0;
    virtual QRectF indicatorRectForTabCell(const TBXTabCell &cell) const = 0;
    virtual QRectF objectCounterRectForTabCell(const TBXTabCell &cell) const = 0;
    virtual double minimumWidthOfTabCell(const TBXTabCell &cell) const = 0;
    virtual double desiredWidthOfTabCell(const TBXTabCell &cell) const = 0;
    virtual QString attributedObjectCountValueForTabCell(const TBXTabCell &cell) const = 0;
    virtual QString attributedStringValueForTabCell(const TBXTabCell &cell) const = 0;
    virtual void drawTabCell(QPainter &painter, const TBXTabCell &cell, const QWidget *view) const = 0;
    virtual void drawTabBar(QPainter &painter, const TBXTabBarControl &strip, const QRectF &rect) const = 0;
    virtual void drawRectForOverflowButton(QPainter &, const QAbstractButton &, const QRectF &) const {}
};

// The flat look of every strip: a light grey strip with hairlines, the selected tab lighter, a
// colour swatch at the left of a tab for its connection's label colour. Colours depend on whether
// the strip's window is the active one. Text sizes are pixel sizes, so an 11-point title fits the
// 24-high strip at any screen resolution.
class TBXKorvaneTabStyle : public TBXTabStyle
{
public:
    TBXKorvaneTabStyle();

    QString name() const override { return QStringLiteral("Korvane"); }
    double leftMarginForTabBarControl() const override { return 0; }
    double rightMarginForTabBarControl() const override { return 3; }
    QRectF closeButtonRectForTabCell(const TBXTabCell &cell) const override;
    QRectF iconRectForTabCell(const TBXTabCell &cell) const override;
    QRectF labelColorRectForTabCell(const TBXTabCell &cell) const override;
    QRectF indicatorRectForTabCell(const TBXTabCell &cell) const override;
    QRectF objectCounterRectForTabCell(const TBXTabCell &cell) const override;
    double minimumWidthOfTabCell(const TBXTabCell &cell) const override;
    // The width at which the cell shows its whole title.
    double desiredWidthOfTabCell(const TBXTabCell &cell) const override;
    QString attributedObjectCountValueForTabCell(const TBXTabCell &cell) const override;
    QString attributedStringValueForTabCell(const TBXTabCell &cell) const override;
    // The title as drawn: an edited document's begins with "* ".
    static QString shownTitle(const TBXTabCell &cell);
    void drawTabCell(QPainter &painter, const TBXTabCell &cell, const QWidget *view) const override;
    void drawTabBar(QPainter &painter, const TBXTabBarControl &strip, const QRectF &rect) const override;
    void drawRectForOverflowButton(QPainter &painter, const QAbstractButton &button,
                                   const QRectF &rect) const override;

    // Where the title is drawn in a cell, and its font and colour.
    QRectF titleRectForTabCell(const TBXTabCell &cell) const;
    static QFont titleFont();
    static QFont counterFont();
    QColor titleColor(const TBXTabCell &cell) const;

    // Device white levels of the strip (0-255), for an active window or not.
    static int stripBackground(bool windowIsActive) { return windowIsActive ? 217 : 242; }
    static int selectedTabBackground(bool windowIsActive) { return windowIsActive ? 235 : 246; }
    static int listButtonBackground(bool windowIsActive) { return windowIsActive ? 208 : 246; }
    static constexpr int kHairline = 193;

    const QPixmap &metalCloseButton() const { return m_metalCloseButton; }

private:
    void drawInteriorWithTabCell(QPainter &painter, const TBXTabCell &cell, const QWidget *view) const;

    QPixmap m_metalCloseButton;
    QPixmap m_metalCloseButtonDown;
    QPixmap m_metalCloseButtonOver;
    double m_leftMargin = 0;
};

// The strip's parts paint in greys of a device white level (0-255) at an opacity, darker while their
// window is the active one (false without a widget).
QColor tabStripWhite(int level, double alpha = 1.0);
bool tabStripWindowIsActive(const QWidget *widget);

// The label-colour key of the list menu: "%f %f %f %f" of red, green, blue and alpha.
QString colorRGBAComponent(const QColor &colour);

// The row that opens a colour group of the list menu: a swatch and a fading hairline.
class TBXKorvaneSeparatorItemView : public QWidget
{
public:
    explicit TBXKorvaneSeparatorItemView(const QColor &labelColor, QWidget *parent = nullptr);
    QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor &colour) { m_labelColor = colour; }
    QSize sizeHint() const override { return QSize(120, 16); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_labelColor;
};
