#!/usr/bin/env python3
"""Reads and writes dBase III tables with independent libraries, for the table engine's tests.

  dump dbfread|dbf PATH    print the fields and the records (live ones, then deleted ones)
  make PATH                write a mixed table with the dbf library, one record marked deleted
  append PATH NAME=VALUE.. append a record with the dbf library (values as texts)
  delete PATH N            mark record N (from 1) deleted with the dbf library
  check PATH..             open each table with dbfread: every counted record is there (at most
                         one more is read), none is deleted, each has the writer's ID and TAG

Values print as: text without trailing blanks, numbers with the field's decimals, dates as
YYYYMMDD, logicals as T or F, a missing value as None.
"""
import datetime
import sys


def show(value, decimals):
    if value is None:
        return "None"
    if isinstance(value, bool):
        return "T" if value else "F"
    if isinstance(value, (datetime.date, datetime.datetime)):
        return "%04d%02d%02d" % (value.year, value.month, value.day)
    if hasattr(value, "year") and hasattr(value, "month"):
        return "%04d%02d%02d" % (value.year, value.month, value.day)
    if isinstance(value, float) or (isinstance(value, int) and decimals):
        return "%.*f" % (decimals, value)
    if isinstance(value, int):
        return str(value)
    return str(value).rstrip(" ")


def dump_dbfread(path):
    import dbfread
    table = dbfread.DBF(path, load=False, char_decode_errors="replace")
    fields = table.fields
    print("FIELDS " + " ".join("%s:%s:%d:%d" % (f.name, f.type, f.length, f.decimal_count) for f in fields))
    print("COUNT %d" % table.header.numrecords)
    for kind, records in (("R", table), ("D", table.deleted)):
        for record in records:
            print(kind + " " + "|".join(show(record[f.name], f.decimal_count) for f in fields))


def dump_dbf(path):
    import dbf
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    try:
        names = table.field_names
        infos = [table.field_info(n) for n in names]
        specs = []
        for name, info in zip(names, infos):
            kind = info[0]
            kind = chr(kind) if isinstance(kind, int) else str(kind)
            specs.append("%s:%s:%d:%d" % (name.upper(), kind[-1], info[1], info[2]))
        print("FIELDS " + " ".join(specs))
        print("COUNT %d" % len(table))
        live, deleted = [], []
        for record in table:
            line = "|".join(show(record[i], infos[i][2]) for i in range(len(names)))
            (deleted if dbf.is_deleted(record) else live).append(line)
        for line in live:
            print("R " + line)
        for line in deleted:
            print("D " + line)
    finally:
        table.close()


def make(path):
    import dbf
    table = dbf.Table(path, "NAME C(20); AGE N(3,0); BORN D; OK L; AMT N(8,2)", dbf_type="db3")
    table.open(dbf.READ_WRITE)
    table.append(("Anna", 7, dbf.Date(2015, 3, 4), True, 12.5))
    table.append(("Bob", 9, dbf.Date(2013, 12, 31), False, 0.25))
    table.append(("Cleo", 11, None, True, -3.75))
    table.append(("Dan", 123, dbf.Date(1999, 1, 2), False, 99999.99))
    dbf.delete(table[1])
    table.close()


def typed(table, name, text):
    info = table.field_info(name)
    kind = info[0]
    kind = chr(kind) if isinstance(kind, int) else str(kind)
    kind = kind[-1]
    if kind == "N":
        return float(text) if info[2] else int(text)
    if kind == "D":
        import dbf
        return dbf.Date(int(text[:4]), int(text[4:6]), int(text[6:8]))
    if kind == "L":
        return text.upper().startswith("T")
    return text


def append(path, items):
    import dbf
    table = dbf.Table(path)
    table.open(dbf.READ_WRITE)
    try:
        values = {}
        for item in items:
            name, _, text = item.partition("=")
            values[name.lower()] = typed(table, name.lower(), text)
        table.append(values)
    finally:
        table.close()


def delete(path, number):
    import dbf
    table = dbf.Table(path)
    table.open(dbf.READ_WRITE)
    try:
        dbf.delete(table[number - 1])
    finally:
        table.close()


def check(paths):
    import dbfread
    bad = 0
    for path in paths:
        try:
            table = dbfread.DBF(path, load=True)
            records = list(table)
            if table.deleted:
                raise ValueError("deleted records left behind")
            # dbfread reads up to the end marker, not the count: between the write of a record
            # and the write of the header that counts (or stops counting) it, it sees one more.
            counted = table.header.numrecords
            if not counted <= len(records) <= counted + 1:
                raise ValueError("%d records read, %d counted" % (len(records), counted))
            for record in records:
                if not isinstance(record["ID"], int) or not record["TAG"].startswith("T"):
                    raise ValueError("not a record the writer made: %r" % (dict(record),))
            print("ok %s %d" % (path, len(records)))
        except Exception as error:  # any failure to read the table is the finding
            bad += 1
            print("bad %s %s" % (path, error))
    return 1 if bad else 0


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    command = argv[1]
    if command == "dump":
        (dump_dbfread if argv[2] == "dbfread" else dump_dbf)(argv[3])
        return 0
    if command == "make":
        make(argv[2])
        return 0
    if command == "append":
        append(argv[2], argv[3:])
        return 0
    if command == "delete":
        delete(argv[2], int(argv[3]))
        return 0
    if command == "check":
        return check(argv[2:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
