# Tests of the object model classes: definitions, kinds, storage merge, saved connections, object
# spaces, schemas and tables (against the scripted socket double).
korvane_add_test(test_model_objects QT
    SOURCES
        ModelFixtures.cpp
        CloneObjectSpaceConnectionTest.cpp
        DefinitionsTest.cpp
        EntityKindsTest.cpp
        NeutralInterfacesTest.cpp
        SafePathTest.cpp
        SavedConnectionsTest.cpp
        SavedQueriesTest.cpp
        SchemaTest.cpp
        TableTest.cpp
        TitleTest.cpp
    LIBS model transfer korvane_test_socket_double)

# A saved connection against the stand-in server, where the stand-in is built.
if(TARGET korvane-standin-server AND EXISTS ${PROJECT_SOURCE_DIR}/tests/standins/CMakeLists.txt)
    korvane_add_test(test_model_standin QT
        SOURCES StandinConnectionTest.cpp
        LIBS model korvane_standin_testing
        LABELS standin)
    add_dependencies(test_model_standin korvane-standin-server clntsh)
endif()
