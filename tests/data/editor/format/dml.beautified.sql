INSERT INTO
	t(a, b, c)
VALUES
	(1, 'x', null);
UPDATE
	t
SET
	a = a + 1,
	b = 'y'
WHERE
	c is null;
DELETE FROM
	t
WHERE
	a <= -1