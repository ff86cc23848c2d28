insert into t (a, b, c) values (1, 'x', null); update t set a = a + 1, b = 'y' where c is null; delete from t where a<=-1
