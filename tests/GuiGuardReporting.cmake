# The test programs whose windows still start server work on the GUI thread while serving an event: the
# run-time guard reports there instead of failing the test. Every other test program fails on such work.
# Each entry names what still does it; a program listed here that reports nothing in a whole run fails,
# so the list only shrinks.
set(KORVANE_GUI_GUARD_REPORTING
    # Opening a connection or listing a schema's objects: the schema's Activate selects it on the GUI
    # thread.
    test_connection_picker
    test_mainwindow_lost_session
    test_mainwindow
    test_mainwindow_activity
    test_mainwindow_newuser
    # The model import wizard's tree loads schemas and lists inside its item model's calls.
    test_model_import_wizard)
