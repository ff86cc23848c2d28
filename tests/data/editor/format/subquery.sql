SELECT deptno, COUNT(*) AS n FROM (select deptno, sal from emp where sal > (select avg(sal) from emp)) x GROUP BY deptno HAVING COUNT(*) > 1
