-- main
-- other
ALTER TRIGGER "S"."TR_T" DISABLE
