SELECT
	deptno,
	COUNT(*) AS n
FROM
	(
		SELECT
			deptno,
			sal
		FROM
			emp
		WHERE
			sal > (
				SELECT
					avg(sal)
				FROM
					emp
			)
	) x
GROUP BY
	deptno
HAVING
	COUNT(*) > 1