select 'unsaved' from dual;
-- été
