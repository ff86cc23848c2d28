-- main
-- other
ALTER TABLE "S"."T"   MODIFY "B" VARCHAR2(40) 
