#pragma once

class QMenu;

// A document that supplies items of the main menu while its tab is selected.
class KorvaneMainMenuSource
{
public:
    virtual ~KorvaneMainMenuSource() = default;
    virtual void SetupFileMenuTo(QMenu *fileMenu) = 0;
    virtual void setupEditMenu(QMenu *editMenu) = 0;
    virtual void setupOtherMenus(QMenu *menu) = 0;
};
