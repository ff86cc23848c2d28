# The test programs whose windows still start server work on the GUI thread while serving an event: the
# run-time guard reports there instead of failing the test. Every other test program fails on such work.
# Each entry names what still does it; a program listed here that reports nothing in a whole run fails,
# so the list only shrinks.
set(KORVANE_GUI_GUARD_REPORTING
    # The information pane's pages read a table's columns and dependencies inside their own rebuild,
    # and a name edited in the object list renames the object inside the list model's setData.
    test_mainwindow)
