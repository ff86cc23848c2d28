/*
 Korvane Oracle Data Transfer

 Source Server         : demo
 Source Server Version : 112040
 Source Host           : 127.0.0.1
 Source Schema         : DEMO
 Schema In Statements  : DEMO

 Target Server Version : 112040
 File Encoding         : utf-8

 Date: (masked)
*/

-- ----------------------------
--  Table structure for DEPT
-- ----------------------------
DROP TABLE "DEMO"."DEPT" CASCADE CONSTRAINTS;
CREATE TABLE "DEMO"."DEPT" (   "DEPTNO" NUMBER(2,0) NOT NULL, "DNAME" VARCHAR2(14 BYTE), "LOC" VARCHAR2(13 BYTE));

-- ----------------------------
--  Records of DEPT
-- ----------------------------
INSERT INTO "DEMO"."DEPT" VALUES (10, 'ACCOUNTING', 'NEW YORK');
INSERT INTO "DEMO"."DEPT" VALUES (20, 'RESEARCH', 'DALLAS');
INSERT INTO "DEMO"."DEPT" VALUES (30, 'SALES', 'CHICAGO');
INSERT INTO "DEMO"."DEPT" VALUES (40, 'OPERATIONS', 'BOSTON');
COMMIT;

-- ----------------------------
--  Table structure for T_VALUES
-- ----------------------------
DROP TABLE "DEMO"."T_VALUES" CASCADE CONSTRAINTS;
CREATE TABLE "DEMO"."T_VALUES" (   "ID" NUMBER(4,0) NOT NULL, "N" NUMBER(10,3), "TXT" VARCHAR2(40 BYTE), "D" DATE, "TS" TIMESTAMP(6) NULL, "BIN" RAW(8), "DOC" CLOB);

-- ----------------------------
--  Records of T_VALUES
-- ----------------------------
INSERT INTO "DEMO"."T_VALUES" VALUES (1, -12.5, 'it''s "q" \ ;', TO_DATE('2024-02-29 23:59:58','YYYY-MM-DD HH24:MI:SS'), TO_TIMESTAMP('1999-12-31 00:00:01.250000','YYYY-MM-DD HH24:MI:SS.FF'), HEXTORAW('00ff10'), 'line one
line two');
INSERT INTO "DEMO"."T_VALUES" VALUES (2, null, null, null, null, null, null);
COMMIT;

-- ----------------------------
--  Primary key structure for table DEPT
-- ----------------------------
ALTER TABLE "DEMO"."DEPT" ADD CONSTRAINT "SYS_C0010000" PRIMARY KEY("DEPTNO");

-- ----------------------------
--  Uniques structure for table DEPT
-- ----------------------------
ALTER TABLE "DEMO"."DEPT" ADD CONSTRAINT "DEPT_DNAME_UQ" UNIQUE ("DNAME") ENABLE;

-- ----------------------------
--  Checks structure for table T_VALUES
-- ----------------------------
ALTER TABLE "DEMO"."T_VALUES" ADD CONSTRAINT "SYS_C0010003" CHECK ("ID" IS NOT NULL) ENABLE;

