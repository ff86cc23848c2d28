/*
 * Holds the rows from which the list comparators are generated, with no code of its own: each
 * table applies a macro X, supplied by the user of the table, to its rows. Passing a different X
 * makes function definitions, name entries or a row count from the same rows, so the three stay in
 * step. KORVANE_ALL_LIST_COMPARATORS chains the tables and fixes their order. The value column is
 * an expression pasted into a reader function, where `o` is a const reference, so whatever a row
 * calls on it must be callable on a const object.
 */
#pragma once

// The member tables of the comparator family, one row per member:
//   X(name, shape, class tested, value read from `o` (an object of that class), value kind, callee)
// Shapes: Name (the names, the flag exchanging them), Default (the callee with the same arguments),
// DefaultAscending (the callee with the flag 0), Property (class guard, value, name tie-break),
// BodyStatus (see its table), OppositeFlag (Property with the descending flag inverted).
// Columns a shape does not use hold `TAdmObject`, `none`, `Object` and `none`.

#define KORVANE_NAMED_OBJECT_COMPARATORS(X)                                                                  \
    X(SortNamedObjectBy_name, Name, TAdmObject, none, Object, none)                                          \
    X(SortNamedObjectBy_group, Name, TAdmObject, none, Object, none)

// Comparators for objects kept as files. Three sort values are read here: size, update time and
// creation time, each behind a TAdmFile test. The cast to uint64_t fixes the type that
// ComparedValue receives for the size. SortModelBy_filesize and SortModelBy_updatetime reuse the
// SortQueryBackupBy members through the Default shape, so a change to those rows changes both
// lists, whereas SortModelBy_createtime and SortQueryBy_createtime each have a reader of their own
// and must be edited separately. The two SortQCXFileBy rows read no file value; they hand over to
// SortNamedObjectBy_default.
#define KORVANE_FILE_COMPARATORS(X)                                                                          \
    X(SortQueryBackupBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)               \
    X(SortQueryBackupBy_name, Name, TAdmObject, none, Object, none)                                          \
    X(SortQueryBackupBy_group, Name, TAdmObject, none, Object, none)                                         \
    X(SortQueryBackupBy_filesize, Property, TAdmFile, uint64_t(o.GetFilesize()), Scalar, none)               \
    X(SortQueryBackupBy_updatetime, Property, TAdmFile, o.GetFileUpdateTime(), Object, none)                 \
    X(SortQueryBy_createtime, Property, TAdmFile, o.GetFileCreateTime(), Object, none)                       \
    X(SortQCXFileBy_modifieduser, Default, TAdmObject, none, Object, SortNamedObjectBy_default)              \
    X(SortQCXFileBy_createduser, Default, TAdmObject, none, Object, SortNamedObjectBy_default)               \
    X(SortModelBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                     \
    X(SortModelBy_name, Name, TAdmObject, none, Object, none)                                                \
    X(SortModelBy_group, Name, TAdmObject, none, Object, none)                                               \
    X(SortModelBy_filesize, Default, TAdmObject, none, Object, SortQueryBackupBy_filesize)                   \
    X(SortModelBy_updatetime, Default, TAdmObject, none, Object, SortQueryBackupBy_updatetime)               \
    X(SortModelBy_createtime, Property, TAdmFile, o.GetFileCreateTime(), Object, none)

// No row here reads a value or tests a class, so these members accept any TAdmObject. Sixteen of
// the nineteen rows have the Name shape and go to CompareObjectsByName;
// SortLinkedServerBy_default, SortLinkedServerBy_name and SortAllBy_default go through
// SortNamedObjectBy_default instead, so a change to that function reaches these three and leaves
// the others as they are. SortAllBy_type is not a row of this table: it is entered by hand in the
// name array, so the count for "otherserver" does not include it. A row that needs a real value
// must change its shape and fill in class, value and kind together.
#define KORVANE_OTHER_SERVER_COMPARATORS(X)                                                                  \
    X(SortLanguageBy_default, Name, TAdmObject, none, Object, none)                                          \
    X(SortDomainBy_default, Name, TAdmObject, none, Object, none)                                            \
    X(SortOperatorBy_default, Name, TAdmObject, none, Object, none)                                          \
    X(SortAggregateBy_default, Name, TAdmObject, none, Object, none)                                         \
    X(SortCastBy_default, Name, TAdmObject, none, Object, none)                                              \
    X(SortConversionBy_default, Name, TAdmObject, none, Object, none)                                        \
    X(SortOperatorClassBy_default, Name, TAdmObject, none, Object, none)                                     \
    X(SortPartitionFuncBy_default, Name, TAdmObject, none, Object, none)                                     \
    X(SortPartitionSchemeBy_default, Name, TAdmObject, none, Object, none)                                   \
    X(SortLinkedServerBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)              \
    X(SortAssemblyBy_default, Name, TAdmObject, none, Object, none)                                          \
    X(SortForeignServerBy_default, Name, TAdmObject, none, Object, none)                                     \
    X(SortAssemblyBy_name, Name, TAdmObject, none, Object, none)                                             \
    X(SortPartitionFuncBy_name, Name, TAdmObject, none, Object, none)                                        \
    X(SortPartitionSchemeBy_name, Name, TAdmObject, none, Object, none)                                      \
    X(SortLinkedServerBy_name, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                 \
    X(SortAllBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                       \
    X(SortAllBy_name, Name, TAdmObject, none, Object, none)                                                  \
    X(SortAllBy_group, Name, TAdmObject, none, Object, none)

// The guard is a dynamic_cast, so rows naming TAdmTable also accept classes derived from it.
// SortTableBy_bufferPool names TAdmTable_oracle, and a table of another class fails its guard
// while still passing those of its neighbours. That row reaches its value in two steps through
// PropertyPath; the comma between the arguments does no harm because it stands inside parentheses,
// where the preprocessor does not split. SortTableBy_collation has the flag fixed at 0 and
// compares no collation. SortTableBy_fillFactor is the only row of the family with the kind
// NumberText. Never put a // comment inside a table: the continued lines after it would become
// part of the comment.
#define KORVANE_TABLE_COMPARATORS(X)                                                                         \
    X(SortTableBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                     \
    X(SortTableBy_name, Name, TAdmObject, none, Object, none)                                                \
    X(SortTableBy_group, Name, TAdmObject, none, Object, none)                                               \
    X(SortTableBy_collation, DefaultAscending, TAdmObject, none, Object, SortNamedObjectBy_default)          \
    X(SortTableBy_status, Property, TAdmTable, o.status(), Object, none)                                     \
    X(SortTableBy_rows, Property, TAdmTable, o.rows(), Object, none)                                         \
    X(SortTableBy_logging, Property, TAdmTable, o.logging(), Object, none)                                   \
    X(SortTableBy_tableLock, Property, TAdmTable, o.tableLock(), Scalar, none)                               \
    X(SortTableBy_rowMovement, Property, TAdmTable, o.rowMovement(), Scalar, none)                           \
    X(SortTableBy_compression, Property, TAdmTable, o.compression(), Object, none)                           \
    X(SortTableBy_comment, Property, TAdmTable, o.comment(), Object, none)                                   \
    X(SortTableBy_tableSpace, Property, TAdmTable, o.tableSpace(), Object, none)                             \
    X(SortTableBy_clusterName, Property, TAdmTable, o.clusterName(), Object, none)                           \
    X(SortTableBy_IOTName, Property, TAdmTable, o.IOTName(), Object, none)                                   \
    X(SortTableBy_backedUp, Property, TAdmTable, o.backedUp(), Scalar, none)                                 \
    X(SortTableBy_degree, Property, TAdmTable, o.degree(), Scalar, none)                                     \
    X(SortTableBy_instances, Property, TAdmTable, o.instances(), Scalar, none)                               \
    X(SortTableBy_cache, Property, TAdmTable, o.cache(), Scalar, none)                                       \
    X(SortTableBy_lastAnalyzed, Property, TAdmTable, o.lastAnalyzed(), ShortDate, none)                      \
    X(SortTableBy_partitioned, Property, TAdmTable, o.partitioned(), Scalar, none)                           \
    X(SortTableBy_IOTType, Property, TAdmTable, o.IOTType(), Object, none)                                   \
    X(SortTableBy_temporary, Property, TAdmTable, o.temporary(), Scalar, none)                               \
    X(SortTableBy_generated, Property, TAdmTable, o.generated(), Object, none)                               \
    X(SortTableBy_secondary, Property, TAdmTable, o.secondary(), Scalar, none)                               \
    X(SortTableBy_nested, Property, TAdmTable, o.nested(), Scalar, none)                                     \
    X(SortTableBy_bufferPool, Property, TAdmTable_oracle,                                                    \
      PropertyPath(o.normalPhyAttrs(), &TAdmPhysicalAttributes::bufferPool), Object, none)                   \
    X(SortTableBy_monitoring, Property, TAdmTable, o.monitoring(), Scalar, none)                             \
    X(SortTableBy_clusterOwner, Property, TAdmTable, o.clusterOwner(), Object, none)                         \
    X(SortTableBy_dependencies, Property, TAdmTable, o.dependencies(), Scalar, none)                         \
    X(SortTableBy_owner, Property, TAdmTable, o.owner(), Object, none)                                       \
    X(SortTableBy_dataLength, Property, TAdmTable, o.dataLength(), Object, none)                             \
    X(SortTableBy_avgRowLength, Property, TAdmTable, o.avgRowLength(), Object, none)                         \
    X(SortTableBy_maxDataLength, Property, TAdmTable, o.maxDataLength(), Object, none)                       \
    X(SortTableBy_indexLength, Property, TAdmTable, o.indexLength(), Object, none)                           \
    X(SortTableBy_autoInc, Property, TAdmTable, o.autoInc(), Object, none)                                   \
    X(SortTableBy_dataFree, Property, TAdmTable, o.dataFree(), Object, none)                                 \
    X(SortTableBy_inheritsTables, Property, TAdmTable, o.inheritsTables(), Object, none)                     \
    X(SortTableBy_inheritedTablesCount, Property, TAdmTable, o.inheritedTablesCount(), Object, none)         \
    X(SortTableBy_systemTable, Property, TAdmTable, o.systemTable(), Object, none)                           \
    X(SortTableBy_hasOids, Property, TAdmTable, o.hasOids(), Object, none)                                   \
    X(SortTableBy_tableType, Property, TAdmTable, o.tableType(), Object, none)                               \
    X(SortTableBy_createTime, Property, TAdmTable, o.createTime(), Object, none)                             \
    X(SortTableBy_updateTime, Property, TAdmTable, o.updateTime(), Object, none)                             \
    X(SortTableBy_rowFormat, Property, TAdmTable, o.rowFormat(), Object, none)                               \
    X(SortTableBy_checkTime, Property, TAdmTable, o.checkTime(), Object, none)                               \
    X(SortTableBy_createOptions, Property, TAdmTable, o.createOptions(), Object, none)                       \
    X(SortTableBy_aclString, Property, TAdmTable, o.aclString(), Object, none)                               \
    X(SortTableBy_pKey, Property, TAdmTable, o.pKey(), Object, none)                                         \
    X(SortTableBy_fillFactor, Property, TAdmTable, o.fillFactor(), NumberText, none)

// Unlike the other tables, this one mixes a call, o.definer(), with plain data members such as
// o.createTime and o.comment, which is why most values lack parentheses. Two values are converted
// before they are compared. o.type becomes an int32_t, so events are ordered by its number and not
// by any text shown for it. o.status is reduced to a bool by the test against 0, so statuses 1 and
// 2 both read as true, compare equal and leave the order to the name tie-break. The three times
// have the kind Object, not one of the date kinds.
#define KORVANE_EVENT_COMPARATORS(X)                                                                         \
    X(SortEventBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                     \
    X(SortEventBy_name, Name, TAdmObject, none, Object, none)                                                \
    X(SortEventBy_group, Name, TAdmObject, none, Object, none)                                               \
    X(SortEventBy_definer, Property, TAdmEvent, o.definer(), Object, none)                                   \
    X(SortEventBy_type, Property, TAdmEvent, int32_t(o.type), Scalar, none)                                  \
    X(SortEventBy_status, Property, TAdmEvent, o.status != 0, Scalar, none)                                  \
    X(SortEventBy_createTime, Property, TAdmEvent, o.createTime, Object, none)                               \
    X(SortEventBy_lastAlteredTime, Property, TAdmEvent, o.lastAlteredTime, Object, none)                     \
    X(SortEventBy_lastExecutedTime, Property, TAdmEvent, o.lastExecutedTime, Object, none)                   \
    X(SortEventBy_comment, Property, TAdmEvent, o.comment, Object, none)

// All values come from TAdmView, so the guard is the same for each Property row. The two text
// lengths are converted to int32_t and compared as Scalar, while the texts they go with, typeText
// and OIDText, are separate rows of kind Object; sorting by length and sorting by text therefore
// give different orders. SortViewBy_updatable is of kind Object here, although
// SortMaterializedViewBy_updatable is Scalar. The kind goes with what the accessor of this class
// returns, so a row should not be copied from another table by its column name alone.
#define KORVANE_VIEW_COMPARATORS(X)                                                                          \
    X(SortViewBy_name, Name, TAdmObject, none, Object, none)                                                 \
    X(SortViewBy_status, Property, TAdmView, o.status(), Object, none)                                       \
    X(SortViewBy_comment, Property, TAdmView, o.comment(), Object, none)                                     \
    X(SortViewBy_superviewName, Property, TAdmView, o.superviewName(), Object, none)                         \
    X(SortViewBy_typeTextLength, Property, TAdmView, int32_t(o.typeTextLength()), Scalar, none)              \
    X(SortViewBy_typeText, Property, TAdmView, o.typeText(), Object, none)                                   \
    X(SortViewBy_OIDTextLength, Property, TAdmView, int32_t(o.OIDTextLength()), Scalar, none)                \
    X(SortViewBy_OIDText, Property, TAdmView, o.OIDText(), Object, none)                                     \
    X(SortViewBy_viewTypeOwner, Property, TAdmView, o.viewTypeOwner(), Object, none)                         \
    X(SortViewBy_viewType, Property, TAdmView, o.viewType(), Object, none)                                   \
    X(SortViewBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                      \
    X(SortViewBy_group, Name, TAdmObject, none, Object, none)                                                \
    X(SortViewBy_owner, Property, TAdmView, o.owner(), Object, none)                                         \
    X(SortViewBy_sqlSecurity, Property, TAdmView, o.sqlSecurity(), Object, none)                             \
    X(SortViewBy_checkOption, Property, TAdmView, o.checkOption(), Object, none)                             \
    X(SortViewBy_updatable, Property, TAdmView, o.updatable(), Object, none)                                 \
    X(SortViewBy_definer, Property, TAdmView, o.definer(), Object, none)                                     \
    X(SortViewBy_algorithm, Property, TAdmView, o.algorithm(), Object, none)                                 \
    X(SortViewBy_aclString, Property, TAdmView, o.aclString(), Object, none)

// The members are named SortFunctionBy, but the class tested is TAdmStoredProc, so functions and
// procedures held in that class share them. Dates need attention: createDate and lastDDLTime use
// ShortDate, timestamp uses LongDate and modifieddate uses Object, so four time columns go through
// three kinds. Only valid and securitydefiner are Scalar; flag-like columns such as aggregate,
// pipelined and parallel are Object. Where a row is too long, its last column stands on a line of
// its own, and the backslash at the end of the first line keeps the row and the macro together.
#define KORVANE_ROUTINE_COMPARATORS(X)                                                                       \
    X(SortFunctionBy_name, Name, TAdmObject, none, Object, none)                                             \
    X(SortFunctionBy_procedureType, Property, TAdmStoredProc, o.procedureType(), Object, none)               \
    X(SortFunctionBy_status, Property, TAdmStoredProc, o.status(), Object, none)                             \
    X(SortFunctionBy_compiledDebug, Property, TAdmStoredProc, o.compiledDebug(), Object, none)               \
    X(SortFunctionBy_aggregate, Property, TAdmStoredProc, o.aggregate(), Object, none)                       \
    X(SortFunctionBy_pipelined, Property, TAdmStoredProc, o.pipelined(), Object, none)                       \
    X(SortFunctionBy_parallel, Property, TAdmStoredProc, o.parallel(), Object, none)                         \
    X(SortFunctionBy_deterministicString, Property, TAdmStoredProc, o.deterministicString(), Object, none)   \
    X(SortFunctionBy_authID, Property, TAdmStoredProc, o.authID(), Object, none)                             \
    X(SortFunctionBy_createDate, Property, TAdmStoredProc, o.createDate(), ShortDate, none)                  \
    X(SortFunctionBy_lastDDLTime, Property, TAdmStoredProc, o.lastDDLTime(), ShortDate, none)                \
    X(SortFunctionBy_timestamp, Property, TAdmStoredProc, o.timestamp(), LongDate, none)                     \
    X(SortFunctionBy_implementationTypeOwner, Property, TAdmStoredProc, o.implementationTypeOwner(), Object, \
      none)                                                                                                  \
    X(SortFunctionBy_implementationTypeName, Property, TAdmStoredProc, o.implementationTypeName(), Object,   \
      none)                                                                                                  \
    X(SortFunctionBy_interface, Property, TAdmStoredProc, o.interface(), Object, none)                       \
    X(SortFunctionBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                  \
    X(SortFunctionBy_group, Name, TAdmObject, none, Object, none)                                            \
    X(SortFunctionBy_valid, Property, TAdmStoredProc, o.valid(), Scalar, none)                               \
    X(SortFunctionBy_securitydefiner, Property, TAdmStoredProc, o.securitydefiner(), Scalar, none)           \
    X(SortFunctionBy_comment, Property, TAdmStoredProc, o.comment(), Object, none)                           \
    X(SortFunctionBy_modifieddate, Property, TAdmStoredProc, o.modifieddate(), Object, none)                 \
    X(SortFunctionBy_definer, Property, TAdmStoredProc, o.definer(), Object, none)                           \
    X(SortFunctionBy_owner, Property, TAdmStoredProc, o.owner(), Object, none)                               \
    X(SortFunctionBy_aclString, Property, TAdmStoredProc, o.aclString(), Object, none)

// Program units. BodyStatus: the class guard, then no body before a body, then the bodies' status;
// its value column names the body class.
#define KORVANE_PROGRAM_UNIT_COMPARATORS(X)                                                                  \
    X(SortPackageBy_name, Name, TAdmObject, none, Object, none)                                              \
    X(SortPackageBy_status, Property, TAdmPackage, o.status(), Object, none)                                 \
    X(SortPackageBy_bodystatus, BodyStatus, TAdmPackage, TAdmPackageBody, Object, none)                      \
    X(SortPackageBy_bodyCompiledDebug, Property, TAdmPackage, o.bodyCompiledDebug(), Object, none)           \
    X(SortPackageBy_created, Property, TAdmPackage, o.created(), ShortDate, none)                            \
    X(SortPackageBy_lastDDLTime, Property, TAdmPackage, o.lastDDLTime(), ShortDate, none)                    \
    X(SortPackageBy_m_timestamp, Property, TAdmPackage, o.timestamp(), LongDate, none)                       \
    X(SortPackageBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                   \
    X(SortPackageBy_valid, Property, TAdmPackage, o.valid(), Scalar, none)                                   \
    X(SortTypeBy_name, Name, TAdmObject, none, Object, none)                                                 \
    X(SortTypeBy_typecode, Property, TAdmType_oracle, o.typecode(), Object, none)                            \
    X(SortTypeBy_status, Property, TAdmType_oracle, o.status(), Object, none)                                \
    X(SortTypeBy_bodystatus, BodyStatus, TAdmType_oracle, TAdmObjectTypeBody, Object, none)                  \
    X(SortTypeBy_predefined, Property, TAdmType_oracle, o.predefined(), Scalar, none)                        \
    X(SortTypeBy_incomplete, Property, TAdmType_oracle, o.incomplete(), Scalar, none)                        \
    X(SortTypeBy_final, Property, TAdmType_oracle, o.isFinal(), Scalar, none)                                \
    X(SortTypeBy_instantiable, Property, TAdmType_oracle, o.instantiable(), Scalar, none)                    \
    X(SortTypeBy_attributes, Property, TAdmType_oracle, int32_t(o.attributes()), Scalar, none)               \
    X(SortTypeBy_methods, Property, TAdmType_oracle, int32_t(o.methods()), Scalar, none)                     \
    X(SortTypeBy_supertypeOwner, Property, TAdmType_oracle, o.supertypeOwner(), Object, none)                \
    X(SortTypeBy_supertypeName, Property, TAdmType_oracle, o.supertypeName(), Object, none)                  \
    X(SortTypeBy_localAttributes, Property, TAdmType_oracle, int32_t(o.localAttributes()), Scalar, none)     \
    X(SortTypeBy_localMethods, Property, TAdmType_oracle, int32_t(o.localMethods()), Scalar, none)           \
    X(SortTypeBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                      \
    X(SortTypeBy_valid, Property, TAdmType_oracle, o.valid(), Scalar, none)                                  \
    X(SortTriggerBy_name, Name, TAdmObject, none, Object, none)                                              \
    X(SortTriggerBy_baseObjectType, Property, TAdmTrigger_oracle, o.baseObjectType(), Object, none)          \
    X(SortTriggerBy_valid, Property, TAdmTrigger_oracle, o.valid(), Scalar, none)                            \
    X(SortTriggerBy_target, Property, TAdmTrigger_oracle, o.target(), Object, none)                          \
    X(SortTriggerBy_triggerType, Property, TAdmTrigger_oracle, o.triggerType(), Object, none)                \
    X(SortTriggerBy_actionType, Property, TAdmTrigger_oracle, o.actionType(), Object, none)                  \
    X(SortTriggerBy_enabled, Property, TAdmTrigger_oracle, o.enabled(), Scalar, none)                        \
    X(SortTriggerBy_tableOwner, Property, TAdmTrigger_oracle, o.tableOwner(), Object, none)                  \
    X(SortTriggerBy_tableName, Property, TAdmTrigger_oracle, o.tableName(), Object, none)                    \
    X(SortTriggerBy_nestedTableColumn, Property, TAdmTrigger_oracle, o.nestedTableColumn(), Object, none)    \
    X(SortTriggerBy_referencingNames, Property, TAdmTrigger_oracle, o.referencingNames(), Object, none)      \
    X(SortTriggerBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                   \
    X(SortJavaBy_name, Name, TAdmObject, none, Object, none)                                                 \
    X(SortJavaBy_javaType, Property, TAdmJava, o.javaType(), Object, none)                                   \
    X(SortJavaBy_valid, Property, TAdmJava, o.valid(), Scalar, none)                                         \
    X(SortJavaBy_created, Property, TAdmJava, o.created(), ShortDate, none)                                  \
    X(SortJavaBy_lastDDLTime, Property, TAdmJava, o.lastDDLTime(), ShortDate, none)                          \
    X(SortJavaBy_timestamp, Property, TAdmJava, o.timestamp(), LongDate, none)                               \
    X(SortJavaBy_longName, Property, TAdmJava, o.longName(), Object, none)                                   \
    X(SortJavaBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)

// Every value is read from TAdmIndex_oracle, so an index of an unrelated class fails the guard in
// all the Property rows. Several kinds differ from the columns of the same name in the table list:
// compression and generated are Scalar here and Object there. SortIndexBy_bufferPool reads
// straight through phyAttrs(), whereas SortTableBy_bufferPool goes through PropertyPath, so keep
// the form that belongs to each accessor. valid, domainIndexStatus, domainIndexOPStatus and
// functionBasedIndexStatus are four independent values; two indexes that tie on one of them are
// ordered by name, not by the next status.
#define KORVANE_INDEX_COMPARATORS(X)                                                                         \
    X(SortIndexBy_name, Name, TAdmObject, none, Object, none)                                                \
    X(SortIndexBy_typeInString, Property, TAdmIndex_oracle, o.typeInString(), Object, none)                  \
    X(SortIndexBy_target, Property, TAdmIndex_oracle, o.target(), Object, none)                              \
    X(SortIndexBy_tableType, Property, TAdmIndex_oracle, o.tableType(), Object, none)                        \
    X(SortIndexBy_uniqueness, Property, TAdmIndex_oracle, o.uniqueness(), Scalar, none)                      \
    X(SortIndexBy_compression, Property, TAdmIndex_oracle, o.compression(), Scalar, none)                    \
    X(SortIndexBy_logging, Property, TAdmIndex_oracle, o.logging(), Object, none)                            \
    X(SortIndexBy_valid, Property, TAdmIndex_oracle, o.valid(), Scalar, none)                                \
    X(SortIndexBy_tableSchema, Property, TAdmIndex_oracle, o.tableSchema(), Object, none)                    \
    X(SortIndexBy_tableName, Property, TAdmIndex_oracle, o.tableName(), Object, none)                        \
    X(SortIndexBy_compress, Property, TAdmIndex_oracle, o.compress(), Scalar, none)                          \
    X(SortIndexBy_tablespace, Property, TAdmIndex_oracle, o.tablespace(), Object, none)                      \
    X(SortIndexBy_numRows, Property, TAdmIndex_oracle, o.numRows(), Scalar, none)                            \
    X(SortIndexBy_lastAnalyzed, Property, TAdmIndex_oracle, o.lastAnalyzed(), ShortDate, none)               \
    X(SortIndexBy_degree, Property, TAdmIndex_oracle, o.degree(), Scalar, none)                              \
    X(SortIndexBy_instances, Property, TAdmIndex_oracle, o.instances(), Scalar, none)                        \
    X(SortIndexBy_partitioned, Property, TAdmIndex_oracle, o.partitioned(), Scalar, none)                    \
    X(SortIndexBy_temporary, Property, TAdmIndex_oracle, o.temporary(), Scalar, none)                        \
    X(SortIndexBy_generated, Property, TAdmIndex_oracle, o.generated(), Scalar, none)                        \
    X(SortIndexBy_secondary, Property, TAdmIndex_oracle, o.secondary(), Scalar, none)                        \
    X(SortIndexBy_bufferPool, Property, TAdmIndex_oracle, o.phyAttrs().bufferPool(), Object, none)           \
    X(SortIndexBy_indextypeSchema, Property, TAdmIndex_oracle, o.indextypeSchema(), Object, none)            \
    X(SortIndexBy_indextypeName, Property, TAdmIndex_oracle, o.indextypeName(), Object, none)                \
    X(SortIndexBy_indextypeParameters, Property, TAdmIndex_oracle, o.indextypeParameters(), Object, none)    \
    X(SortIndexBy_domainIndexStatus, Property, TAdmIndex_oracle, o.domainIndexStatus(), Object, none)        \
    X(SortIndexBy_domainIndexOPStatus, Property, TAdmIndex_oracle, o.domainIndexOPStatus(), Object, none)    \
    X(SortIndexBy_functionBasedIndexStatus, Property, TAdmIndex_oracle, o.functionBasedIndexStatus(),        \
      Object, none)                                                                                          \
    X(SortIndexBy_isJoin, Property, TAdmIndex_oracle, o.isJoin(), Scalar, none)                              \
    X(SortIndexBy_IOTRedundantPkeyElim, Property, TAdmIndex_oracle, o.IOTRedundantPkeyElim(), Scalar, none)  \
    X(SortIndexBy_visibility, Property, TAdmIndex_oracle, o.visibility(), Object, none)                      \
    X(SortIndexBy_domainIndexManagement, Property, TAdmIndex_oracle, o.domainIndexManagement(), Object,      \
      none)                                                                                                  \
    X(SortIndexBy_isAutoIndex, Property, TAdmIndex_oracle, o.isAutoIndex(), Scalar, none)                    \
    X(SortIndexBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)

// Materialized views and their logs; "usenoindex" shows the negation of useIndex, hence OppositeFlag.
#define KORVANE_MATERIALIZED_VIEW_COMPARATORS(X)                                                             \
    X(SortMaterializedViewBy_name, Name, TAdmObject, none, Object, none)                                     \
    X(SortMaterializedViewBy_updatable, Property, TAdmMaterializedView_oracle, o.updatable(), Scalar, none)  \
    X(SortMaterializedViewBy_rewriteEnabled, Property, TAdmMaterializedView_oracle, o.rewriteEnabled(),      \
      Scalar, none)                                                                                          \
    X(SortMaterializedViewBy_refreshMode, Property, TAdmMaterializedView_oracle, o.refreshMode(), Object,    \
      none)                                                                                                  \
    X(SortMaterializedViewBy_lastRefreshDate, Property, TAdmMaterializedView_oracle, o.lastRefreshDate(),    \
      ShortDate, none)                                                                                       \
    X(SortMaterializedViewBy_fastRefreshable, Property, TAdmMaterializedView_oracle, o.fastRefreshable(),    \
      Object, none)                                                                                          \
    X(SortMaterializedViewBy_staleness, Property, TAdmMaterializedView_oracle, o.staleness(), Object, none)  \
    X(SortMaterializedViewBy_compileState, Property, TAdmMaterializedView_oracle, o.compileState(), Object,  \
      none)                                                                                                  \
    X(SortMaterializedViewBy_updateLog, Property, TAdmMaterializedView_oracle, o.updateLog(), Object, none)  \
    X(SortMaterializedViewBy_masterRollbackSeg, Property, TAdmMaterializedView_oracle,                       \
      o.masterRollbackSeg(), Object, none)                                                                   \
    X(SortMaterializedViewBy_masterLink, Property, TAdmMaterializedView_oracle, o.masterLink(), Object,      \
      none)                                                                                                  \
    X(SortMaterializedViewBy_rewriteCapability, Property, TAdmMaterializedView_oracle,                       \
      o.rewriteCapability(), Object, none)                                                                   \
    X(SortMaterializedViewBy_refreshMethod, Property, TAdmMaterializedView_oracle, o.refreshMethod(),        \
      Object, none)                                                                                          \
    X(SortMaterializedViewBy_buildMode, Property, TAdmMaterializedView_oracle, o.buildMode(), Object, none)  \
    X(SortMaterializedViewBy_lastRefreshType, Property, TAdmMaterializedView_oracle, o.lastRefreshType(),    \
      Object, none)                                                                                          \
    X(SortMaterializedViewBy_afterFastRefresh, Property, TAdmMaterializedView_oracle, o.afterFastRefresh(),  \
      Object, none)                                                                                          \
    X(SortMaterializedViewBy_useIndex, OppositeFlag, TAdmMaterializedView_oracle, o.useIndex(), Scalar,      \
      none)                                                                                                  \
    X(SortMaterializedViewBy_staleSince, Property, TAdmMaterializedView_oracle, o.staleSince(), ShortDate,   \
      none)                                                                                                  \
    X(SortMaterializedViewBy_comment, Property, TAdmMaterializedView_oracle, o.comment(), Object, none)      \
    X(SortMaterializedViewBy_compress, Property, TAdmMaterializedView_oracle, o.compress(), Object, none)    \
    X(SortMaterializedViewBy_rowMovement, Property, TAdmMaterializedView_oracle, o.rowMovement(), Object,    \
      none)                                                                                                  \
    X(SortMaterializedViewBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)          \
    X(SortMaterializedViewLogBy_name, Name, TAdmObject, none, Object, none)                                  \
    X(SortMaterializedViewLogBy_logTableName, Property, TAdmMaterializedViewLog, o.logTableName(), Object,   \
      none)                                                                                                  \
    X(SortMaterializedViewLogBy_rowMovement, Property, TAdmMaterializedViewLog, o.rowMovement(), Object,     \
      none)                                                                                                  \
    X(SortMaterializedViewLogBy_rowId, Property, TAdmMaterializedViewLog, o.rowId(), Scalar, none)           \
    X(SortMaterializedViewLogBy_primaryKey, Property, TAdmMaterializedViewLog, o.primaryKey(), Scalar, none) \
    X(SortMaterializedViewLogBy_objectId, Property, TAdmMaterializedViewLog, o.objectId(), Scalar, none)     \
    X(SortMaterializedViewLogBy_sequence, Property, TAdmMaterializedViewLog, o.sequence(), Scalar, none)     \
    X(SortMaterializedViewLogBy_newValues, Property, TAdmMaterializedViewLog, o.newValues(), Scalar, none)   \
    X(SortMaterializedViewLogBy_hasFilterColumns, Property, TAdmMaterializedViewLog, o.hasFilterColumns(),   \
      Scalar, none)                                                                                          \
    X(SortMaterializedViewLogBy_tablespaceName, Property, TAdmMaterializedViewLog, o.tablespaceName(),       \
      Object, none)                                                                                          \
    X(SortMaterializedViewLogBy_logging, Property, TAdmMaterializedViewLog, o.logging(), Object, none)       \
    X(SortMaterializedViewLogBy_degree, Property, TAdmMaterializedViewLog, o.degree(), Scalar, none)         \
    X(SortMaterializedViewLogBy_cache, Property, TAdmMaterializedViewLog, o.cache(), Scalar, none)           \
    X(SortMaterializedViewLogBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)

// Four families share this table, each with its own class: directories, database links, synonyms
// and XML schemas. ListComparatorCount reports them as one number under "directorylinksynonym", 3
// + 5 + 5 + 9 = 22, although the key does not mention the XML schemas. Adding a row to any of the
// four changes that total. The guards are separate, so SortSynonymBy_tableOwner refuses a
// TAdmDatabaseLink that is no TAdmSynonym, while the Name and Default rows of all four accept any
// object. SortDatabaseLinkBy_created is the only date here, with the kind ShortDate; local, binary
// and hidden are the Scalar values.
#define KORVANE_DIRECTORY_LINK_SYNONYM_COMPARATORS(X)                                                        \
    X(SortDirectoryBy_name, Name, TAdmObject, none, Object, none)                                            \
    X(SortDirectoryBy_pathName, Property, TAdmDirectory, o.pathName(), Object, none)                         \
    X(SortDirectoryBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                 \
    X(SortDatabaseLinkBy_name, Name, TAdmObject, none, Object, none)                                         \
    X(SortDatabaseLinkBy_userName, Property, TAdmDatabaseLink, o.userName(), Object, none)                   \
    X(SortDatabaseLinkBy_host, Property, TAdmDatabaseLink, o.host(), Object, none)                           \
    X(SortDatabaseLinkBy_created, Property, TAdmDatabaseLink, o.created(), ShortDate, none)                  \
    X(SortDatabaseLinkBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)              \
    X(SortSynonymBy_name, Name, TAdmObject, none, Object, none)                                              \
    X(SortSynonymBy_tableOwner, Property, TAdmSynonym, o.tableOwner(), Object, none)                         \
    X(SortSynonymBy_tableName, Property, TAdmSynonym, o.tableName(), Object, none)                           \
    X(SortSynonymBy_dbLink, Property, TAdmSynonym, o.dbLink(), Object, none)                                 \
    X(SortSynonymBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                   \
    X(SortXMLSchemaBy_name, Name, TAdmObject, none, Object, none)                                            \
    X(SortXMLSchemaBy_local, Property, TAdmXMLSchema, o.local(), Scalar, none)                               \
    X(SortXMLSchemaBy_internalObjectName, Property, TAdmXMLSchema, o.internalObjectName(), Object, none)     \
    X(SortXMLSchemaBy_qualifiedSchemaURL, Property, TAdmXMLSchema, o.qualifiedSchemaURL(), Object, none)     \
    X(SortXMLSchemaBy_hierarchyType, Property, TAdmXMLSchema, o.hierarchyType(), Object, none)               \
    X(SortXMLSchemaBy_binary, Property, TAdmXMLSchema, o.binary(), Scalar, none)                             \
    X(SortXMLSchemaBy_schemaID, Property, TAdmXMLSchema, o.schemaID(), Object, none)                         \
    X(SortXMLSchemaBy_hidden, Property, TAdmXMLSchema, o.hidden(), Scalar, none)                             \
    X(SortXMLSchemaBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)

// Sizes, extent figures and flags are Scalar and the descriptive columns are Object; all are read
// from TAdmTablespace_oracle. SortTablespaceBy_usedPercent narrows its value to float before the
// comparison. Percentages closer together than a float can tell apart, such as 45 and 45.00000001,
// become equal, and the name then decides their order. totalSize, usedSize, freeSize and
// usedPercent are read separately, and no row computes one from another, so each order depends
// only on its own accessor. Keep the kind in step with the accessor's return type when that type
// changes, because the row states both independently.
#define KORVANE_TABLESPACE_COMPARATORS(X)                                                                    \
    X(SortTablespaceBy_name, Name, TAdmObject, none, Object, none)                                           \
    X(SortTablespaceBy_status, Property, TAdmTablespace_oracle, o.status(), Object, none)                    \
    X(SortTablespaceBy_type, Property, TAdmTablespace_oracle, o.type(), Object, none)                        \
    X(SortTablespaceBy_totalSize, Property, TAdmTablespace_oracle, o.totalSize(), Scalar, none)              \
    X(SortTablespaceBy_usedPercent, Property, TAdmTablespace_oracle, float(o.usedPercent()), Scalar, none)   \
    X(SortTablespaceBy_extentManagement, Property, TAdmTablespace_oracle, o.extentManagement(), Object,      \
      none)                                                                                                  \
    X(SortTablespaceBy_segmentManagement, Property, TAdmTablespace_oracle, o.segmentManagement(), Object,    \
      none)                                                                                                  \
    X(SortTablespaceBy_logging, Property, TAdmTablespace_oracle, o.logging(), Object, none)                  \
    X(SortTablespaceBy_usedSize, Property, TAdmTablespace_oracle, o.usedSize(), Scalar, none)                \
    X(SortTablespaceBy_freeSize, Property, TAdmTablespace_oracle, o.freeSize(), Scalar, none)                \
    X(SortTablespaceBy_blockSize, Property, TAdmTablespace_oracle, o.blockSize(), Scalar, none)              \
    X(SortTablespaceBy_initialExtent, Property, TAdmTablespace_oracle, o.initialExtent(), Scalar, none)      \
    X(SortTablespaceBy_nextExtent, Property, TAdmTablespace_oracle, o.nextExtent(), Scalar, none)            \
    X(SortTablespaceBy_minExtents, Property, TAdmTablespace_oracle, o.minExtents(), Scalar, none)            \
    X(SortTablespaceBy_maxExtents, Property, TAdmTablespace_oracle, o.maxExtents(), Scalar, none)            \
    X(SortTablespaceBy_maxSize, Property, TAdmTablespace_oracle, o.maxSize(), Scalar, none)                  \
    X(SortTablespaceBy_pctIncrease, Property, TAdmTablespace_oracle, o.pctIncrease(), Scalar, none)          \
    X(SortTablespaceBy_minExtentSize, Property, TAdmTablespace_oracle, o.minExtentSize(), Scalar, none)      \
    X(SortTablespaceBy_forceLogging, Property, TAdmTablespace_oracle, o.forceLogging(), Scalar, none)        \
    X(SortTablespaceBy_pluggedIn, Property, TAdmTablespace_oracle, o.pluggedIn(), Object, none)              \
    X(SortTablespaceBy_allocationType, Property, TAdmTablespace_oracle, o.allocationType(), Object, none)    \
    X(SortTablespaceBy_tableCompression, Property, TAdmTablespace_oracle, o.tableCompression(), Object,      \
      none)                                                                                                  \
    X(SortTablespaceBy_retention, Property, TAdmTablespace_oracle, o.retention(), Object, none)              \
    X(SortTablespaceBy_bigFile, Property, TAdmTablespace_oracle, o.bigFile(), Scalar, none)                  \
    X(SortTablespaceBy_tablespaceGroup, Property, TAdmTablespace_oracle, o.tablespaceGroup(), Object, none)  \
    X(SortTablespaceBy_flashback, Property, TAdmTablespace_oracle, o.flashback(), Object, none)              \
    X(SortTablespaceBy_encrypted, Property, TAdmTablespace_oracle, o.encrypted(), Scalar, none)              \
    X(SortTablespaceBy_owner, Property, TAdmTablespace_oracle, o.owner(), Object, none)                      \
    X(SortTablespaceBy_location, Property, TAdmTablespace_oracle, o.location(), Object, none)                \
    X(SortTablespaceBy_comment, Property, TAdmTablespace_oracle, o.comment(), Object, none)                  \
    X(SortTablespaceBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)

// Sequences and recycle bin objects share this table, and the count for "sequence" covers both: 10
// + 16 = 26. It is the only table that uses the kind SignedText: for the limits, step, cache and
// last number of a sequence, and for dropScn, related, baseObject, purgeObject and space of a
// recycle bin object. SortSequenceBy_order alone tests TAdmSequence_oracle; the other sequence
// values need only TAdmSequence, so a sequence of another derived class can be sorted by all of
// them except order. In the recycle bin rows canUndrop and canPurge are Object, unlike cycle and
// order, which are Scalar.
#define KORVANE_SEQUENCE_COMPARATORS(X)                                                                      \
    X(SortSequenceBy_name, Name, TAdmObject, none, Object, none)                                             \
    X(SortSequenceBy_minValue, Property, TAdmSequence, o.minValue(), SignedText, none)                       \
    X(SortSequenceBy_maxValue, Property, TAdmSequence, o.maxValue(), SignedText, none)                       \
    X(SortSequenceBy_incrementBy, Property, TAdmSequence, o.incrementBy(), SignedText, none)                 \
    X(SortSequenceBy_cycle, Property, TAdmSequence, o.cycle(), Scalar, none)                                 \
    X(SortSequenceBy_order, Property, TAdmSequence_oracle, o.order(), Scalar, none)                          \
    X(SortSequenceBy_cache, Property, TAdmSequence, o.cache(), SignedText, none)                             \
    X(SortSequenceBy_lastNumber, Property, TAdmSequence, o.lastNumber(), SignedText, none)                   \
    X(SortSequenceBy_owner, Property, TAdmSequence, o.owner(), Object, none)                                 \
    X(SortSequenceBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                  \
    X(SortRecycleBinBy_name, Name, TAdmObject, none, Object, none)                                           \
    X(SortRecycleBinBy_objectName, Property, TAdmRecycleBinObject, o.objectName(), Object, none)             \
    X(SortRecycleBinBy_type, Property, TAdmRecycleBinObject, o.type(), Object, none)                         \
    X(SortRecycleBinBy_tablespace, Property, TAdmRecycleBinObject, o.tablespace(), Object, none)             \
    X(SortRecycleBinBy_createTime, Property, TAdmRecycleBinObject, o.createTime(), Object, none)             \
    X(SortRecycleBinBy_dropTime, Property, TAdmRecycleBinObject, o.dropTime(), Object, none)                 \
    X(SortRecycleBinBy_canUndrop, Property, TAdmRecycleBinObject, o.canUndrop(), Object, none)               \
    X(SortRecycleBinBy_canPurge, Property, TAdmRecycleBinObject, o.canPurge(), Object, none)                 \
    X(SortRecycleBinBy_operation, Property, TAdmRecycleBinObject, o.operation(), Object, none)               \
    X(SortRecycleBinBy_dropScn, Property, TAdmRecycleBinObject, o.dropScn(), SignedText, none)               \
    X(SortRecycleBinBy_partitionName, Property, TAdmRecycleBinObject, o.partitionName(), Object, none)       \
    X(SortRecycleBinBy_related, Property, TAdmRecycleBinObject, o.related(), SignedText, none)               \
    X(SortRecycleBinBy_baseObject, Property, TAdmRecycleBinObject, o.baseObject(), SignedText, none)         \
    X(SortRecycleBinBy_purgeObject, Property, TAdmRecycleBinObject, o.purgeObject(), SignedText, none)       \
    X(SortRecycleBinBy_space, Property, TAdmRecycleBinObject, o.space(), SignedText, none)                   \
    X(SortRecycleBinBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)

// The user rows test two classes. uid, defaultTablespace and profile are read from TAdmUser, the
// remaining values from TAdmUser_oracle, so a user that is only a TAdmUser passes the guard for
// the first three and fails it for columns such as accountStatus or expiryDate. Moving a row to
// the wider class works only if the accessor exists there, since `o` has exactly the class named.
// uid is the one Scalar; createddate, lockDate and expiryDate are Object and use no date kind.
// Roles have a class of their own, TAdmRole_oracle, and their three rows are counted with the
// thirteen user rows under "userrole", 16 in all.
#define KORVANE_USER_ROLE_COMPARATORS(X)                                                                     \
    X(SortUserBy_name, Name, TAdmObject, none, Object, none)                                                 \
    X(SortUserBy_uid, Property, TAdmUser, o.uid(), Scalar, none)                                             \
    X(SortUserBy_authentication, Property, TAdmUser_oracle, o.authentication(), Object, none)                \
    X(SortUserBy_accountStatus, Property, TAdmUser_oracle, o.accountStatus(), Object, none)                  \
    X(SortUserBy_createddate, Property, TAdmUser_oracle, o.createddate(), Object, none)                      \
    X(SortUserBy_lockDate, Property, TAdmUser_oracle, o.lockDate(), Object, none)                            \
    X(SortUserBy_expiryDate, Property, TAdmUser_oracle, o.expiryDate(), Object, none)                        \
    X(SortUserBy_defaultTablespace, Property, TAdmUser, o.defaultTablespace(), Object, none)                 \
    X(SortUserBy_temporaryTablespace, Property, TAdmUser_oracle, o.temporaryTablespace(), Object, none)      \
    X(SortUserBy_profile, Property, TAdmUser, o.profile(), Object, none)                                     \
    X(SortUserBy_initialRsrcConsumerGroup, Property, TAdmUser_oracle, o.initialRsrcConsumerGroup(), Object,  \
      none)                                                                                                  \
    X(SortUserBy_externalName, Property, TAdmUser_oracle, o.externalName(), Object, none)                    \
    X(SortUserBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)                      \
    X(SortRoleBy_name, Name, TAdmObject, none, Object, none)                                                 \
    X(SortRoleBy_authentication, Property, TAdmRole_oracle, o.authentication(), Object, none)                \
    X(SortRoleBy_default, Default, TAdmObject, none, Object, SortNamedObjectBy_default)

// Expands X over every row of all fourteen tables, in this order. The order decides where each
// function is defined, where its entry stands in the name array and the sequence returned by
// ListComparatorNames; it also settles which entry a search by address meets first. A callee that
// is itself a table member, such as SortQueryBackupBy_filesize, is defined before the rows that
// use it, so keep that order when moving rows. A new table has to be named here to be defined and
// found by name, and separately in the count array. The last line carries no backslash, which ends
// the macro.
#define KORVANE_ALL_LIST_COMPARATORS(X)                                                                      \
    KORVANE_NAMED_OBJECT_COMPARATORS(X)                                                                      \
    KORVANE_FILE_COMPARATORS(X)                                                                              \
    KORVANE_OTHER_SERVER_COMPARATORS(X)                                                                      \
    KORVANE_TABLE_COMPARATORS(X)                                                                             \
    KORVANE_EVENT_COMPARATORS(X)                                                                             \
    KORVANE_VIEW_COMPARATORS(X)                                                                              \
    KORVANE_ROUTINE_COMPARATORS(X)                                                                           \
    KORVANE_PROGRAM_UNIT_COMPARATORS(X)                                                                      \
    KORVANE_INDEX_COMPARATORS(X)                                                                             \
    KORVANE_MATERIALIZED_VIEW_COMPARATORS(X)                                                                 \
    KORVANE_DIRECTORY_LINK_SYNONYM_COMPARATORS(X)                                                            \
    KORVANE_TABLESPACE_COMPARATORS(X)                                                                        \
    KORVANE_SEQUENCE_COMPARATORS(X)                                                                          \
    KORVANE_USER_ROLE_COMPARATORS(X)
