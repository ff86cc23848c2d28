-- main
-- other
ALTER TABLE "S"."T"  NOPARALLEL
