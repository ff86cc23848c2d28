# The Oracle object model classes: pure and scripted tests, and tests on the stand-in server.
korvane_add_test(test_model_oracle QT
    SOURCES
        ModelFixtures.cpp
        OracleColumnTest.cpp
        OracleIndexTest.cpp
        OraclePhysicalAttributesTest.cpp
        OracleSchemaLoadersTest.cpp
        OracleServerSchemaTest.cpp
        OracleTriggerTest.cpp
    LIBS model korvane_test_socket_double)

if(TARGET korvane-standin-server AND EXISTS ${PROJECT_SOURCE_DIR}/tests/standins/CMakeLists.txt)
    korvane_add_test(test_model_oracle_standin QT
        SOURCES
            ModelFixtures.cpp
            OracleSchemaLoadersStandinTest.cpp
            OracleStandinTest.cpp
        LIBS model korvane_standin_testing korvane_test_socket_double
        LABELS standin)
    add_dependencies(test_model_oracle_standin korvane-standin-server clntsh)
endif()
