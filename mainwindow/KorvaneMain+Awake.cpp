// Building the main window: the window's parts, then the steps of awakeFromNib in their order
// (window/MainWindowAssembly.h).

#include "mainwindow/KorvaneMain.h"

void KorvaneMain::awakeFromNib()
{
    m_assembly.buildNib();
    m_assembly.awakeWindowAndPanes();
    m_assembly.awakeControllerState();
    m_assembly.awakeMenusAndLists();
    m_assembly.awakeMainTab();
    m_assembly.awakeFinalLayout();
}
