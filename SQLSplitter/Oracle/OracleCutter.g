// Finds where Oracle statements end; only DELIMITER reaches the splitter, everything else is skipped.
lexer grammar OracleCutter;

options {
    language = C;
    tokenVocab = OracleCutterVocab;
}

@lexer::includes {
#include "Common/CustomAntlrApiFuncs.h"
#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/KSplitterOracle.h"
#define SPLITTER (static_cast<KSplitterOracle*>(LEXSTATE->userp))
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
}

DELIMITER
    : {!SPLITTER->isPLSQLMode()}?=> ';'
    | {check_plsql_delimiter(LEXER)}?=> ('/' | '.') (' ' | '\t')*
    ;

LABEL
    : '<<' (options {greedy = false;} : .)+ '>>' { SPLITTER->setPLSQLMode(); SKIP(); }
    ;

IDENT
    : WORD
      {
          bool startsLine = false, scriptCall = false;
          oracle_word_place(LEXER, &startsLine, &scriptCall);
          SPLITTER->checkPLSQLMode(korvane::cutter::Word(LEXER).c_str(), startsLine, scriptCall);
          oracle_skip_line_text(LEXER);
          SKIP();
      }
    ;

IDENT_QUOTED
    : '"' ('""' | ~'"')* '"' { SKIP(); }
    ;

// Oracle strings have no escape character: only a doubled quote stands for a quote. After the word q, Q,
// nq ... the quote opens an alternative-quote string (q'[...]'), skipped whole.
STRING
@init {
    if (oracle_alt_quote(LEXER)) {
        SKIP();
        return;
    }
}
    : '\'' ('\'\'' | ~'\'')* '\'' { SKIP(); }
    ;

WHITESPACES
    : (' ' | '\t' | '\f')+ { SKIP(); }
    ;

SL_COMMENT
    : '--' (~('\n' | '\r'))* ('\r'? '\n' | EOF) { SKIP(); }
    ;

ML_COMMENT
    : '/*' (options {greedy = false;} : .)* '*/' { SKIP(); }
    ;

OTHER
    : . { SKIP(); }
    ;

fragment WORD
    : ':'? WORD_CHAR+ '#'?
    ;

fragment WORD_CHAR
    : '$' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z' | '\u0080'..'\uFFFE'
    ;

fragment LETTER
    : 'A'..'Z' | 'a'..'z'
    ;
