-- main
-- other
ALTER TABLE "S"."T"   DROP ("B")
ALTER TABLE "S"."T" RENAME COLUMN "C" TO "D"
ALTER TABLE "S"."T"   ADD "E" DATE 
