# The object model proper (model objects, saved connections, object spaces, tables).
target_sources(model PRIVATE
    DbIdentifierForTitle.cpp
    DEMObjectStorageProxy.cpp
    EntityKinds.cpp
    ModelConnection.cpp
    ModelServices.cpp
    PrivilegeTypes.cpp
    ProfileKinds.cpp
    SafePath.cpp
    SavedPasswordStore.cpp
    TAdmConstraintDef.cpp
    TAdmDataTransferProfile.cpp
    TAdmFieldDef.cpp
    TAdmFieldDef+Rendering.cpp
    TAdmFieldDef+KorvaneTypeConversion.cpp
    TAdmForeignKeyDef.cpp
    TAdmIndex.cpp
    TAdmObject.cpp
    TAdmObjectSpace.cpp
    TAdmObjectSpace+Dump.cpp
    TAdmObjectSpace+Queries.cpp
    TAdmPrimaryKeyDef.cpp
    TAdmSchema.cpp
    TAdmServer.cpp
    TAdmServer+Queries.cpp
    TAdmServer+Settings.cpp
    TAdmServer+Statements.cpp
    TAdmServer+Store.cpp
    TAdmTable.cpp
    TAdmTable+Details.cpp
    TAdmTrigger.cpp
    TableCreateDefinition.cpp
    oracle/TAdmFieldDef_oracle.cpp
    oracle/TAdmIndex_oracle.cpp
    oracle/TAdmIndex_oracle+Queries.cpp
    oracle/TAdmOracleObject.cpp
    oracle/TAdmOracleSource.cpp
    oracle/TAdmPhysicalAttributes.cpp
    oracle/TAdmSchema_oracle.cpp
    oracle/TAdmSchema_oracle+Loaders.cpp
    oracle/TAdmServer_oracle.cpp
    oracle/TAdmTable_oracle.cpp
    oracle/TAdmStoredProc_oracle.cpp
    oracle/TAdmTrigger_oracle.cpp
    oracle/TAdmType_oracle.cpp
    oracle/TAdmView_oracle.cpp
    TBasicParser.cpp)
# The settings store (app) is used through its headers; the tab system above reaches the model
# through the hook of ModelTabManager.h.
target_link_libraries(model PUBLIC app access_oracle)
