# Generates an LALR(1) parser from a lemon grammar at build time.
#
#   korvane_lemon(<out_var> GRAMMAR <file.y> EXPECT_CONFLICTS <n>)
#
# Writes <name>.c and <name>.h into the current binary folder and sets <out_var> to the .c file.
# lemon exits non-zero when a grammar has conflicts yet writes its output; the build accepts exactly
# the expected number of conflicts for each grammar and fails on any other count or on any other error.
# Included in script mode (cmake -P) this file is the step that runs lemon and checks the count.

if(CMAKE_SCRIPT_MODE_FILE)
    execute_process(COMMAND ${LEMON_EXECUTABLE} -q -T${LEMON_TEMPLATE} -d${LEMON_OUT_DIR} ${LEMON_GRAMMAR}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(all "${out}${err}")
    set(conflicts 0)
    if(all MATCHES "([0-9]+) parsing conflicts")
        set(conflicts ${CMAKE_MATCH_1})
    endif()
    # Anything lemon reports besides the conflict count is a grammar error.
    string(REGEX REPLACE "[0-9]+ parsing conflicts\\.?" "" rest "${all}")
    string(STRIP "${rest}" rest)
    if(NOT conflicts EQUAL LEMON_EXPECT_CONFLICTS OR NOT rest STREQUAL "")
        message(FATAL_ERROR "${LEMON_GRAMMAR}: ${conflicts} conflicts, expected ${LEMON_EXPECT_CONFLICTS}\n${all}")
    endif()
    if(conflicts EQUAL 0 AND NOT rc EQUAL 0)
        message(FATAL_ERROR "${LEMON_GRAMMAR}: lemon failed (${rc})\n${all}")
    endif()
    return()
endif()

find_program(LEMON_EXECUTABLE lemon REQUIRED)
find_file(LEMON_TEMPLATE lempar.c PATHS /usr/share/lemon /usr/local/share/lemon NO_DEFAULT_PATH REQUIRED)
set(KORVANE_LEMON_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# The template is lemon's own with two changes for speed (the engine runs for every token the query
# analyser reads):
# - the grammars undo NDEBUG in their %include to keep the trace entry point in every build; the
#   engine's own asserts follow the build's NDEBUG all the same, noted before the %include sections;
# - the action lookups and the shift are inline (an -O1 build leaves static functions called from
#   several places as calls).
function(korvane_lemon_replace var from to)
    string(FIND "${${var}}" "${from}" found)
    if(found LESS 0)
        message(FATAL_ERROR "${LEMON_TEMPLATE}: no \"${from}\" to adapt")
    endif()
    string(REPLACE "${from}" "${to}" replaced "${${var}}")
    set(${var} "${replaced}" PARENT_SCOPE)
endfunction()

function(korvane_lemon_template out_var)
    file(READ ${LEMON_TEMPLATE} template)
    set(includes_at "/************ Begin %include sections from the grammar ************************/")
    korvane_lemon_replace(template "${includes_at}"
                          "#ifdef NDEBUG\n# define KORVANE_LEMON_NDEBUG 1\n#endif\n${includes_at}")
    korvane_lemon_replace(template "\n#include <assert.h>\n"
        "\n#ifdef KORVANE_LEMON_NDEBUG\n# undef assert\n# define assert(X) ((void)0)\n#else\n# include <assert.h>\n#endif\n")
    foreach(function "YYACTIONTYPE yy_find_shift_action(" "YYACTIONTYPE yy_find_reduce_action("
                     "void yyTraceShift(" "void yy_shift(")
        korvane_lemon_replace(template "\nstatic ${function}" "\nstatic inline ${function}")
    endforeach()
    set(out ${CMAKE_BINARY_DIR}/lemon/lempar.c)
    file(WRITE ${out}.new "${template}")
    configure_file(${out}.new ${out} COPYONLY) # rewritten only when it changes
    file(REMOVE ${out}.new)
    set(${out_var} ${out} PARENT_SCOPE)
endfunction()
korvane_lemon_template(KORVANE_LEMON_TEMPLATE)

function(korvane_lemon out_var)
    cmake_parse_arguments(ARG "" "GRAMMAR;EXPECT_CONFLICTS" "" ${ARGN})
    if(NOT ARG_GRAMMAR OR "${ARG_EXPECT_CONFLICTS}" STREQUAL "")
        message(FATAL_ERROR "korvane_lemon: GRAMMAR and EXPECT_CONFLICTS are required")
    endif()
    get_filename_component(grammar ${ARG_GRAMMAR} ABSOLUTE)
    get_filename_component(base ${grammar} NAME_WE)
    set(out_c ${CMAKE_CURRENT_BINARY_DIR}/${base}.c)
    set(out_h ${CMAKE_CURRENT_BINARY_DIR}/${base}.h)
    add_custom_command(
        OUTPUT ${out_c} ${out_h}
        COMMAND ${CMAKE_COMMAND} -DLEMON_EXECUTABLE=${LEMON_EXECUTABLE} -DLEMON_TEMPLATE=${KORVANE_LEMON_TEMPLATE}
                -DLEMON_OUT_DIR=${CMAKE_CURRENT_BINARY_DIR} -DLEMON_GRAMMAR=${grammar}
                -DLEMON_EXPECT_CONFLICTS=${ARG_EXPECT_CONFLICTS} -P ${KORVANE_LEMON_SCRIPT}
        DEPENDS ${grammar} ${KORVANE_LEMON_SCRIPT} ${KORVANE_LEMON_TEMPLATE}
        COMMENT "lemon ${base}.y"
        VERBATIM)
    set(${out_var} ${out_c} PARENT_SCOPE)
endfunction()
