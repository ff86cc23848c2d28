// Finds where SQLite statements end; only DELIMITER reaches the splitter, everything else is skipped.
lexer grammar SQLiteCutter;

options {
    language = C;
    tokenVocab = SQLiteCutterVocab;
}

@lexer::includes {
#include "Common/CustomAntlrApiFuncs.h"
#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/KSplitterSQLite.h"
#define SPLITTER (static_cast<KSplitterSQLite*>(LEXSTATE->userp))
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
}

DELIMITER
    : ';'
      {
          if (SPLITTER->isInSQLStmt())
              SPLITTER->setInSQLStmt(false);
          if (SPLITTER->isInPLSQLBlock())
              SKIP();
      }
    ;

IDENT
    : WORD_CHAR+ { SPLITTER->checkIsInPLSQLBlock(korvane::cutter::Word(LEXER).c_str()); SKIP(); }
    ;

IDENT_QUOTED
    : ( '`' ('``' | ~'`')* '`'
      | '"' ('""' | ~'"')* '"'
      ) { SKIP(); }
    ;

STRING
    : '\'' ('\'\'' | ~'\'')* '\'' { SKIP(); }
    ;

WS
    : (' ' | '\t' | '\n' | '\f' | '\r')+ { SKIP(); }
    ;

SL_COMMENT
    : ( {korvane::cutter::la(LEXER, 1) == '-' && korvane::cutter::la(LEXER, 2) == '-'
         && (korvane::cutter::la(LEXER, 3) == ' ' || korvane::cutter::la(LEXER, 3) == '\t')}?=>
        '--' (' ' | '\t')
      | '#'
      )
      // A carriage return alone ends the line as well: its recovery would drop what follows (a delimiter
      // among it).
      (~('\n' | '\r'))* ('\r' '\n'? | '\n' | EOF) { SKIP(); }
    ;

ML_COMMENT
    : '/*' (options {greedy = false;} : .)* '*/' { SKIP(); }
    ;

OTHER
    : . { SKIP(); }
    ;

fragment WORD_CHAR
    : '$' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z' | '\u0080'..'\uFFFE'
    ;

fragment LETTER
    : 'A'..'Z' | 'a'..'z'
    ;
