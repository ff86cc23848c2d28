// Finds where SQL Server statements end (semicolons and GO lines); only DELIMITER reaches the splitter.
lexer grammar MSSQLCutter;

options {
    language = C;
    tokenVocab = MSSQLCutterVocab;
}

@lexer::includes {
#include "Common/CustomAntlrApiFuncs.h"
#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/KSplitterMSSQL.h"
#define SPLITTER (static_cast<KSplitterMSSQL*>(LEXSTATE->userp))
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
}

DELIMITER
    : ';' { if (!SPLITTER->isCommaDelimiterValid(check_next_token_is_else(LEXER))) SKIP(); }
    | {check_go_delimiter(LEXER)}?=> BLANK* G O (BLANK+ '0'..'9'+)? BLANK*
    ;

IDENT
    : WORD_CHAR+ ':'? { SPLITTER->checkMode(korvane::cutter::Word(LEXER).c_str()); SKIP(); }
    ;

IDENT_QUOTED
    : ( '"' ('""' | ~'"')* '"'
      | '[' (']]' | ~']')* ']'
      ) { SPLITTER->checkMode(""); SKIP(); }
    ;

STRING
    : '\'' ('\'\'' | ~'\'')* '\'' { SPLITTER->checkMode(""); SKIP(); }
    ;

WHITESPACES
    : BLANK+ { SKIP(); }
    ;

// A carriage return alone ends the line as well: its recovery would drop what follows (a delimiter
// among it).
SL_COMMENT
    : '--' (~('\n' | '\r'))* ('\r' '\n'? | '\n' | EOF) { SKIP(); }
    ;

ML_COMMENT
    : '/*' (options {greedy = false;} : .)* '*/' { SKIP(); }
    ;

OTHER
    : . { SKIP(); }
    ;

fragment BLANK
    : ' ' | '\t' | '\f'
    ;

fragment WORD_CHAR
    : '$' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z' | '\u0080'..'\uFFFE'
    ;

fragment LETTER
    : 'A'..'Z' | 'a'..'z'
    ;

fragment G : 'G' | 'g' ;
fragment O : 'O' | 'o' ;
