# Small wrappers so that every folder builds its library, tests, benchmarks and fuzzers the same way.
#
#   korvane_add_library(<name> [QT [NETWORK]] [UNITY] [SHARED|STATIC] SOURCES ... [LIBS ...] [PUBLIC_INCLUDE ...])
#   korvane_add_test(<name> [QT] SOURCES ... [ALONE ...] [LIBS ...] [LABELS ...] [TIMEOUT s] [BATCH n]
#                    [NEEDS <targets...>])
#   korvane_add_benchmark(<name> SOURCES ... [LIBS ...] [SMOKE_ARGS ...])
#   korvane_add_fuzzer(<name> SOURCES ... [LIBS ...] [SECONDS s] [CORPUS <folders...>])
#   korvane_generated_sources(<target> <files...>)   relaxed warnings for generated code
#
# UNITY compiles the library's files in batches (KORVANE_LIBRARY_BATCH_SIZE) as one translation unit
# each: the headers are then parsed, and their templates instantiated, once per batch instead of once
# per file. A folder opts in when its files keep their file-local names (anonymous namespaces, static
# functions) distinct from each other's.
# QT links Qt Core, Gui and Widgets and runs moc on the target's sources (NETWORK adds Qt Network for
# a library that uses it); with KORVANE_PCH the target also reuses the precompiled Qt headers
# (cmake/pch). Each library is also korvane::<name>.
# A library is KORVANE_LIBRARY_TYPE unless it says SHARED or STATIC (STATIC: linked into a shared
# object that must stand alone, such as the stand-in client library).
# An argument a wrapper does not know is an error.

set(KORVANE_WARNINGS -Wall -Wextra)

# Libraries are shared objects in the program's build: each of the ~190 test programs then links them
# instead of copying them in (statically linked, with the sanitized layers' metadata, each took about
# 200 MB and the test programs 31 GB of the tree). They sit in the bundle's Frameworks folder, found
# from the bundle's own executables and the test programs by build paths relative to $ORIGIN, so the
# installed bundle carries them. The program itself links their objects (korvane_link_objects_of).
# The engines' clang build (sanitizers and fuzzers) links statically.
if(KORVANE_ENGINES_ONLY)
    set(KORVANE_LIBRARY_TYPE STATIC)
else()
    set(KORVANE_LIBRARY_TYPE SHARED)
    # A program loads the shared libraries it links when it starts, so an edit inside one needs only
    # that library linked again, not the programs and libraries above it (30 of them for a table
    # designer source). A program is still linked again when one of its own files or a header changes.
    set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
endif()
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
# Our own code builds without a warning; CI keeps it so (generated sources compile with -w).
option(KORVANE_WERROR "Treat warnings in our own code as errors" OFF)
if(KORVANE_WERROR)
    list(APPEND KORVANE_WARNINGS -Werror)
endif()

set(KORVANE_SANITIZER_OPTIONS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
# KORVANE_SANITIZE_DIRS (a list of folders) compiles only those folders and their tests with the
# sanitizers, inside an otherwise plain build: one build then checks the layers it names and still
# builds and tests everything (see korvane_sanitize_folders).
set(KORVANE_SANITIZE_DIRS "" CACHE STRING "Folders compiled with the sanitizers in a plain build")
# The folders of KORVANE_SANITIZE_DIRS compile at -O0 with their assertions on, as a Debug build:
# instrumented at -O2 they compile four times slower than plain, at -O0 less than half as slow.
set(KORVANE_SANITIZED_FOLDER_OPTIONS ${KORVANE_SANITIZER_OPTIONS} -O0 -UNDEBUG -UQT_NO_DEBUG)
# The test programs' own files of those folders leave out the null, alignment and pointer-overflow
# checks, which g++ emits at every member access, reference and iterator step: a batch of test files
# then compiles a third faster (50 s instead of 86, 62 instead of 96). The layers they test keep every
# check (their libraries bind their own copies of inline functions), and a null dereference in a test
# still faults under ASan.
set(KORVANE_SANITIZED_TEST_OPTIONS -fno-sanitize=null,alignment,pointer-overflow)
# The servers the tests talk to (the stand-ins) keep every check but compile at -O1: at -O0 they spent
# half of the whole suite's CPU time, much of it in calls that -O1 inlines. g++ 12 then sees uses of
# uninitialised members inside the standard library's regular expressions that are not there.
set(KORVANE_SANITIZE_OPTIMIZED_DIRS standins CACHE STRING "Sanitized folders compiled at -O1 instead of -O0")
set(KORVANE_SANITIZED_OPTIMIZED_OPTIONS -O1 -Wno-maybe-uninitialized)
if(KORVANE_SANITIZE)
    add_compile_options(${KORVANE_SANITIZER_OPTIONS})
endif()
if(KORVANE_SANITIZE OR KORVANE_SANITIZE_DIRS)
    add_link_options(-fsanitize=address,undefined)
endif()
if(KORVANE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Files per batch of a library's unity build: an edit of one file compiles its whole batch again.
# Measured in CPU seconds of the library batches, cold, and of the batch a one-file edit recompiles
# (mean over the library files): 16 files, 869 s and 14.8 s; 8 files, 977 s and 9.3 s; 4 files, a
# tenth more again cold and 5.4 s, but there some files lack an include that a neighbour gives them.
# Eight costs the whole cold build about 3 % and takes a third off an edit; a batch of eight lies
# inside one of sixteen, so it meets no name clash that sixteen does not.
# Larger batches save CPU but lengthen the chain of libraries that each wait for the ones they link
# (model, ui, cloud, mainwindow, query, grid, transfer): cold in the checking build, the program's
# libraries took 2,205 CPU-seconds in batches of 8 and 1,857 in batches of 32 (side by side, same
# load), the longest chain 257 s and 434 s, and the whole build replayed on 15 cores 346 s and 479 s,
# on two 2,145 s and 1,958 s; a one-file edit recompiled 36.3 s instead of 14.5. Sixteen, side by
# side with eight again: 1,934 CPU-seconds against 2,084, replayed on 15 cores 370 s against 315 s.
# Eight stays the default; scripts/test.sh passes 32 on a few cores, where the CPU-seconds decide.
# Every library also compiles clean as one batch, so no multiple of eight meets a clash.
set(KORVANE_LIBRARY_BATCH_SIZE 8 CACHE STRING "Files per batch of a library's unity build")
# Files per batch of a test program. A batch parses the shared headers and instantiates the shared
# templates once: a test program's two batches of eight took 17 % less compiled as one of sixteen, and
# the two programs of more than sixteen files 98.7 CPU-seconds as one batch each instead of 120.8 in
# batches of sixteen. Neither lies on the longest chain of the build.
set(KORVANE_TEST_BATCH_SIZE 32 CACHE STRING "Files per batch of a test program's unity build")
# The test programs' and benchmarks' own files (and the tests' precompiled header) compile at this
# optimisation level when set (scripts/test.sh: -O0, where benchmarks only run at their smallest size),
# the libraries they test at the build type's: a batch of test files compiles a quarter faster at -O1
# than at -O2, and a fifth faster again at -O0. Folders of KORVANE_SANITIZE_DIRS keep their own level.
set(KORVANE_TEST_OPTIMIZATION "" CACHE STRING "Optimisation option for the test programs' and benchmarks' own files")

# Stops at arguments cmake_parse_arguments left over (a misspelt keyword, a value before any keyword).
macro(korvane_refuse_unknown_arguments wrapper)
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "${wrapper}: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
    endif()
endmacro()

# Qt's test library defines each test folder's own build and source folder, which would make the one
# precompiled test header unusable in every folder but one. No test looks for its data through them.
set(KORVANE_PCH_TEST_OPTIONS -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)

# The Qt libraries and the Qt tests each reuse one precompiled header (cmake/pch/QtHeaders.h,
# QtTestHeaders.h), so the Qt headers are parsed twice a build instead of once a file. A reusing target
# must be compiled with the same options as the header, hence the same warnings and Qt modules here.
# With KORVANE_SANITIZE_DIRS a second pair, suffixed _sanitized, serves the sanitized folders.
function(korvane_add_precompiled_headers)
    if(NOT KORVANE_PCH)
        return()
    endif()
    korvane_add_precompiled_header_pair("" "" "")
    if(KORVANE_SANITIZE_DIRS)
        korvane_add_precompiled_header_pair(_sanitized "${KORVANE_SANITIZED_FOLDER_OPTIONS}"
                                            "${KORVANE_SANITIZED_TEST_OPTIONS}")
    endif()
endfunction()

function(korvane_add_precompiled_header_pair suffix options test_options)
    set(pch ${PROJECT_SOURCE_DIR}/cmake/pch)
    # C files of a Qt library (vendored C sources) get a header of their own language.
    add_library(korvane_pch_qt${suffix} OBJECT ${pch}/Precompiled.cpp ${pch}/Precompiled.c)
    target_compile_options(korvane_pch_qt${suffix} PRIVATE ${KORVANE_WARNINGS} ${options})
    target_link_libraries(korvane_pch_qt${suffix} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
    target_precompile_headers(korvane_pch_qt${suffix} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:${pch}/QtHeaders.h> $<$<COMPILE_LANGUAGE:C>:<stddef.h$<ANGLE-R>>)

    add_library(korvane_pch_qt_test${suffix} OBJECT ${pch}/Precompiled.cpp)
    target_compile_options(korvane_pch_qt_test${suffix} PRIVATE ${KORVANE_WARNINGS} ${KORVANE_PCH_TEST_OPTIONS}
        ${KORVANE_TEST_OPTIMIZATION} ${options} ${test_options})
    target_link_libraries(korvane_pch_qt_test${suffix}
        PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Test korvane::gtest)
    target_precompile_headers(korvane_pch_qt_test${suffix} PRIVATE ${pch}/QtTestHeaders.h)
endfunction()

# Called once every folder is added: every target of the KORVANE_SANITIZE_DIRS folders and of their
# test folders gets the sanitizers (generated parsers stay as korvane_generated_sources leaves them).
function(korvane_sanitize_folders)
    if(NOT KORVANE_SANITIZE_DIRS)
        return()
    endif()
    korvane_folders_below(${PROJECT_SOURCE_DIR} folders)
    foreach(folder IN LISTS folders)
        korvane_sanitized_folder(${folder} sanitized)
        if(sanitized)
            get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
            foreach(target IN LISTS targets)
                korvane_sanitize_target(${target})
            endforeach()
        endif()
    endforeach()
endfunction()

# Called once every folder is added: moc stays off for a target none of whose files declares a Qt
# object. AUTOMOC would otherwise compile an empty moc file for it, which costs the loading of the
# precompiled header each time (most test programs). A file is scanned as AUTOMOC scans it: the file,
# and for a source the header of its name beside it; a file that does not exist yet keeps moc on.
function(korvane_skip_needless_moc)
    korvane_folders_below(${PROJECT_SOURCE_DIR} folders)
    foreach(folder IN LISTS folders)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(automoc ${target} AUTOMOC)
            if(automoc)
                korvane_target_needs_moc(${target} needed)
                if(NOT needed)
                    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()

function(korvane_target_needs_moc target out)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(needed OFF)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\$<")
            set(needed ON)
            break()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
        set(candidates ${path})
        if(path MATCHES "\\.(cpp|cxx|cc|c)$")
            string(REGEX REPLACE "\\.[^.]+$" "" stem ${path})
            list(APPEND candidates ${stem}.h ${stem}.hpp ${stem}_p.h)
        endif()
        foreach(file IN LISTS candidates)
            if(file STREQUAL path AND NOT EXISTS ${file})
                set(needed ON)
            elseif(EXISTS ${file})
                file(STRINGS ${file} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_INTERFACES|Q_PLUGIN_METADATA|moc_|\\.moc\"" LIMIT_COUNT 1)
                if(hits)
                    set(needed ON)
                endif()
            endif()
        endforeach()
        if(needed)
            break()
        endif()
    endforeach()
    set(${out} ${needed} PARENT_SCOPE)
endfunction()

# Whether the folder <folder> (absolute) is, or tests, one of KORVANE_SANITIZE_DIRS or a folder below.
function(korvane_sanitized_folder folder out)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
    string(REGEX REPLACE "^tests/" "" relative "${relative}")
    set(result OFF)
    foreach(dir IN LISTS KORVANE_SANITIZE_DIRS)
        string(FIND "${relative}/" "${dir}/" at)
        if(at EQUAL 0)
            set(result ON)
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Appends <root> and every folder added below it to the list named <out>.
function(korvane_folders_below root out)
    set(found ${${out}} ${root})
    get_property(subfolders DIRECTORY ${root} PROPERTY SUBDIRECTORIES)
    foreach(folder IN LISTS subfolders)
        korvane_folders_below(${folder} found)
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(korvane_sanitize_target target)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        return()
    endif()
    target_compile_options(${target} PRIVATE ${KORVANE_SANITIZED_FOLDER_OPTIONS})
    get_target_property(folder ${target} SOURCE_DIR)
    if(folder MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)")
        target_compile_options(${target} PRIVATE ${KORVANE_SANITIZED_TEST_OPTIONS})
    else()
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
        foreach(dir IN LISTS KORVANE_SANITIZE_OPTIMIZED_DIRS)
            string(FIND "${relative}/" "${dir}/" at)
            if(at EQUAL 0)
                target_compile_options(${target} PRIVATE ${KORVANE_SANITIZED_OPTIMIZED_OPTIONS})
            endif()
        endforeach()
    endif()
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(reused MATCHES "^korvane_pch_qt(_test)?$")
        set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${reused}_sanitized)
    endif()
endfunction()

# A sanitizer build that leaves the engines to the clang build compiles their generated parsers
# without instrumentation: they are the slowest files of the build and the clang build checks them.
# The clang build keeps every sanitizer on them but compiles them at -O0: instrumented at -O1 the
# Oracle parser alone takes 213 s, at -O0 28 s, and the tests that run it take no longer.
function(korvane_generated_sources target)
    set(options -w -O1 -g0)
    if(KORVANE_SANITIZE)
        set(options -w -O0 -g0)
        # A generated rule holds thousands of values: at -O0 clang gives each spilled one a stack slot of its
        # own, and the null and alignment checks add one per pointer use, so a rule's frame grew a
        # hundred-fold (180 KiB) and nesting that the optimised builds parse overran a thread's stack. The
        # optimising builds' register allocator shares the slots; a null pointer still faults under ASan.
        if(CMAKE_C_COMPILER_ID MATCHES "Clang")
            list(APPEND options -fno-sanitize=null,alignment -mllvm -optimize-regalloc)
        endif()
    endif()
    if((KORVANE_SANITIZE OR KORVANE_SANITIZE_DIRS) AND KORVANE_GENERATED_UNSANITIZED)
        list(APPEND options -fno-sanitize=all)
    endif()
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${options}" SKIP_LINTING ON)
endfunction()

# Includes are written from the project root (#include "platform/UserDefaults.h"), but a library sees
# only its own folder and those of the libraries it links: its include root is a folder of the build
# tree holding one link, <folder> -> the source folder. An include of a folder it does not link (one
# built after it) then fails to compile. Test-support libraries stand above every folder and see all.
function(korvane_include_root name)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(folder MATCHES "^tests(/|$)")
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        return()
    endif()
    set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${root})
endfunction()

function(korvane_add_library name)
    cmake_parse_arguments(ARG "QT;NETWORK;SHARED;STATIC;UNITY" "" "SOURCES;LIBS;PUBLIC_INCLUDE" ${ARGN})
    korvane_refuse_unknown_arguments(korvane_add_library)
    if(ARG_NETWORK AND NOT ARG_QT)
        message(FATAL_ERROR "korvane_add_library(${name}): NETWORK is a Qt module and needs QT")
    endif()
    set(type ${KORVANE_LIBRARY_TYPE})
    if(ARG_SHARED)
        set(type SHARED)
    elseif(ARG_STATIC)
        set(type STATIC)
    endif()
    add_library(${name} ${type} ${ARG_SOURCES})
    add_library(korvane::${name} ALIAS ${name})
    korvane_share_imported_targets()
    # Test support stays out of the bundle, which is installed as it stands.
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)")
        set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/lib)
    endif()
    if(ARG_UNITY)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVANE_LIBRARY_BATCH_SIZE})
    endif()
    target_compile_options(${name} PRIVATE ${KORVANE_WARNINGS})
    # A library's calls of its own functions bind inside it at link time: the loader then looks up
    # no symbol for them (the vtables' entries above all) and reads less of every symbol table.
    if(type STREQUAL "SHARED")
        target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
        # A section per function, so that the program's link can place the functions its start runs
        # side by side (korvane_link_objects_of).
        target_compile_options(${name} PRIVATE -ffunction-sections)
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_BINARY_DIR} ${ARG_PUBLIC_INCLUDE})
    korvane_include_root(${name})
    if(ARG_QT)
        target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
        if(ARG_NETWORK)
            target_link_libraries(${name} PUBLIC Qt6::Network)
        endif()
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        if(KORVANE_PCH)
            target_precompile_headers(${name} REUSE_FROM korvane_pch_qt)
        endif()
    endif()
    if(ARG_LIBS)
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    endif()
endfunction()

# Every test runs with HOME and the XDG folders in a fresh temporary folder (see tests/support).
# NEEDS names the programs a test starts (the stand-in server, a tunnel peer): the test is built after
# them, and left out of a build that does not hold them all. The stand-in server brings its client
# library with it.
function(korvane_add_test name)
    cmake_parse_arguments(ARG "QT" "TIMEOUT;BATCH" "SOURCES;ALONE;LIBS;LABELS;NEEDS" ${ARGN})
    korvane_refuse_unknown_arguments(korvane_add_test)
    foreach(needed IN LISTS ARG_NEEDS)
        if(NOT TARGET ${needed})
            return()
        endif()
    endforeach()
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_NEEDS)
        add_dependencies(${name} ${ARG_NEEDS})
        if("korvane-standin-server" IN_LIST ARG_NEEDS)
            add_dependencies(${name} clntsh)
        endif()
    endif()
    # Test files share most of their headers: compiled in batches they are parsed once per batch. A
    # file of SOURCES whose file-local names clash with a neighbour's is also listed under
    # ALONE and compiled on its own. BATCH sets a program's own batch size: where most of its files
    # include a header that changes often, smaller batches share the rebuild after an edit of it out
    # over the cores instead of one long batch.
    if(NOT ARG_BATCH)
        set(ARG_BATCH ${KORVANE_TEST_BATCH_SIZE})
    endif()
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})

    if(ARG_ALONE)
        set_source_files_properties(${ARG_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    target_compile_options(${name} PRIVATE ${KORVANE_WARNINGS} ${KORVANE_TEST_OPTIMIZATION})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # A batch includes the test files like headers; their fixtures in anonymous namespaces are fine.
        target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    if(ARG_QT)
        target_link_libraries(${name} PRIVATE korvane_test_main_qt Qt6::Network)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        if(KORVANE_PCH)
            target_precompile_headers(${name} REUSE_FROM korvane_pch_qt_test)
            target_compile_options(${name} PRIVATE ${KORVANE_PCH_TEST_OPTIONS})
        endif()
    else()
        target_link_libraries(${name} PRIVATE korvane_test_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} korvane::gtest)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;KORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};KORVANE_BINARY_DIR=${PROJECT_BINARY_DIR}")
    korvane_sanitized_folder(${CMAKE_CURRENT_SOURCE_DIR} sanitized)
    if(KORVANE_SANITIZE_DIRS AND NOT sanitized)
        # A test of an uninstrumented folder only carries the runtime: no leak check, as in a plain build.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
    endif()
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
        # Instrumented at -O0, a test and the stand-in server it talks to run several times slower.
        if(KORVANE_SANITIZE OR sanitized)
            set(ARG_TIMEOUT 900)
        endif()
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    # A tenth of the timeout before ctest would kill it, the program prints the running test and its
    # threads' stacks (tests/support/HangReport.h).
    math(EXPR deadline "${ARG_TIMEOUT} - ${ARG_TIMEOUT} / 10")
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "KORVANE_TEST_DEADLINE=${deadline}")
    # The run-time guard fails a test whose window does server work on the GUI thread, in every test
    # program, whatever the shell that runs the suite says (tests/layers/check_gui_waits.py keeps it so).
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "KORVANE_GUI_GUARD=fail")
    # Checked after the run: no server a test started outlives it (tests/standins).
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED korvane_test_processes)
endfunction()

# A test of the started program (its whole install list) on the stand-in server, with the main
# window's fixtures on its include path. STRINGS puts the program's strings table beside the test as
# the bundle holds it, for a test that checks titles in English.
function(korvane_add_program_test name)
    cmake_parse_arguments(ARG "STRINGS" "" "SOURCES" ${ARGN})
    korvane_refuse_unknown_arguments(korvane_add_program_test)
    korvane_add_test(${name} QT
        SOURCES ${ARG_SOURCES}
        LIBS korvane_program_hooks korvane::korvane_standin_testing Qt6::Test
        LABELS standin TIMEOUT 300 NEEDS korvane-standin-server)
    if(NOT TARGET ${name})
        return()
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/access/oracle
                                               ${PROJECT_SOURCE_DIR}/tests/mainwindow)
    if(ARG_STRINGS)
        korvane_strings_beside_tests()
    endif()
endfunction()

# The program's strings table where the test programs of the calling folder look for their bundle's
# resources: copied at configure time, so no test program depends on another having been built.
function(korvane_strings_beside_tests)
    configure_file(${PROJECT_SOURCE_DIR}/resources/en.lproj/Localizable.strings
                   ${CMAKE_CURRENT_BINARY_DIR}/Contents/Resources/en.lproj/Localizable.strings COPYONLY)
endfunction()

# Every benchmark also runs under ctest at its smallest size (<name>_smoke, label bench_smoke): with
# KORVANE_BENCH_SMOKE=1 (bench/support/BenchSize.h) and SMOKE_ARGS, so that one that no longer runs
# fails in seconds. Google benchmark reports a skipped run with "ERROR OCCURRED" and still exits 0.
function(korvane_add_benchmark name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS;SMOKE_ARGS" ${ARGN})
    korvane_refuse_unknown_arguments(korvane_add_benchmark)
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${KORVANE_WARNINGS} ${KORVANE_TEST_OPTIMIZATION})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    # QT: the benchmark includes Qt headers. It then reuses the Qt tests' precompiled header (compiled in
    # the same options, and with the same Qt modules, which the header's validity needs) instead of
    # parsing the Qt headers again: about 2.5 CPU-seconds a file.
    if(ARG_QT)
        target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Test)
        if(KORVANE_PCH)
            target_precompile_headers(${name} REUSE_FROM korvane_pch_qt_test)
            target_compile_options(${name} PRIVATE ${KORVANE_PCH_TEST_OPTIONS})
        endif()
    endif()
    add_test(NAME ${name}_smoke COMMAND ${name} ${ARG_SMOKE_ARGS})
    set_tests_properties(${name}_smoke PROPERTIES LABELS bench_smoke TIMEOUT 120
        FAIL_REGULAR_EXPRESSION "ERROR OCCURRED"
        FIXTURES_REQUIRED korvane_test_processes
        ENVIRONMENT "KORVANE_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen;KORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(KORVANE_SANITIZE_DIRS)
        set_property(TEST ${name}_smoke APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
    endif()
endfunction()

# Fuzzers exist only in the clang build with KORVANE_FUZZ; ctest runs each for a bounded time.
# CORPUS: folders of seed inputs, read where they are (those missing are left out); the inputs the
# fuzzer finds go to a folder of the build tree, never into the seed folders.
function(korvane_add_fuzzer name)
    cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;LIBS;CORPUS" ${ARGN})
    korvane_refuse_unknown_arguments(korvane_add_fuzzer)
    if(NOT KORVANE_FUZZ)
        return()
    endif()
    if(DEFINED ENV{KORVANE_FUZZ_SECONDS})
        set(ARG_SECONDS $ENV{KORVANE_FUZZ_SECONDS})
    elseif(NOT ARG_SECONDS)
        set(ARG_SECONDS 10)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set(corpus "")
    if(ARG_CORPUS)
        set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}-inputs)
        file(MAKE_DIRECTORY ${found})
        set(corpus ${found})
        foreach(folder IN LISTS ARG_CORPUS)
            if(IS_DIRECTORY ${folder})
                list(APPEND corpus ${folder})
            endif()
        endforeach()
    endif()
    add_test(NAME ${name}
             COMMAND ${name} -max_total_time=${ARG_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                     ${corpus})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()

# The imported targets of the calling folder (its find_package results) become global once the folder
# is read, so that the program, which links what every library links, can name them.
function(korvane_share_imported_targets)
    get_property(deferred DIRECTORY PROPERTY KORVANE_SHARES_IMPORTED_TARGETS)
    if(NOT deferred)
        set_property(DIRECTORY PROPERTY KORVANE_SHARES_IMPORTED_TARGETS ON)
        cmake_language(DEFER CALL korvane_make_imported_targets_global)
    endif()
endfunction()

function(korvane_make_imported_targets_global)
    get_property(targets DIRECTORY PROPERTY IMPORTED_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(global ${target} IMPORTED_GLOBAL)
        if(NOT global)
            set_property(TARGET ${target} PROPERTY IMPORTED_GLOBAL TRUE)
        endif()
    endforeach()
endfunction()

# Links the objects of every library of ours that <from> (an interface library) brings, rather than
# the shared libraries themselves, into the executable <target>; what those libraries link from
# outside (Qt, the system) is linked as it is. The program then loads one object instead of dozens:
# no symbol tables, relocations or PLT between our layers. The shared libraries stay for the tests,
# so an edit inside one still relinks only it there.
function(korvane_link_objects_of target from)
    set(objects)
    set(outside)
    set(ours)
    set(pending ${from})
    set(seen)
    while(pending)
        list(POP_FRONT pending item)
        if(item MATCHES "^::@" OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
            set(item ${CMAKE_MATCH_1})
        endif()
        if(NOT TARGET ${item})
            list(APPEND outside ${item})
            continue()
        endif()
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            set(item ${aliased})
        endif()
        get_target_property(imported ${item} IMPORTED)
        get_target_property(type ${item} TYPE)
        if(imported)
            list(APPEND outside ${item})
            continue()
        endif()
        list(APPEND ours ${item})
        get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
        if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
            list(APPEND objects $<TARGET_OBJECTS:${item}>)
            get_target_property(sources ${item} SOURCES)
            foreach(source IN LISTS sources)
                if(source MATCHES "^\\$<TARGET_OBJECTS:.*>$")
                    list(APPEND objects ${source})
                endif()
            endforeach()
            get_target_property(links ${item} LINK_LIBRARIES)
        elseif(NOT type STREQUAL "INTERFACE_LIBRARY")
            message(FATAL_ERROR "korvane_link_objects_of: ${item} is a ${type}")
        endif()
        if(links)
            list(APPEND pending ${links})
        endif()
    endwhile()
    target_sources(${target} PRIVATE ${objects})
    list(REMOVE_DUPLICATES outside)
    target_link_libraries(${target} PRIVATE ${outside})
    # The headers and definitions the libraries give their users, for the executable's own files.
    foreach(library IN LISTS ours)
        target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_DEFINITIONS>)
        add_dependencies(${target} ${library})
    endforeach()
endfunction()
