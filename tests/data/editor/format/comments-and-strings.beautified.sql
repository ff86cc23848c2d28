-- list  the  clerks,  please
SELECT
	'it''s   a  ;  string',
	"Quoted  Name" /* a  block
   comment */,
	q.x
FROM
	t q -- trailing  note
WHERE
	q.a = 1;
SELECT
	1
FROM
	dual