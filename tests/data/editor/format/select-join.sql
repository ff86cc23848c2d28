select e.empno, e.ename, d.dname from emp e left join dept d on d.deptno = e.deptno where e.sal between 1000 and 2000 and e.job in ('CLERK','MANAGER') or e.comm is not null order by e.ename desc;
