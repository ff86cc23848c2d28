# Tests of the object model classes: definitions, kinds, storage merge, saved connections, object
# spaces, schemas and tables (against the scripted socket double).
korvane_add_test(test_model_objects QT
    SOURCES
        ModelFixtures.cpp
        DefinitionsTest.cpp
        EntityKindsTest.cpp
        SafePathTest.cpp
        SavedConnectionsTest.cpp
        SchemaTest.cpp
        TableTest.cpp
    LIBS model transfer korvane_test_socket_double)
