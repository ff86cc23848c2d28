-- XML schemas registered by scott: a local one, the same URL registered globally, and a second local
-- one; the identifiers are RAW values.
INSERT OR IGNORE INTO ALL_XML_SCHEMAS (OWNER, SCHEMA_URL, LOCAL, SCHEMA, INT_OBJNAME, QUAL_SCHEMA_URL, HIER_TYPE,
                                       BINARY, SCHEMA_ID, HIDDEN) VALUES
    ('SCOTT', 'http://example.org/po.xsd', 'YES', '<schema xmlns="http://www.w3.org/2001/XMLSchema"/>',
     'XD4C2A', 'http://xmlns.oracle.com/xdb/schemas/SCOTT/example.org/po.xsd', 'RESMETADATA', 'NO',
     X'0A1B2C3D4E5F60718293A4B5C6D7E8F9', 'NO'),
    ('SCOTT', 'http://example.org/po.xsd', 'NO', '<schema xmlns="http://www.w3.org/2001/XMLSchema"/>',
     'XD4C2B', 'http://xmlns.oracle.com/xdb/schemas/PUBLIC/example.org/po.xsd', 'RESMETADATA', 'YES',
     X'00FF00FF00FF00FF00FF00FF00FF00FF', 'NO'),
    ('SCOTT', 'http://example.org/inv.xsd', 'YES', '<schema/>', 'XD4C2C',
     'http://xmlns.oracle.com/xdb/schemas/SCOTT/example.org/inv.xsd', 'NONE', 'NO',
     X'11111111111111111111111111111111', 'YES');
