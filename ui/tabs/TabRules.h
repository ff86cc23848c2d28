#pragma once

#include <QKeySequence>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <optional>

// The tab system's decisions as plain functions of their inputs.

// Which tab window a new tab goes to. Style is "DefaultOpenInNewTab", openInCurrentWindow is
// "OpenTabInCurrentWindow", optionKey whether Alt is held while opening.
enum class TabTarget { Current, Main, Latest, NewWindow };
struct TabTargetQuestion
{
    int style = 3;
    bool openInCurrentWindow = true;
    bool optionKey = false;
    int registeredViews = 0; // tab windows registered, the main one included
    bool hasMain = true;
    bool currentIsMain = true;
};
// Current, Main and Latest name a window that may be missing; the caller opens a new window then.
TabTarget TargetTabControlViewForAddTab(const TabTargetQuestion &question);

// The close entries that end the File menu for a tab view holding tabCount tabs: "closetab" and
// "close" (Ctrl+Shift+W) with two or more, only "close" (Ctrl+W) otherwise.
struct FileMenuCloseItem
{
    QString key; // localisation key of the title
    QKeySequence shortcut;
    bool closesTab; // true: closes the current tab; false: closes the window
};
QList<FileMenuCloseItem> FileMenuCloseItems(int tabCount);

// The frame of a new tab window opened for a tab at the mouse. saved is "NewWindowProperty"
// (origin and size); tabViewSize the size of the tab view the tab lies in now (empty when none).
// Without a saved frame the window is 1080 x 720 with its top-left corner half a width left of and a
// quarter height above the mouse. A saved origin is kept inside the screen under the mouse.
struct NewTabWindowQuestion
{
    std::optional<QRectF> saved;
    int style = 3;
    QSizeF tabViewSize;
    QPointF mouse;
    QRect screen; // available geometry of the screen under the mouse (empty: no clamping)
};
QRect NewTabWindowFrame(const NewTabWindowQuestion &question);
