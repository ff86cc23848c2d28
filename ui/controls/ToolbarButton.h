#pragma once

// A borderless bar button in the 11-point system font with its image above its title; the on
// state of a checkable one shows in its contents. It is also the button of the in-window toolbar,
// where it remembers the identifier of the toolbar action it mirrors.

#include <QToolButton>

class ToolbarButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolbarButton(QWidget *parent = nullptr);

    QString toolbarButtonIdentifier() const { return m_identifier; }
    void setToolbarButtonIdentifier(const QString &identifier) { m_identifier = identifier; }

    // The width of text in font, plus 10 points.
    static double widthOfString(const QString &text, const QFont &font);
    static QFont buttonFont();

private:
    QString m_identifier;
};
