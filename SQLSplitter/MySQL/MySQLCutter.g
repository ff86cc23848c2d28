// Finds where MySQL statements end. Delivers the delimiter in force (outside stored-program bodies) and
// DELIMITER command lines; the keyword rules tell the splitter's block tracker about bodies.
lexer grammar MySQLCutter;

options {
    language = C;
    tokenVocab = MySQLCutterVocab;
}

@lexer::includes {
#include "Common/CustomAntlrApiFuncs.h"
#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/KSplitterMySQL.h"
#define SPLITTER (static_cast<KSplitterMySQL*>(LEXSTATE->userp))
#define PREV (SPLITTER->previousChar(INPUT->nextChar))
#define NEXT (korvane::cutter::la(LEXER, 1))
#define BODY (SPLITTER->isInPLSQLBlock())
#define PENDING (SPLITTER->isInPotentialPLSQLBlock())
#define INVAR (SPLITTER->isInVariableDef())
#define INSQL (SPLITTER->isInSQLStmt())
#define SEMI (SPLITTER->delimiterIsSemicolon())
#define WS_OR_COMMENT(c) (checkWhitespaces(c) || checkCommment(c))
#define BLOCK_PREV(c) ((c) == ';' || (c) == '/' || checkWhitespaces(c))
#define LOOP_PREV(c) ((c) == ':' || BLOCK_PREV(c))
#define THEN_PREV(c) ((c) == ')' || (c) == '\'' || (c) == '"' || (c) == '`' || BLOCK_PREV(c))
#define SQL_PREV(c) ((c) == '(' || BLOCK_PREV(c))
#define TRACK(t) SPLITTER->checkPLSQLBlockToken(t)
// A keyword rule is chosen only when its whole word is ahead: a rule chosen on a prefix and failing later
// would drop the character it failed on (a body's semicolon or bracket with it).
#define WORD(w) lexcasecmp(LEXER, w)
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
}

DELIMITER_DEFINE
    : {checkdelimdef(LEXER)}?=>
      (' ' | '\t')* D E L I M I T E R (' ' | '\t')* NEW_DELIMITER (~('\n' | '\r'))* ('\r'? '\n' | EOF)
      { mysql_define_delimiter(LEXER); }
    ;

IDENT_QUOTED
    : '`' (~'`' | '``')+ '`' { SKIP(); }
    ;

STRING
    : ( '\'' (ESC_STRING | '\'\'' | ~('\\' | '\''))* '\''
      | '"' (ESC_STRING | '""' | ~('\\' | '"'))* '"'
      ) { if (INVAR) SPLITTER->setInVariableDef(false); SKIP(); }
    ;

WHITESPACES
    : WS_CHAR+ { SKIP(); }
    ;

SL_COMMENT
    : SL_COMMENT_BODY { SKIP(); }
    ;

ML_COMMENT
    : ML_COMMENT_BODY { SKIP(); }
    ;

DELIMITER
    : {checkdelim(LEXER, SPLITTER->currentDelimiter())}?=> .
      {
          if (BODY) {
              SPLITTER->setInVariableDef(false);
              if (INSQL) {
                  SPLITTER->setInSQLStmt(false);
                  SPLITTER->setNumOfBracketBeforeSQLStmt(0);
              }
              TRACK(MYSQL_TOKEN_OTHER);
              SKIP();
          } else {
              mysql_consume_delimiter(LEXER);
          }
      }
    ;

IDENT_BEGIN
    : {PENDING && !BODY && SEMI && checkWhitespaces(PREV)}?=> B E G I N WS_CHAR* '(' { SKIP(); }
    | {(PENDING || BODY) && !INVAR && !INSQL && SEMI}?=>
      B E G I N (WS_CHAR+ | SL_COMMENT_BODY | ML_COMMENT_BODY) { TRACK(MYSQL_TOKEN_BEGIN); SKIP(); }
    ;

IDENT_CASE
    : {BODY && BLOCK_PREV(PREV) && WORD("CASE")}?=> C A S E
      { if (NEXT == ';' || NEXT == '(' || WS_OR_COMMENT(NEXT)) TRACK(MYSQL_TOKEN_BLOCK); SKIP(); }
    ;

IDENT_END
    : {BODY && BLOCK_PREV(PREV) && WORD("END")}?=> E N D
      { if (NEXT == ';' || WS_OR_COMMENT(NEXT)) TRACK(MYSQL_TOKEN_END); SKIP(); }
    ;

IDENT_IF
    : {BODY && BLOCK_PREV(PREV)}?=> I F
      { if (NEXT == ';' || NEXT == '(' || WS_OR_COMMENT(NEXT)) TRACK(MYSQL_TOKEN_IF); SKIP(); }
    | {BODY && THEN_PREV(PREV) && WORD("THEN")}?=> T H E N
      {
          SPLITTER->setInVariableDef(false);
          if (WS_OR_COMMENT(NEXT))
              TRACK(MYSQL_TOKEN_THEN);
          SKIP();
      }
    ;

IDENT_LOOP
    : {BODY && LOOP_PREV(PREV) && WORD("LOOP")}?=> L O O P
      { if (NEXT == ';' || WS_OR_COMMENT(NEXT)) TRACK(MYSQL_TOKEN_BLOCK); SKIP(); }
    ;

IDENT_REPEAT
    : {BODY && LOOP_PREV(PREV) && WORD("REPEAT")}?=> R E P E A T
      { if (NEXT == ';' || WS_OR_COMMENT(NEXT)) TRACK(MYSQL_TOKEN_BLOCK); SKIP(); }
    ;

IDENT_WHILE
    : {BODY && LOOP_PREV(PREV) && WORD("WHILE")}?=> W H I L E
      { if (NEXT == ';' || NEXT == '(' || WS_OR_COMMENT(NEXT)) TRACK(MYSQL_TOKEN_BLOCK); SKIP(); }
    ;

IDENT_VAR
    : {PENDING && !BODY && !INSQL}?=> I N
      { if (WS_OR_COMMENT(NEXT)) SPLITTER->setInVariableDef(true); SKIP(); }
    | {BODY && !INSQL && (WORD("SET") || WORD("DECLARE") || WORD("RETURN"))}?=> (S E T | D E C L A R E | R E T U R N)
      { if (WS_OR_COMMENT(NEXT)) SPLITTER->setInVariableDef(true); SKIP(); }
    | {BODY && !INSQL}?=> ('<' | '=' | '>') WS_CHAR*
      { SPLITTER->setInVariableDef(true); SKIP(); }
    ;

IDENT_SQL
    : {BODY && !INSQL && SQL_PREV(PREV) && mysql_sql_word_ahead(LEXER)}?=>
      (A L T E R | C R E A T E | D E L E T E | D R O P | I N S E R T | R E P L A C E | S E L E C T | U P D A T E)
      {
          if (WS_OR_COMMENT(NEXT)) {
              SPLITTER->setNumOfBracketBeforeSQLStmt(SPLITTER->getNumOfBracketInPGLSQLBlock());
              SPLITTER->setInSQLStmt(true);
          }
          SKIP();
      }
    ;

BRACKET
    : {BODY}?=> '(' { SPLITTER->incBracketInPGLSQLBlock(); SKIP(); }
    | {BODY}?=> ')'
      {
          SPLITTER->decBracketInPGLSQLBlock();
          if (SPLITTER->getNumOfBracketInPGLSQLBlock() < SPLITTER->getNumOfBracketBeforeSQLStmt()) {
              SPLITTER->setInSQLStmt(false);
              SPLITTER->setNumOfBracketBeforeSQLStmt(0);
          }
          if (INVAR && checkWhitespaces(NEXT))
              SPLITTER->setInVariableDef(false);
          SKIP();
      }
    ;

IDENT
    : {SEMI && !PENDING}?=> C R E A T E
      { if (WS_OR_COMMENT(NEXT)) TRACK(MYSQL_TOKEN_CREATE); SKIP(); }
    ;

OTHER
    : c=.
      {
          if (INVAR && ($c == ',' || checkWhitespaces(NEXT)))
              SPLITTER->setInVariableDef(false);
          SKIP();
      }
    ;

fragment NEW_DELIMITER
    : (~(' ' | '\t' | '\n' | '\f' | '\r'))+
    ;

fragment ESC_STRING
    : '\\' .
    ;

fragment WS_CHAR
    : ' ' | '\t' | '\n' | '\f' | '\r'
    ;

fragment SL_COMMENT_BODY
    : ( {korvane::cutter::la(LEXER, 1) == '-' && korvane::cutter::la(LEXER, 2) == '-'
         && (korvane::cutter::la(LEXER, 3) == ' ' || korvane::cutter::la(LEXER, 3) == '\t')}?=>
        '--' (' ' | '\t')
      | '#'
      )
      (~('\n' | '\r'))* ('\r'? '\n' | EOF)
    ;

fragment ML_COMMENT_BODY
    : '/*' (options {greedy = false;} : .)* '*/'
    ;

fragment A : 'A' | 'a' ;
fragment B : 'B' | 'b' ;
fragment C : 'C' | 'c' ;
fragment D : 'D' | 'd' ;
fragment E : 'E' | 'e' ;
fragment F : 'F' | 'f' ;
fragment G : 'G' | 'g' ;
fragment H : 'H' | 'h' ;
fragment I : 'I' | 'i' ;
fragment J : 'J' | 'j' ;
fragment K : 'K' | 'k' ;
fragment L : 'L' | 'l' ;
fragment M : 'M' | 'm' ;
fragment N : 'N' | 'n' ;
fragment O : 'O' | 'o' ;
fragment P : 'P' | 'p' ;
fragment Q : 'Q' | 'q' ;
fragment R : 'R' | 'r' ;
fragment S : 'S' | 's' ;
fragment T : 'T' | 't' ;
fragment U : 'U' | 'u' ;
fragment V : 'V' | 'v' ;
fragment W : 'W' | 'w' ;
fragment X : 'X' | 'x' ;
fragment Y : 'Y' | 'y' ;
fragment Z : 'Z' | 'z' ;
