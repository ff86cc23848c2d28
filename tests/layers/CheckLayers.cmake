# The layer rule: a folder may include the folders before it in the root CMakeLists.txt's order of
# building, never the ones after it. Run as a script:
#   cmake -DSOURCE_DIR=<project root> -DFOLDERS=<folder,folder,...> -P CheckLayers.cmake
# A file belongs to the longest listed folder that holds it (model/format before model), and so does an
# include written from the project root ("access/oracle/OracleNumber.h" belongs to access). Tests and
# benchmarks stand above every folder and are not checked.

string(REPLACE "," ";" folders "${FOLDERS}")

# The folder of a path relative to the project root, and its rank; rank -1 when no folder holds it.
function(folder_of path out_folder out_rank)
    set(best "")
    set(best_rank -1)
    set(rank 0)
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}" length)
        string(LENGTH "${best}" best_length)
        if((path STREQUAL folder OR path MATCHES "^${folder}/") AND length GREATER best_length)
            set(best "${folder}")
            set(best_rank ${rank})
        endif()
        math(EXPR rank "${rank} + 1")
    endforeach()
    set(${out_folder} "${best}" PARENT_SCOPE)
    set(${out_rank} ${best_rank} PARENT_SCOPE)
endfunction()

set(globs "")
foreach(folder IN LISTS folders)
    foreach(ext c cc cpp h hpp y g)
        list(APPEND globs "${SOURCE_DIR}/${folder}/*.${ext}")
    endforeach()
endforeach()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" ${globs})
list(REMOVE_DUPLICATES files)
list(SORT files)

set(upward 0)
foreach(file IN LISTS files)
    folder_of("${file}" own own_rank)
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
        folder_of("${included}" target target_rank)
        if(target_rank GREATER own_rank)
            message("${file}: ${own} includes \"${included}\" of ${target}, which is built after it")
            math(EXPR upward "${upward} + 1")
        endif()
    endforeach()
endforeach()

list(LENGTH files checked)
if(upward GREATER 0)
    message(FATAL_ERROR "${upward} upward includes in ${checked} files")
endif()
message("no upward include in ${checked} files")
