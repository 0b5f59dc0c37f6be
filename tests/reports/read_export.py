"""Reads back a spreadsheet export for the report tests and prints it as JSON.

read_export.py xlsx FILE: the first sheet's name, frozen cell, autofilter range, column widths
(characters) and rows, each cell as its kind (text, number, date), value, number format and bold,
null for an empty cell; the document's title; and the page setup: orientation, paper, fitting to
pages (wide, tall), the rows repeated on each page and the page header's centre text.
read_export.py chart FILE: the first chart of a spreadsheet export: its kind, its title, the
ranges of its categories and values, and what they hold: each value cell's formula and the value
that the cells the formula names add up to, with the texts of each of their rows.
read_export.py csv FILE: the rows of a ";"-separated UTF-8 file with a byte-order mark, as the
csv module reads them (RFC 4180 quotes).
"""
import csv
import datetime
import json
import re
import sys
import zipfile

import openpyxl


def cell(c):
    if c.value is None:
        return None
    if isinstance(c.value, datetime.datetime):
        kind, value = "date", c.value.isoformat()
    elif isinstance(c.value, (int, float)) and not isinstance(c.value, bool):
        kind, value = "number", c.value
    else:
        kind, value = "text", str(c.value)
    return {"kind": kind, "value": value, "format": c.number_format, "bold": bool(c.font.b)}


def read_xlsx(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    return {
        "sheet": sheet.title,
        "title": book.properties.title,
        "frozen": sheet.freeze_panes,
        "filter": sheet.auto_filter.ref,
        "widths": [sheet.column_dimensions[chr(ord("A") + i)].width
                   for i in range(sheet.max_column)],
        "rows": [[cell(c) for c in row] for row in sheet.iter_rows()],
        "orientation": sheet.page_setup.orientation,
        "paper": sheet.page_setup.paperSize,
        "fit": bool(sheet.sheet_properties.pageSetUpPr and
                    sheet.sheet_properties.pageSetUpPr.fitToPage),
        # Left out of the file, each is 1 (OOXML's default).
        "fitWide": 1 if sheet.page_setup.fitToWidth is None else int(sheet.page_setup.fitToWidth),
        "fitTall": 1 if sheet.page_setup.fitToHeight is None else int(sheet.page_setup.fitToHeight),
        "titleRows": sheet.print_title_rows,
        "header": sheet.oddHeader.center.text,
    }


def cells_of(book, ref):
    sheet, cells = re.fullmatch(r"'?(.*?)'?!(.*)", ref).groups()
    cells = cells.replace("$", "")
    if ":" not in cells:
        return [book[sheet][cells]]
    return [c for row in book[sheet][cells] for c in row]


def formula_refs(formula):
    return re.findall(r"'[^']+'!\$?[A-Z]+\$?[0-9]+", formula)


def row_text(book, ref):
    """The texts of the row of a referenced cell, joined."""
    cell = cells_of(book, ref)[0]
    row = cell.parent[cell.row]
    return " ".join(str(c.value) for c in row if isinstance(c.value, str))


def formula_value(book, formula):
    """The sum of the cells that a formula of cell references (=A1 or =SUM(A1,B2)) names."""
    return sum(cells_of(book, ref)[0].value for ref in formula_refs(formula))


def read_chart(path):
    with zipfile.ZipFile(path) as z:
        xml = z.read("xl/charts/chart1.xml").decode("utf-8")
    book = openpyxl.load_workbook(path)
    kind = re.search(r"<c:(bar|line|pie)Chart>", xml).group(1)
    direction = re.search(r'<c:barDir val="(\w+)"/>', xml)
    title = re.search(r"<c:title>.*?<a:t>(.*?)</a:t>", xml)
    categories = re.search(r"<c:cat>.*?<c:f>(.*?)</c:f>", xml).group(1)
    values = re.search(r"<c:val>.*?<c:f>(.*?)</c:f>", xml).group(1)
    formulas = [str(c.value) for c in cells_of(book, values)]
    return {
        "kind": kind + ("/" + direction.group(1) if direction else ""),
        "title": title.group(1) if title else None,
        "categoriesRef": categories,
        "valuesRef": values,
        "categories": [c.value for c in cells_of(book, categories)],
        "formulas": formulas,
        "values": [formula_value(book, f) if f.startswith("=") else float(f) for f in formulas],
        "sources": [[row_text(book, ref) for ref in formula_refs(f)] for f in formulas],
    }


def read_csv(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        return {"rows": list(csv.reader(f, delimiter=";"))}


if __name__ == "__main__":
    reader = {"xlsx": read_xlsx, "chart": read_chart, "csv": read_csv}[sys.argv[1]]
    json.dump(reader(sys.argv[2]), sys.stdout)
