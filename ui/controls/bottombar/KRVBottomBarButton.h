#pragma once

#include "ui/controls/PullDownButton.h"

#include <QToolButton>

// A borderless bottom-bar button: its image above an 11-point title.
class KRVBottomBarButton : public QToolButton
{
    Q_OBJECT
public:
    explicit KRVBottomBarButton(QWidget *parent = nullptr);

    // The width a title needs on such a button.
    static double widthOfString(const QString &text, const QFont &font);
};

// The pull-down variant: a short click runs its action; holding it over half a second or dragging
// out of it opens its menu, and a small arrow stands right of its image.
class KRVBottomBarPullDownButton : public PullDownButton
{
    Q_OBJECT
public:
    explicit KRVBottomBarPullDownButton(QWidget *parent = nullptr);
};
