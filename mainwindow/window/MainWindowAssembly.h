#pragma once

// The construction of the main window in the order of its steps: the window's parts (what the
// interface file holds), then the steps of awakeFromNib: the window and its panes, the controller's
// state, the menus and lists, the main tab and the final layout. It wires the connection tree, drag
// and drop, the information panes and the chrome to the controller, and restores the saved frame
// and divider widths. Main thread only.

class KorvaneMain;

class MainWindowAssembly
{
public:
    explicit MainWindowAssembly(KorvaneMain &main) : m_main(main) {}

    void buildNib();
    void awakeWindowAndPanes();  // steps 1-14
    void awakeControllerState(); // steps 15-27
    void awakeMenusAndLists();   // steps 28-35
    void awakeMainTab();         // steps 36-44
    void awakeFinalLayout();     // steps 45-56

private:
    void connectTreeView();
    void connectDragAndDrop();
    void setupChrome();
    void setupListFonts();

    KorvaneMain &m_main;
};
