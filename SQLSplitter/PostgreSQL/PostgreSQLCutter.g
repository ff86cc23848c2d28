// Finds where PostgreSQL statements end; only DELIMITER reaches the splitter, everything else is skipped.
lexer grammar PostgreSQLCutter;

options {
    language = C;
    tokenVocab = PostgreSQLCutterVocab;
}

@lexer::includes {
#include "Common/CustomAntlrApiFuncs.h"
#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/KSplitterPostgreSQL.h"
#define SPLITTER (static_cast<KSplitterPostgreSQL*>(LEXSTATE->userp))
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
}

IDENT_QUOTED
    : '"' ('""' | ~'"')+ '"' { SKIP(); }
    ;

STRING
    : '\'' (ESC_STRING | '\'\'' | ~('\'' | '\\'))* '\'' { SKIP(); }
    ;

STRING_DOLLAR
    : {pg_dollar_string_starts(LEXER)}?=>
      DOLLAR_TAG
      {
          const char* open = reinterpret_cast<const char*>(LEXSTATE->tokenStartCharIndex);
          SPLITTER->setDollarTag(open, static_cast<const char*>(INPUT->nextChar) - open);
      }
      ({!pg_dollar_body_ends(LEXER)}?=> .)*
      DOLLAR_TAG
      { SPLITTER->setDollarTag(nullptr); SKIP(); }
    ;

WHITESPACES
    : (' ' | '\t' | '\n' | '\f' | '\r')+ { SKIP(); }
    ;

SL_COMMENT
    : '--' (~('\n' | '\r'))* ('\r'? '\n' | EOF) { SKIP(); }
    ;

ML_COMMENT
    : '/*' (options {greedy = false;} : .)* '*/' { SKIP(); }
    ;

DELIMITER
    : ';'
    ;

OTHER
    : . { SKIP(); }
    ;

fragment ESC_STRING
    : '\\' .
    ;

fragment DOLLAR_TAG
    : '$' TAG_CHAR* '$'
    ;

fragment TAG_CHAR
    : 'A'..'Z' | 'a'..'z' | '0'..'9' | '_'
    ;
