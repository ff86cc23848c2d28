// The tests' own small SQL: its lexer types a word that the engine's reserved-word list holds as
// RESERVED (no name then), and reads dollar-quoted bodies only where the engine's version allows them.
lexer grammar ToyLexer;

options {
    language = C;
    tokenVocab = Toy;
}

@lexer::includes {
#include "tests/SQLParser/toy/ToySupport.h"
}

@lexer::members {
#define KPARSER (static_cast<KParser *>(LEXSTATE->userp))
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
}

SELECT : 'SELECT';
FROM : 'FROM';
WHERE : 'WHERE';
AS : 'AS';
JOIN : 'JOIN';
ON : 'ON';
BEGIN : 'BEGIN';
DECLARE : 'DECLARE';
END : 'END';
CREATE : 'CREATE';
PROCEDURE : 'PROCEDURE';
FUNCTION : 'FUNCTION';
RETURNS : 'RETURNS';
NULL_ : 'NULL';
RAISE : 'RAISE';

ID
    : ('A'..'Z' | '_') ('A'..'Z' | '0'..'9' | '_' | '$')*
      { if (is_reserved_word(KPARSER, toy::tokenWord(LEXER).c_str())) $type = RESERVED; }
    ;

QUOTED_ID
    : '"' ('""' | ~'"')* '"'
    ;

STRING
    : '\'' ('\'\'' | ~'\'')* '\''
    | {toy::dollarQuoting(KPARSER)}?=> DOLLAR_TAG { toy::openDollar(LEXER, KPARSER); }
      ({!toy::dollarCloses(LEXER, KPARSER)}?=> .)* DOLLAR_TAG { KPARSER->setDollarTag(nullptr); }
    ;

NUMBER : ('0'..'9')+;
DOT : '.';
COMMA : ',';
SEMI : ';';
LPAREN : '(';
RPAREN : ')';
STAR : '*';
OPERATOR : '=' | '<' | '>' | '+' | '-' | '/';

WS
    : (' ' | '\t' | '\r' | '\n')+ { $channel = HIDDEN; }
    ;

COMMENT
    : '--' (~('\n' | '\r'))* { $channel = HIDDEN; }
    ;

// Makes the lexer throw, from inside the runtime's token buffering.
LEXER_TRAP
    : '%%' { toy::raise("lexer action"); }
    ;

fragment DOLLAR_TAG
    : '$' ('A'..'Z' | '_')* '$'
    ;
