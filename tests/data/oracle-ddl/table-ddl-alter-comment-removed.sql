-- main
-- other
COMMENT ON TABLE "S"."T" IS ''
