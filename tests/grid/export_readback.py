#!/usr/bin/env python3
"""Reads an export file back with Python's own readers and compares it with the source values.

Usage: export_readback.py SPEC.json

The spec names the file, its format ("csv" for delimited text, "xml", "json"), the delimiter,
qualifier and encoding, the column names (and the XML element names), whether a header line was
written, and the source rows: each value a text, null, or {"base64": ...} for bytes. What each
format gives back for them: delimited text writes nulls and bytes as empty fields, XML leaves the
element of a null out and writes bytes in Base64, JSON writes a null as null, a number as a number
(compared by its text) and large-object bytes as "".
Exits 1 naming the first difference.
"""

import base64
import csv
import decimal
import io
import json
import sys
import xml.etree.ElementTree as ET


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def expected_text(value):
    if value is None or isinstance(value, dict):
        return ""
    return value


def check_csv(spec, raw):
    text = raw.decode(spec["encoding"])
    reader = csv.reader(io.StringIO(text, newline=""), delimiter=spec["delimiter"], quotechar=spec["quote"])
    lines = list(reader)
    rows = spec["rows"]
    if spec["header"]:
        if lines[0] != spec["columns"]:
            fail(f"header {lines[0]!r} != {spec['columns']!r}")
        lines = lines[1:]
    if len(lines) != len(rows):
        fail(f"{len(lines)} data lines, {len(rows)} rows")
    for n, (line, row) in enumerate(zip(lines, rows)):
        want = [expected_text(v) for v in row]
        if line != want:
            fail(f"row {n}: {line!r} != {want!r}")


def check_xml(spec, raw):
    root = ET.fromstring(raw)
    if root.tag != "RECORDS":
        fail(f"root {root.tag!r}")
    records = root.findall("RECORD")
    if len(records) != len(spec["rows"]):
        fail(f"{len(records)} records, {len(spec['rows'])} rows")
    for n, (record, row) in enumerate(zip(records, spec["rows"])):
        for element, value in zip(spec["elements"], row):
            found = record.find(element)
            if value is None:
                if found is not None:
                    fail(f"row {n}: element {element} for a null")
                continue
            if found is None:
                fail(f"row {n}: no element {element}")
            text = found.text or ""
            if isinstance(value, dict):
                if found.get("dt") != "bin.base64":
                    fail(f"row {n}: {element} without dt=bin.base64")
                if base64.b64decode(text) != base64.b64decode(value["base64"]):
                    fail(f"row {n}: {element} bytes differ")
            elif text != value:
                fail(f"row {n}: {element} {text!r} != {value!r}")


def json_text(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, decimal.Decimal)):
        return str(value)
    return value


def check_json(spec, raw):
    document = json.loads(raw.decode("utf-8"), parse_float=decimal.Decimal)
    records = document["RECORDS"]
    if len(records) != len(spec["rows"]):
        fail(f"{len(records)} records, {len(spec['rows'])} rows")
    for n, (record, row) in enumerate(zip(records, spec["rows"])):
        want = {name: None if v is None else expected_text(v) for name, v in zip(spec["columns"], row)}
        record = {name: json_text(v) for name, v in record.items()}
        if record != want:
            fail(f"row {n}: {record!r} != {want!r}")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        spec = json.load(f)
    with open(spec["file"], "rb") as f:
        raw = f.read()
    {"csv": check_csv, "xml": check_xml, "json": check_json}[spec["format"]](spec, raw)


if __name__ == "__main__":
    main()
