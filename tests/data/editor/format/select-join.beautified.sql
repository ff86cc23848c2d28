SELECT
	e.empno,
	e.ename,
	d.dname
FROM
	emp e
LEFT JOIN
	dept d ON d.deptno = e.deptno
WHERE
	e.sal BETWEEN 1000 AND 2000
	AND e.job IN ('CLERK', 'MANAGER')
	OR e.comm is not null
ORDER BY
	e.ename DESC;