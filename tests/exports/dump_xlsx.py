"""Prints every cell of a workbook as a spreadsheet reader sees it.

One line per cell that holds something: sheet, row, column (1-based), type
("n" number, "s" text, "f" formula, which a spreadsheet would run) and value, separated by tabs. Texts are printed as
JSON strings (UTF-8, not escaped), so tabs and line breaks inside them stay on one line; numbers
with repr(). The "_xHHHH_" escapes of the file format are decoded, as
spreadsheets decode them. A sheet begins with a line "sheet NAME".
"""
import json
import re
import sys

import openpyxl

ESCAPE = re.compile(r"_x([0-9A-Fa-f]{4})_")


def text(value):
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), value)


def main(path):
    sys.stdout.reconfigure(encoding="utf-8")
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        print("sheet\t" + json.dumps(sheet.title, ensure_ascii=False))
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                if cell.data_type == "f":
                    kind, value = "f", json.dumps(str(cell.value), ensure_ascii=False)
                elif isinstance(cell.value, str):
                    kind, value = "s", json.dumps(text(cell.value), ensure_ascii=False)
                else:
                    kind, value = "n", repr(cell.value)
                print("%d\t%d\t%s\t%s\t%s" % (cell.row, cell.column, kind,
                                              cell.number_format, value))


if __name__ == "__main__":
    main(sys.argv[1])
