// Tells how a quoted PostgreSQL function body opens: its first token is the opening quote (a single
// quote, a backslash and a quote, or a dollar tag) with its exact text. Every token is delivered.
lexer grammar PostgreSQLQuoteCutter;

options {
    language = C;
    tokenVocab = PostgreSQLQuoteCutterVocab;
}

@lexer::includes {
#include "Common/CustomAntlrApiFuncs.h"
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
}

WHITESPACES
    : (' ' | '\t' | '\n' | '\f' | '\r')+ { $channel = HIDDEN; }
    ;

IDENT_QUOTED
    : '"' ('""' | ~'"')+ '"'
    ;

DOLLAR_TAG
    : '$$'
    | '$' TAG_START TAG_CHAR* '$'
    ;

QUOTE
    : '\''
    ;

ESCAPE_QUOTE
    : '\\\''
    ;

SL_COMMENT
    : {LA(1) == '-' && LA(2) == '-'}?=> '--' (~('\n' | '\r'))* ('\r'? '\n' | EOF)
    ;

ML_COMMENT
    : '/*' (options {greedy = false;} : .)* '*/' { $channel = HIDDEN; }
    ;

DELIMITER
    : ';'
    ;

OTHER
    : .
    ;

fragment TAG_START
    : 'A'..'Z' | 'a'..'z' | '_' | '\u0080'..'\uFFFE'
    ;

fragment TAG_CHAR
    : TAG_START | '0'..'9'
    ;
