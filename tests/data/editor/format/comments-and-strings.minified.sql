-- list  the  clerks,  please
select 'it''s   a  ;  string',"Quoted  Name" /* a  block
   comment */ ,q.x from t q -- trailing  note
where q.a=1;select 1 from dual