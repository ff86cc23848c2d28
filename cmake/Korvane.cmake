# Small wrappers so that every folder builds its library, tests, benchmarks and fuzzers the same way.
#
#   korvane_add_library(<name> [QT] [UNITY] [SHARED] SOURCES ... [LIBS ...] [PUBLIC_INCLUDE ...])
#   korvane_add_test(<name> [QT] SOURCES ... [ALONE ...] [LIBS ...] [LABELS ...] [TIMEOUT s])
#   korvane_add_benchmark(<name> SOURCES ... [LIBS ...])
#   korvane_add_fuzzer(<name> SOURCES ... [LIBS ...] [SECONDS s] [CORPUS <folders...>])
#   korvane_generated_sources(<target> <files...>)   relaxed warnings for generated code
#
# UNITY compiles the library's files in batches of eight as one translation unit each: the Qt headers
# are then parsed once per batch instead of once per file. A folder opts in when its files keep their
# file-local names (anonymous namespaces, static functions) distinct from each other's.
# QT links the Qt modules and runs moc on the target's sources; with KORVANE_PCH the target also reuses
# the precompiled Qt headers (cmake/pch). Each library is also korvane::<name>.
# An argument a wrapper does not know is an error.

set(KORVANE_WARNINGS -Wall -Wextra)

if(KORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(KORVANE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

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
function(korvane_add_precompiled_headers)
    if(NOT KORVANE_PCH)
        return()
    endif()
    set(pch ${PROJECT_SOURCE_DIR}/cmake/pch)
    # C files of a Qt library (vendored C sources) get a header of their own language.
    add_library(korvane_pch_qt OBJECT ${pch}/Precompiled.cpp ${pch}/Precompiled.c)
    target_compile_options(korvane_pch_qt PRIVATE ${KORVANE_WARNINGS})
    target_link_libraries(korvane_pch_qt PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
    target_precompile_headers(korvane_pch_qt PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:${pch}/QtHeaders.h> $<$<COMPILE_LANGUAGE:C>:<stddef.h$<ANGLE-R>>)

    add_library(korvane_pch_qt_test OBJECT ${pch}/Precompiled.cpp)
    target_compile_options(korvane_pch_qt_test PRIVATE ${KORVANE_WARNINGS} ${KORVANE_PCH_TEST_OPTIONS})
    target_link_libraries(korvane_pch_qt_test
        PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Test GTest::gtest GTest::gmock)
    target_precompile_headers(korvane_pch_qt_test PRIVATE ${pch}/QtTestHeaders.h)
endfunction()

# A sanitizer build that leaves the engines to the clang build compiles their generated parsers
# without instrumentation: they are the slowest files of the build and the clang build checks them.
function(korvane_generated_sources target)
    set(options -w -O1 -g0)
    if(KORVANE_SANITIZE AND KORVANE_GENERATED_UNSANITIZED)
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
    cmake_parse_arguments(ARG "QT;SHARED;UNITY" "" "SOURCES;LIBS;PUBLIC_INCLUDE" ${ARGN})
    korvane_refuse_unknown_arguments(korvane_add_library)
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    add_library(korvane::${name} ALIAS ${name})
    if(ARG_UNITY)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
    target_compile_options(${name} PRIVATE ${KORVANE_WARNINGS})
    target_include_directories(${name} PUBLIC ${PROJECT_BINARY_DIR} ${ARG_PUBLIC_INCLUDE})
    korvane_include_root(${name})
    if(ARG_QT)
        target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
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
function(korvane_add_test name)
    cmake_parse_arguments(ARG "QT" "TIMEOUT" "SOURCES;ALONE;LIBS;LABELS" ${ARGN})
    korvane_refuse_unknown_arguments(korvane_add_test)
    add_executable(${name} ${ARG_SOURCES})
    # Test files share most of their headers: compiled in batches of eight they are parsed once per
    # batch. A file of SOURCES whose file-local names clash with a neighbour's is also listed under
    # ALONE and compiled on its own.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(ARG_ALONE)
        set_source_files_properties(${ARG_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    target_compile_options(${name} PRIVATE ${KORVANE_WARNINGS})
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
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;KORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};KORVANE_BINARY_DIR=${PROJECT_BINARY_DIR}")
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

function(korvane_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    korvane_refuse_unknown_arguments(korvane_add_benchmark)
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${KORVANE_WARNINGS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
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
        set(ARG_SECONDS 20)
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
