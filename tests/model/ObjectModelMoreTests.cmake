# Tests of views, routines, saved queries, profiles, cloud projects, users, events and the table
# structure report.
korvane_add_test(test_model_more QT
    SOURCES
        ModelFixtures.cpp
        FileObjectsTest.cpp
        EventsUsersReportTest.cpp
        ViewsAndRoutinesTest.cpp
    LIBS model transfer korvane_test_socket_double)
