CREATE OR REPLACE PACKAGE BODY hr_pay AS
  g_rate NUMBER := 1.5;
  CURSOR c_emp(p_dept NUMBER) IS SELECT e.empno, e.ename, e.sal FROM emp e WHERE e.deptno = p_dept;
  PROCEDURE log_it(p_text VARCHAR2);
  FUNCTION bonus_of(p_empno NUMBER) RETURN NUMBER IS
    v_sal emp.sal%TYPE;
    v_bonus NUMBER := 0;
  BEGIN
    SELECT e.sal INTO v_sal FROM emp e WHERE e.empno = p_empno;
    IF v_sal > 1000 THEN
      v_bonus := v_sal * g_rate;
    ELSIF v_sal > 500 THEN
      v_bonus := CASE WHEN v_sal > 800 THEN v_sal / 2 ELSE v_sal / 3 END;
    ELSE
      v_bonus := 0;
    END IF;
    RETURN v_bonus;
  END bonus_of;
  PROCEDURE log_it(p_text VARCHAR2) IS
    PRAGMA AUTONOMOUS_TRANSACTION;
  BEGIN
    INSERT INTO pay_log(msg, at) VALUES (p_text, SYSDATE);
    COMMIT;
  END log_it;
  PROCEDURE raise_all(p_dept IN NUMBER, p_pct IN NUMBER DEFAULT 10) IS
    v_count PLS_INTEGER := 0;
    TYPE t_ids IS TABLE OF emp.empno%TYPE;
    v_ids t_ids;
  BEGIN
    FOR r IN c_emp(p_dept) LOOP
      UPDATE emp x SET x.sal = x.sal * (1 + p_pct / 100) WHERE x.empno = r.empno;
      v_count := v_count + 1;
      CASE
        WHEN r.sal > 2000 THEN log_it('high ' || r.ename);
        ELSE log_it('low ' || r.ename);
      END CASE;
    END LOOP;
    SELECT d.deptno BULK COLLECT INTO v_ids FROM dept d JOIN emp m ON m.deptno = d.deptno WHERE d.loc = 'X';
    WHILE v_count > 0 LOOP
      v_count := v_count - 1;
      DECLARE
        v_inner NUMBER := v_count;
      BEGIN
        v_inner := v_inner + bonus_of(v_ids(1));
      EXCEPTION
        WHEN OTHERS THEN log_it(SQLERRM);
      END;
    END LOOP;
    log_it('raised ' || v_count);
  END raise_all;
  PROCEDURE report IS
  BEGIN
    FOR q IN (SELECT a.ename, b.dname FROM emp a, dept b WHERE a.deptno = b.deptno) LOOP
      IF q.ename IS NOT NULL THEN
        log_it(q.ename || ' ' || q.dname);
      END IF;
    END LOOP;
  END report;
END hr_pay;
