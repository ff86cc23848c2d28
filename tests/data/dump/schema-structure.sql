/*
 Korvane Oracle Data Transfer

 Source Server         : demo
 Source Server Version : 190000
 Source Host           : 127.0.0.1
 Source Schema         : DEMO
 Schema In Statements  : DEMO

 Target Server Version : 190000
 File Encoding         : utf-8

 Date: (masked)
*/

-- ----------------------------
--  Table structure for DEPT
-- ----------------------------
DROP TABLE "DEMO"."DEPT" CASCADE CONSTRAINTS;
CREATE TABLE "DEMO"."DEPT" (   "DEPTNO" NUMBER(2,0), "DNAME" VARCHAR2(14 BYTE), "LOC" VARCHAR2(13 BYTE));

-- ----------------------------
--  Table structure for EMP
-- ----------------------------
DROP TABLE "DEMO"."EMP" CASCADE CONSTRAINTS;
CREATE TABLE "DEMO"."EMP" (   "EMPNO" NUMBER(4,0), "ENAME" VARCHAR2(10 BYTE), "JOB" VARCHAR2(9 BYTE), "MGR" NUMBER(4,0), "HIREDATE" DATE, "SAL" NUMBER(7,2), "COMM" NUMBER(7,2), "DEPTNO" NUMBER(2,0));
COMMENT ON COLUMN "DEMO"."EMP"."ENAME" IS 'Family name';

-- ----------------------------
--  Table structure for T_EMPTY
-- ----------------------------
DROP TABLE "DEMO"."T_EMPTY" CASCADE CONSTRAINTS;
CREATE TABLE "DEMO"."T_EMPTY" (   "A" NUMBER);

-- ----------------------------
--  Table structure for T_VALUES
-- ----------------------------
DROP TABLE "DEMO"."T_VALUES" CASCADE CONSTRAINTS;
CREATE TABLE "DEMO"."T_VALUES" (   "ID" NUMBER(4,0) NOT NULL, "N" NUMBER(10,3), "TXT" VARCHAR2(40 BYTE), "D" DATE, "TS" TIMESTAMP(6) NULL, "BIN" RAW(8), "DOC" CLOB);

-- ----------------------------
--  View structure for EMP_DETAILS
-- ----------------------------
CREATE OR REPLACE FORCE VIEW "DEMO"."EMP_DETAILS" AS SELECT E.EMPNO, E.ENAME, E.JOB, E.SAL, D.DNAME, D.LOC
    FROM EMP E JOIN DEPT D ON D.DEPTNO = E.DEPTNO;
COMMENT ON TABLE "DEMO"."EMP_DETAILS" IS 'Employees with their departments';

-- ----------------------------
--  Procedure structure for RAISE_SALARY
-- ----------------------------
CREATE OR REPLACE
PROCEDURE "DEMO".RAISE_SALARY (
  P_EMPNO   IN     NUMBER,
  P_PERCENT IN OUT NUMBER,
  P_NEW_SAL OUT    NUMBER
) IS
  V_SAL  EMP.SAL%TYPE;
  V_DEPT EMP.DEPTNO%TYPE;
BEGIN
  SELECT SAL, DEPTNO INTO V_SAL, V_DEPT FROM EMP WHERE EMPNO = P_EMPNO;
  -- A small department gets a little more.
  IF DEPT_HEADCOUNT(V_DEPT) < 3 THEN
    P_PERCENT := P_PERCENT + 1;
  END IF;
  P_NEW_SAL := ROUND(V_SAL * (1 + P_PERCENT / 100), 2);
  UPDATE EMP SET SAL = P_NEW_SAL WHERE EMPNO = P_EMPNO;
EXCEPTION
  WHEN NO_DATA_FOUND THEN
    RAISE_APPLICATION_ERROR(-20001, 'No employee ' || P_EMPNO);
END RAISE_SALARY;
/


-- ----------------------------
--  Function structure for DEPT_HEADCOUNT
-- ----------------------------
CREATE OR REPLACE
FUNCTION "DEMO".DEPT_HEADCOUNT (P_DEPTNO IN NUMBER) RETURN NUMBER IS
  V_COUNT NUMBER;
BEGIN
  SELECT COUNT(*) INTO V_COUNT FROM EMP WHERE DEPTNO = P_DEPTNO;
  RETURN V_COUNT;
END DEPT_HEADCOUNT;
/


-- ----------------------------
--  Sequence structure for EMP_SEQ
-- ----------------------------
DROP SEQUENCE "DEMO"."EMP_SEQ";
CREATE SEQUENCE "DEMO"."EMP_SEQ" INCREMENT BY 1 START WITH 8000 MAXVALUE 9999999999999999999999999999 MINVALUE 1 NOCYCLE NOCACHE NOORDER;

-- ----------------------------
--  Primary key structure for table DEPT
-- ----------------------------
ALTER TABLE "DEMO"."DEPT" ADD CONSTRAINT "SYS_C0010000" PRIMARY KEY("DEPTNO");

-- ----------------------------
--  Uniques structure for table DEPT
-- ----------------------------
ALTER TABLE "DEMO"."DEPT" ADD CONSTRAINT "DEPT_DNAME_UQ" UNIQUE ("DNAME") ENABLE;

-- ----------------------------
--  Primary key structure for table EMP
-- ----------------------------
ALTER TABLE "DEMO"."EMP" ADD CONSTRAINT "SYS_C0010001" PRIMARY KEY("EMPNO");

-- ----------------------------
--  Checks structure for table EMP
-- ----------------------------
ALTER TABLE "DEMO"."EMP" ADD CONSTRAINT "EMP_SAL_CK" CHECK (SAL > 0) ENABLE;

-- ----------------------------
--  Indexes structure for table EMP
-- ----------------------------
CREATE INDEX DEMO.EMP_JOB_IX ON DEMO.EMP ("JOB" ASC) TABLESPACE "USERS" LOGGING VISIBLE PCTFREE 10 INITRANS 2 MAXTRANS 255 STORAGE( INITIAL 65536 NEXT 1048576 MINEXTENTS 1 MAXEXTENTS 2147483645);

-- ----------------------------
--  Triggers structure for table EMP
-- ----------------------------
CREATE TRIGGER "DEMO"."EMP_BIU" BEFORE INSERT OR UPDATE ON "DEMO"."EMP" REFERENCING OLD AS "OLD" NEW AS "NEW" FOR EACH ROW ENABLE BEGIN
  IF :NEW.EMPNO IS NULL THEN
    SELECT EMP_SEQ.NEXTVAL INTO :NEW.EMPNO FROM DUAL;
  END IF;
END;
/


-- ----------------------------
--  Comment for table EMP
-- ----------------------------
COMMENT ON TABLE "DEMO"."EMP" IS 'People of the company';

-- ----------------------------
--  Triggers structure for view EMP_DETAILS
-- ----------------------------
CREATE OR REPLACE TRIGGER DEMO.EMP_DETAILS_INS  INSTEAD OF INSERT ON DEMO.EMP_DETAILS REFERENCING OLD AS "OLD" NEW AS "NEW"  ENABLE BEGIN
  INSERT INTO EMP (EMPNO, ENAME, JOB, SAL, DEPTNO)
    SELECT :NEW.EMPNO, :NEW.ENAME, :NEW.JOB, :NEW.SAL, DEPTNO FROM DEPT WHERE DNAME = :NEW.DNAME;
END;
/


-- ----------------------------
--  Foreign keys structure for table EMP
-- ----------------------------
ALTER TABLE "DEMO"."EMP" ADD CONSTRAINT "SYS_C0010002" FOREIGN KEY ("DEPTNO") REFERENCES "DEMO"."DEPT" ("DEPTNO") ENABLE;

-- ----------------------------
--  Compile procedures and functions
-- ----------------------------
ALTER PROCEDURE "DEMO"."RAISE_SALARY" COMPILE;
ALTER FUNCTION "DEMO"."DEPT_HEADCOUNT" COMPILE;

