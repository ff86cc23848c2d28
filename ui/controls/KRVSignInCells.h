#pragma once

// Buttons, fields and pop-ups in the flat sign-in look: text-only buttons, blue filled and
// blue-bordered buttons, fields with a light rounded border, pop-ups that show only their title, and
// the cloud account's avatar with its storage warning badge.

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>

class QAbstractButton;

// The badge of a used share of the quota: "Warning_Reach90" from 0.9 (single precision) below 1,
// "Warning_Exceed" at exactly 1, none below 0.9 or above 1.
QString KRVLoginAvatarBadgeImageName(double percentageUsed);
// The badge's rectangle in a cell of the height: 1 point left of the cell, its lower edge 1 point
// below the cell's lower edge.
QRectF KRVLoginAvatarBadgeRect(double cellHeight, const QSizeF &image);
// Where the avatar's image stands on its button: the button's icon as its style places it (above a title
// under it), or the whole button when it shows no image.
QRect KRVLoginAvatarImageRect(const QAbstractButton &button);
// A title-only pop-up's size: the title width cut to whole points plus 16 for the arrows, and the
// title height cut likewise (or the platform's height).
QSize KRVPopUpCellSize(double titleWidth, double titleHeight);
// The text rectangle of a sign-in field: 13 in, 26 narrower, 1.5 font sizes high, centred. The
// plain field cuts to whole points where the secure one does not.
QRectF KRVTextFieldDrawingRect(const QRectF &platformRect, const QRectF &bounds, double fontSize,
                               bool secure);

// A button that draws only its title: black while pressed, else its font colour; optionally
// underlined.
class KRVTextButtonCell : public QPushButton
{
    Q_OBJECT
public:
    explicit KRVTextButtonCell(const QString &title = {}, QWidget *parent = nullptr);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);
    bool isUnderlined() const { return m_underlined; }
    void setUnderlined(bool underlined);
    // The colour the title is drawn in now.
    QColor titleColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the bezel; the plain text button has none.
    virtual void drawBezel(QPainter &) {}

private:
    QColor m_fontColor;
    bool m_underlined = false;
};

// White title on a deep blue rectangle with a bright blue face; darkened while pressed.
class KRVBigBlueButtonCell : public KRVTextButtonCell
{
    Q_OBJECT
public:
    explicit KRVBigBlueButtonCell(const QString &title = {}, QWidget *parent = nullptr);

protected:
    void drawBezel(QPainter &painter) override;
};

// White title on light blue, grey when disabled; darkened while pressed.
class KRVLightBlueButtonCell : public KRVTextButtonCell
{
    Q_OBJECT
public:
    explicit KRVLightBlueButtonCell(const QString &title = {}, QWidget *parent = nullptr);

protected:
    void drawBezel(QPainter &painter) override;
};

// Bright blue title inside a 2-point bright blue border, pale blue inside while pressed.
class KRVBlueBorderButtonCell : public KRVTextButtonCell
{
    Q_OBJECT
public:
    explicit KRVBlueBorderButtonCell(const QString &title = {}, QWidget *parent = nullptr);

protected:
    void drawBezel(QPainter &painter) override;
};

// A field with a light rounded border and the text placed as KRVTextFieldDrawingRect says.
class KRVTextFieldCell : public QLineEdit
{
    Q_OBJECT
public:
    explicit KRVTextFieldCell(QWidget *parent = nullptr);

protected:
    explicit KRVTextFieldCell(bool secure, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_secure = false;
};

class KRVSecureTextFieldCell : public KRVTextFieldCell
{
    Q_OBJECT
public:
    explicit KRVSecureTextFieldCell(QWidget *parent = nullptr);
};

// Pop-ups that draw only their title (middle-shortened) in their own font and colour.
class KRVLoginPopUpButtonCell : public QComboBox
{
    Q_OBJECT
public:
    explicit KRVLoginPopUpButtonCell(QWidget *parent = nullptr);
    double titleWidth() const;
    double titleHeight() const;
    QSize sizeHint() const override;

protected:
    KRVLoginPopUpButtonCell(const QFont &font, const QColor &color, bool ownHeight, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    bool m_ownHeight = true;
};

class KRVGreyPopUpButtonCell : public KRVLoginPopUpButtonCell
{
    Q_OBJECT
public:
    explicit KRVGreyPopUpButtonCell(QWidget *parent = nullptr);
};

// The avatar button of the cloud account: draws the storage warning badge over the button it is
// attached to (the button keeps its own drawing underneath).
class KRVLoginAvatarButtonCell : public QObject
{
    Q_OBJECT
public:
    explicit KRVLoginAvatarButtonCell(QAbstractButton *button);
    // The cell attached to a button, made on first use.
    static KRVLoginAvatarButtonCell *attachedTo(QAbstractButton *button);
    double percentageUsed() const { return m_percentageUsed; }
    void setPercentageUsed(double used);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractButton> m_button;
    double m_percentageUsed = 0;
};
