#pragma once

// The main window's own switches: which panes show, the run it belongs to, and the moments that
// hold back menu rebuilds, the jump to the main tab or a second client launch.

struct MainWindowState
{
    bool m_connectionTreeIsShown = true;
    bool m_activityLogViewIsShown = false;
    // Where the user last put the right split view's divider while the information pane showed;
    // kept across runs under this user default.
    static constexpr const char *kRightDividerKey = "objectinfosplitviewdividerposition";
    int m_rightSplitViewDividerPos = 0;
    // This controller set up the SSH tunnels' services.
    bool m_isSSHMgrInitializer = false;
    bool m_SSHTempDisableSetupMenu = false;
    bool m_tempDisableJumpingToMainTab = false;
    // A controller for a run without a user interface.
    bool m_doesKorvaneMainWithoutGUI = false;
    // Quit went through; the window closes without asking again.
    bool m_closed = false;
};
