# ANTLR 3 grammars: generated at build time (never at configure time) into the build folder by the
# Debian `antlr3` tool, for the C runtime libantlr3c 3.4.
#
#   include(Antlr3)
#   korvane_antlr3_grammar(<target> GRAMMAR <file.g> [TOKENS <vocab.tokens>] [CXX] [STREAM_LOOKAHEAD]
#                          [COMBINED] [DEPENDS <files...>])
#
# - GRAMMAR: the .g file, relative to the calling folder. Output goes to the same relative folder under
#   the build folder (`SQLSplitter/Oracle/OracleCutter.g` -> `<build>/SQLSplitter/Oracle/OracleCutter.{c,h}`),
#   which is on the include path, so code includes it as "SQLSplitter/Oracle/OracleCutter.h".
# - TOKENS: a tokens file ("NAME=number" lines) that fixes token type numbers where callers depend on
#   them; the grammar names it with `options { tokenVocab = <basename>; }`.
# - CXX: compile the generated C as C++ (needed when actions call the engine's classes).
# - STREAM_LOOKAHEAD: read characters through the stream's look-ahead function instead of the inline
#   8-bit macros, so that a stream switched to upper-cased look-ahead (the parse pipelines) is honoured.
# - COMBINED: a combined grammar, which yields <Name>Lexer.{c,h} and <Name>Parser.{c,h}.
# - DEPENDS: further files the generated code includes (headers of the actions), for regeneration.
# The generated sources form an object library `<target>_<GrammarName>` linked into <target>; they are
# compiled at -O1 with warnings off (-O0 in the clang sanitizer build, see korvane_generated_sources),
# and the build prints the compile time of each.
# The tool's harmless "template error" warnings are filtered out; any real error fails the build.

if(CMAKE_SCRIPT_MODE_FILE)
    # Script mode: one of the two helpers below.
    set(args "")
    set(seen_separator FALSE)
    math(EXPR last "${CMAKE_ARGC} - 1")
    foreach(i RANGE 1 ${last})
        if(seen_separator)
            list(APPEND args "${CMAKE_ARGV${i}}")
        elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
            set(seen_separator TRUE)
        endif()
    endforeach()
    if(KORVANE_ANTLR3_MODE STREQUAL "generate")
        # With a cache, outputs of the same inputs are copied from it instead of generated again.
        if(KORVANE_ANTLR3_CACHE)
            set(key "${KORVANE_ANTLR3_GRAMMAR}")
            string(REPLACE "," ";" inputs "${KORVANE_ANTLR3_INPUTS}")
            foreach(input IN LISTS inputs)
                file(SHA256 ${input} hash)
                string(APPEND key ",${hash}")
            endforeach()
            string(SHA256 key "${key}")
            set(kept_dir ${KORVANE_ANTLR3_CACHE}/${key})
            string(REPLACE "," ";" outputs "${KORVANE_ANTLR3_OUTPUTS}")
            if(EXISTS ${kept_dir})
                # Everything kept: the recognizers and the tokens file the tests read.
                file(GLOB kept_files RELATIVE ${kept_dir} ${kept_dir}/*)
                foreach(output IN LISTS kept_files)
                    file(COPY_FILE ${kept_dir}/${output} ${KORVANE_ANTLR3_OUT_DIR}/${output})
                    # Newer than the headers the rule also depends on, or the rule would run each build.
                    file(TOUCH_NOCREATE ${KORVANE_ANTLR3_OUT_DIR}/${output})
                endforeach()
                return()
            endif()
        endif()
        execute_process(COMMAND ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
        string(REPLACE "\n" ";" lines "${out}")
        set(kept "")
        foreach(line IN LISTS lines)
            if(line STREQUAL "" OR line MATCHES "template error")
                continue()
            endif()
            string(APPEND kept "${line}\n")
            if(line MATCHES "^error\\(")
                set(rc 1)
            endif()
        endforeach()
        if(kept)
            message("${kept}")
        endif()
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "antlr3 failed (${rc})")
        endif()
        if(KORVANE_ANTLR3_CACHE)
            # Filled beside and renamed whole, so a reader never finds half a set; a folder's rename
            # onto one already filled fails, and the first of two builds that raced keeps its copy.
            string(RANDOM LENGTH 12 tag)
            set(partial ${kept_dir}.${tag})
            file(MAKE_DIRECTORY ${partial})
            # The tool also writes the grammar's tokens file, which callers and tests read.
            get_filename_component(grammar_name ${KORVANE_ANTLR3_GRAMMAR} NAME_WE)
            foreach(tokens ${grammar_name}.tokens ${grammar_name}Lexer.tokens ${grammar_name}Parser.tokens)
                if(EXISTS ${KORVANE_ANTLR3_OUT_DIR}/${tokens})
                    list(APPEND outputs ${tokens})
                endif()
            endforeach()
            foreach(output IN LISTS outputs)
                file(COPY ${KORVANE_ANTLR3_OUT_DIR}/${output} DESTINATION ${partial})
            endforeach()
            file(RENAME ${partial} ${kept_dir} RESULT renamed)
            if(NOT renamed EQUAL 0)
                file(REMOVE_RECURSE ${partial})
            endif()
        endif()
    elseif(KORVANE_ANTLR3_MODE STREQUAL "time")
        set(source "")
        set(take_next FALSE)
        foreach(a IN LISTS args)
            if(take_next)
                set(source "${a}")
                set(take_next FALSE)
            elseif(a STREQUAL "-c")
                set(take_next TRUE)
            endif()
        endforeach()
        string(TIMESTAMP t0 "%s%f")
        execute_process(COMMAND ${args} RESULT_VARIABLE rc)
        string(TIMESTAMP t1 "%s%f")
        math(EXPR ms "(${t1} - ${t0}) / 1000")
        get_filename_component(name "${source}" NAME)
        message("generated parser ${name}: compiled in ${ms} ms")
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "compile failed (${rc})")
        endif()
    endif()
    return()
endif()

find_program(KORVANE_ANTLR3_TOOL antlr3 REQUIRED)
# A folder where the generated recognizers are kept by a hash of their grammar, tokens and tool: a
# second build tree of the same sources (scripts/test.sh's clang build) copies them from there instead
# of running the tool again, which takes minutes for the large grammars.
set(KORVANE_GENERATED_CACHE "" CACHE PATH "Folder of generated recognizers shared by build trees")
# The tool's code, which the tool script only names: an upgrade of it changes the hash.
find_file(KORVANE_ANTLR3_JAR antlr3.jar PATHS /usr/share/java NO_DEFAULT_PATH)
find_library(KORVANE_ANTLR3C_LIBRARY antlr3c REQUIRED)
find_path(KORVANE_ANTLR3C_INCLUDE antlr3.h REQUIRED)
set(KORVANE_ANTLR3_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(korvane_antlr3_grammar target)
    cmake_parse_arguments(ARG "CXX;STREAM_LOOKAHEAD;COMBINED" "GRAMMAR;TOKENS" "DEPENDS" ${ARGN})
    get_filename_component(grammar_abs ${ARG_GRAMMAR} ABSOLUTE)
    get_filename_component(name ${ARG_GRAMMAR} NAME_WE)
    # The tool runs in the grammar's folder, so that the recognizers name their grammar file alone.
    get_filename_component(grammar_dir ${grammar_abs} DIRECTORY)
    get_filename_component(grammar_file ${ARG_GRAMMAR} NAME)
    file(RELATIVE_PATH rel_dir ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(sub_dir ${ARG_GRAMMAR} DIRECTORY)
    set(out_dir ${PROJECT_BINARY_DIR}/${rel_dir})
    if(sub_dir)
        set(out_dir ${out_dir}/${sub_dir})
    endif()
    set(lib_args "")
    set(deps ${grammar_abs} ${ARG_DEPENDS})
    if(ARG_TOKENS)
        get_filename_component(tokens_abs ${ARG_TOKENS} ABSOLUTE)
        get_filename_component(tokens_dir ${tokens_abs} DIRECTORY)
        set(lib_args -lib ${tokens_dir})
        list(APPEND deps ${tokens_abs})
    endif()
    if(ARG_COMBINED)
        set(units ${name}Lexer ${name}Parser)
    else()
        set(units ${name})
    endif()
    set(sources "")
    set(headers "")
    foreach(unit IN LISTS units)
        list(APPEND sources ${out_dir}/${unit}.c)
        list(APPEND headers ${out_dir}/${unit}.h)
    endforeach()
    set(outputs ${sources} ${headers})
    set(cache_args "")
    if(KORVANE_GENERATED_CACHE)
        set(inputs ${grammar_abs} ${tokens_abs} ${KORVANE_ANTLR3_TOOL} ${KORVANE_ANTLR3_SCRIPT})
        if(KORVANE_ANTLR3_JAR)
            list(APPEND inputs ${KORVANE_ANTLR3_JAR})
        endif()
        set(names "")
        foreach(unit IN LISTS units)
            list(APPEND names ${unit}.c ${unit}.h)
        endforeach()
        list(JOIN inputs "," inputs)
        list(JOIN names "," names)
        set(cache_args -DKORVANE_ANTLR3_CACHE=${KORVANE_GENERATED_CACHE} -DKORVANE_ANTLR3_GRAMMAR=${ARG_GRAMMAR}
            -DKORVANE_ANTLR3_INPUTS=${inputs} -DKORVANE_ANTLR3_OUTPUTS=${names} -DKORVANE_ANTLR3_OUT_DIR=${out_dir})
    endif()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${CMAKE_COMMAND} -DKORVANE_ANTLR3_MODE=generate ${cache_args} -P ${KORVANE_ANTLR3_SCRIPT} --
                ${KORVANE_ANTLR3_TOOL} -fo ${out_dir} ${lib_args} ${grammar_file}
        WORKING_DIRECTORY ${grammar_dir}
        DEPENDS ${deps}
        COMMENT "antlr3 ${ARG_GRAMMAR}"
        VERBATIM)

    set(objects ${target}_${name})
    add_library(${objects} OBJECT ${sources})
    if(ARG_CXX)
        set_source_files_properties(${sources} PROPERTIES LANGUAGE CXX)
    endif()
    korvane_generated_sources(${objects} ${sources})
    # The generated code includes the actions' headers (of the target and of the folders below it).
    target_include_directories(${objects} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_include_directories(${objects} PUBLIC ${KORVANE_ANTLR3C_INCLUDE})
    if(NOT ARG_STREAM_LOOKAHEAD)
        target_compile_definitions(${objects} PRIVATE ANTLR3_INLINE_INPUT_8BIT)
    endif()
    set_target_properties(${objects} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF RULE_LAUNCH_COMPILE
        "${CMAKE_COMMAND} -DKORVANE_ANTLR3_MODE=time -P ${KORVANE_ANTLR3_SCRIPT} --")
    target_link_libraries(${target} PUBLIC ${objects} ${KORVANE_ANTLR3C_LIBRARY})
    # The target's own sources include the generated header: build it first.
    target_sources(${target} PRIVATE ${headers})
endfunction()
