# Shared fixtures that need folders of the program: each joins only a build that holds its folder.
if(NOT KORVANE_ENGINES_ONLY AND "access" IN_LIST KORVANE_DIRS)
    # A driver socket that answers from a script, for tests of the access layer without a server.
    add_library(korvane_test_socket_double STATIC ${CMAKE_CURRENT_LIST_DIR}/access/ScriptedSocket.cpp)
    target_include_directories(korvane_test_socket_double PUBLIC ${PROJECT_SOURCE_DIR}/tests)
    target_compile_options(korvane_test_socket_double PRIVATE ${KORVANE_WARNINGS})
    target_link_libraries(korvane_test_socket_double PUBLIC access)
endif()
