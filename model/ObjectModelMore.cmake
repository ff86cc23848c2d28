# Views, routines, saved queries and other file-backed objects, profiles, users, synonyms, object
# groups, cloud projects, events and the table structure report.
target_sources(model PRIVATE
    TAdmFile.cpp
    TAdmFileNames.cpp
    TAdmProfile.cpp
    TAdmProject.cpp
    TAdmQuery.cpp
    TAdmStoredProc.cpp
    SchemaOutputChannel.cpp
    StructureReportFile.cpp
    TAdmEvent.cpp
    TAdmUser.cpp
    TAdmView.cpp)
# The SQL Server analyser answers the body of a view statement; the cloud centre answers sign-in.
target_link_libraries(model PUBLIC DParser cloud)
