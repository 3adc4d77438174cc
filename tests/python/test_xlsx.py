"""Excel workbooks both ways through the built srcbeam-calc.

A beam schedule made with openpyxl must give, through --csv BOOK.xlsx, the
very output of the same rows as CSV; a workbook written with --xlsx must
hold the CSV output's values, numbers as numeric cells with the doubles of
the JSON output.
"""

import csv
import io
import json
import os
import re
import subprocess
import zipfile

import openpyxl
import pytest

CALC = os.environ.get("SRCBEAM_CALC", "srcbeam-calc")
HEADER = ["h", "B ", "hs", "bs", "tf", "tw", "as", "as-prime", "bottom-count", "ms", "ml", "span",
          "design-moment", "member"]
# Numbers as Excel stores them (ints and floats), texts, a failing row, an
# empty cell at a row's end and the neutral-axis message.
ROWS = [
    [600, 300, 400, 200, 14, 10, 100, 100, 4, 200, 150, 6, 500, "KL-1"],
    [600, 300, 400, 200, 14.5, 10, 100, 100, 4, 200, 150, 6.25, 5000, "梁 2"],
    [600, 300, 400, 200, 14, 10, 100, 100, "x", 200, 150, 6, 500, "KL-3"],
    [600, 300, 400, 200, 14, 10, 100, 100, 4, None, None, None, None, None],
    [600, 300, 200, 100, 8, 6, 300, 300, 2, None, None, None, 50, 'a "quoted", name'],
]


def calc(args, stdin=None):
    return subprocess.run([CALC, "--decimal-separator=.", *args], input=stdin, capture_output=True,
                          encoding="utf-8", check=False)


def csv_text(rows):
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    for row in rows:
        writer.writerow(["" if cell is None else cell for cell in row])
    return out.getvalue()


def schedule(path, rows):
    book = openpyxl.Workbook()
    sheet = book.active
    for row in rows:
        sheet.append(row)
    # A second sheet is never read.
    book.create_sheet("other").append(["not", "read"])
    book.save(path)
    return path


@pytest.mark.parametrize("options", [[], ["--check"], ["--json"]])
def test_a_schedule_reads_as_its_csv(tmp_path, options):
    rows = [HEADER, *ROWS]
    from_csv = calc(["--csv", "-", *options], csv_text(rows))
    from_book = calc(["--csv", str(schedule(tmp_path / "beams.xlsx", rows)), *options])
    assert from_book.returncode == from_csv.returncode == 1, from_book.stderr
    assert from_book.stdout == from_csv.stdout
    assert from_book.stderr == from_csv.stderr


def test_blank_rows_keep_line_numbers(tmp_path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.append(HEADER)
    sheet.cell(row=4, column=1, value=600)
    sheet.cell(row=4, column=2, value="x")
    book.save(tmp_path / "gaps.xlsx")
    run = calc(["--csv", str(tmp_path / "gaps.xlsx")])
    assert run.returncode == 1
    assert "line 4: " in run.stdout


def test_numbers_keep_their_stored_text(tmp_path):
    # openpyxl stores 700 as <v>700</v> and 0.1 as <v>0.1</v>: the fields
    # are those texts, repeated unchanged in the output's input columns.
    path = schedule(tmp_path / "n.xlsx", [["h", "b", "as"], [700, 0.1, 1e-5]])
    run = calc(["--csv", str(path)])
    fields = next(csv.reader(io.StringIO(run.stdout.splitlines()[1])))
    assert fields[:3] == ["700", "0.1", "1e-05"]


def broken(tmp_path, name, parts):
    path = tmp_path / name
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for part, data in parts.items():
            archive.writestr(part, data)
    return path


WORKBOOK = ('<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="a" sheetId="1" r:id="rId1"/></sheets></workbook>')
RELS = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/></Relationships>')


def sheet(body):
    return ('<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' + body +
            '</sheetData></worksheet>')


def test_shared_strings_and_references(tmp_path):
    # openpyxl writes inline strings; Excel writes shared ones, rich text in
    # runs and East Asian text with phonetic guides, which are no part of it.
    strings = ('<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
               '<si><t>h</t></si><si><r><t>b</t></r><r><rPr><b/></rPr><t xml:space="preserve"> </t></r></si>'
               '<si><t>member</t></si><si><t>梁</t><rPh sb="0" eb="1"><t>liang</t></rPh></si></sst>')
    cells = ('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="D1" t="s"><v>2</v></c>'
             '<c r="C1" t="inlineStr"><is><t>as</t></is></c></row>'
             '<row r="3"><c r="B3"><v>300</v></c><c r="A3"><v>600</v></c><c r="D3" t="s"><v>3</v></c>'
             '<c r="E3" s="1"/></row>')
    path = broken(tmp_path, "s.xlsx", {"xl/workbook.xml": WORKBOOK, "xl/_rels/workbook.xml.rels": RELS,
                                       "xl/sharedStrings.xml": strings, "xl/worksheets/sheet1.xml": sheet(cells)})
    from_book = calc(["--csv", str(path)])
    from_csv = calc(["--csv", "-"], "h,b ,as,member\n\n600,300,,梁\n")
    assert from_book.returncode == from_csv.returncode
    assert from_book.stdout == from_csv.stdout


BAD_BOOKS = {
    "not a zip": None,
    "no workbook part": {"xl/other.xml": "<a/>"},
    "malformed XML": {"xl/workbook.xml": WORKBOOK, "xl/_rels/workbook.xml.rels": RELS,
                      "xl/worksheets/sheet1.xml": sheet('<row r="1"><c r="A1"><v>1</v></row>')},
    "a document type": {"xl/workbook.xml": '<!DOCTYPE x [<!ENTITY a "aaaa">]>' + WORKBOOK,
                        "xl/_rels/workbook.xml.rels": RELS},
    "a missing shared string": {"xl/workbook.xml": WORKBOOK, "xl/_rels/workbook.xml.rels": RELS,
                                "xl/worksheets/sheet1.xml": sheet('<row r="1"><c r="A1" t="s"><v>3</v></c></row>')},
    "a zip bomb": {"xl/workbook.xml": WORKBOOK, "xl/_rels/workbook.xml.rels": RELS,
                   "xl/worksheets/sheet1.xml": sheet("") + " " * (65 * 1024 * 1024)},
}


@pytest.mark.parametrize("name", BAD_BOOKS)
def test_a_bad_workbook_is_an_input_error_naming_it(tmp_path, name):
    parts = BAD_BOOKS[name]
    if parts is None:
        path = tmp_path / "bad.xlsx"
        path.write_text("h,b\n600,300\n")
    else:
        path = broken(tmp_path, "bad.xlsx", parts)
    run = calc(["--csv", str(path)])
    assert run.returncode == 3, run.stderr
    assert run.stdout == ""
    assert "the workbook '" + str(path)[:40] in run.stderr


def read_back(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = [[cell.value for cell in row] for row in sheet.iter_rows()]
    return book, sheet, rows


def exact(cell):
    """The double a numeric cell stands for: its value, which the library
    writes with 16 significant digits, or where those do not make the
    double, the shortest text that does, in the cell's note."""
    if cell.comment is None:
        return cell.value
    exact_value = float(cell.comment.text)
    assert float(f"{exact_value:.16g}") == cell.value
    return exact_value


def test_results_workbook_holds_the_csv_values(tmp_path):
    rows = [HEADER, *ROWS]
    source = csv_text(rows)
    as_csv = calc(["--csv", "-", "--check"], source)
    out = tmp_path / "results.xlsx"
    written = calc(["--csv", "-", "--check", "--xlsx", str(out)], source)
    assert written.returncode == as_csv.returncode == 1, written.stderr
    assert written.stdout == ""
    lines = [json.loads(line) for line in calc(["--csv", "-", "--check", "--json"], source).stdout.splitlines()]
    expected = list(csv.reader(io.StringIO(as_csv.stdout)))

    book, sheet, got = read_back(out)
    assert sheet.freeze_panes == "A3"
    assert got[1] == expected[0]
    captions = dict(zip(got[1], got[0]))
    assert captions["bending"] and captions["h"] and captions["bending-ratio"]
    assert len(got) == len(expected) + 1
    for values, texts, line in zip(got[2:], expected[1:], lines):
        row = sheet[got.index(values) + 1]
        for key, cell, value, text in zip(expected[0], row, values, texts):
            if text == "":
                assert value is None, key
            elif key in line.get("results", {}) and line["results"][key]["number"] is not None:
                assert cell.data_type == "n", key
                assert exact(cell) == line["results"][key]["number"], key
            elif key in line.get("checks", {}) and line["checks"][key]["number"] is not None:
                assert cell.data_type == "n" and cell.number_format == "0.000", key
                assert f"{value:.3f}" == text and exact(cell) == line["checks"][key]["number"], key
            elif key in HEADER and re.fullmatch(r"-?(0|[1-9][0-9]*)(\.[0-9]*[1-9])?", text):
                assert cell.data_type == "n" and value == float(text), key
            else:
                assert cell.data_type == "s" and value == text, key
    verdicts = {row[expected[0].index("verdict")].value: row[expected[0].index("verdict")].fill.fgColor.rgb
                for row in sheet.iter_rows(min_row=3)}
    assert verdicts.pop("满足") == "FFC6EFCE"
    assert verdicts.pop("不满足 bending") == "FFFFC7CE"
    assert set(verdicts.values()) == {"FFFFEB9C", "00000000"}, verdicts


def test_results_workbook_usage(tmp_path):
    for args in (["--xlsx", str(tmp_path / "r.csv"), "--csv", "-"], ["--xlsx", str(tmp_path / "r.xlsx")],
                 ["--xlsx", str(tmp_path / "r.xlsx"), "--csv", "-", "--json"]):
        run = calc(args, "h,b\n600,300\n")
        assert run.returncode == 2, args
    assert not (tmp_path / "r.xlsx").exists()


def test_results_workbook_cannot_be_written(tmp_path):
    run = calc(["--csv", "-", "--xlsx", str(tmp_path / "no" / "r.xlsx")], "h,b\n600,300\n")
    assert run.returncode == 3
    assert "cannot write the workbook '" + str(tmp_path)[:40] in run.stderr


def assert_table_book(path, table, lines):
    """The workbook at path holds the CSV table cell by cell: the numbers of
    the results and ratios as the doubles of the JSON lines (one per row),
    the cost and mass as the numbers their shortest texts are."""
    expected = list(csv.reader(io.StringIO(table)))
    _, sheet, got = read_back(path)
    assert sheet.freeze_panes == "A3"
    assert got[1] == expected[0]
    captions = dict(zip(got[1], got[0]))
    assert all(captions[key] for key in expected[0] if key not in ("error", "error-input", "verdict"))
    assert len(got) == len(expected) + 1 and len(lines) == len(expected) - 1
    for number, (texts, line) in enumerate(zip(expected[1:], lines), start=3):
        for key, cell, text in zip(expected[0], sheet[number], texts):
            results, checks = line.get("results", {}), line.get("checks", {})
            if text == "":
                assert cell.value is None, key
            elif key in results and results[key]["number"] is not None:
                assert cell.data_type == "n" and exact(cell) == results[key]["number"], key
            elif key in checks and checks[key]["number"] is not None:
                assert cell.data_type == "n" and cell.number_format == "0.000", key
                assert f"{cell.value:.3f}" == text and exact(cell) == checks[key]["number"], key
            elif key == "verdict":
                colour = "FFC6EFCE" if text == "满足" else "FFFFC7CE" if text.startswith("不满足") else "FFFFEB9C"
                assert cell.value == text and cell.fill.fgColor.rgb == colour
            elif key in ("cost", "steel-mass") or re.fullmatch(r"-?(0|[1-9][0-9]*)(\.[0-9]*[1-9])?", text):
                assert cell.data_type == "n" and exact(cell) == float(text), key
            else:
                assert cell.data_type == "s" and cell.value == text, key


def json_lines_of(table, checks):
    """The JSON lines of the table's rows run as a batch: its input columns
    are batch columns."""
    rows = list(csv.reader(io.StringIO(table)))
    # A section sets hs, bs, tf and tw, which the sweep shows beside it.
    kept = [i for i, key in enumerate(rows[0][:rows[0].index("bending")])
            if "section" not in rows[0] or key not in ("hs", "bs", "tf", "tw")]
    batch = calc(["--csv", "-", "--json", *checks], csv_text([row[i] for i in kept] for row in rows))
    return [json.loads(line) for line in batch.stdout.splitlines()]


BEAM = ["b=300", "hs=400", "bs=200", "tf=14", "tw=10", "as=100", "as-prime=100", "ms=200", "ml=150", "span=6"]
CHECKS = ["design-moment=500", "design-shear=700"]
# A sweep with points whose section cannot exist, one over sections, and a
# design search over sections.
TABLES = {
    "sweep": ["--sweep", "h=500:700:50", *BEAM, *CHECKS],
    "section sweep": ["--sweep", "section=HN400×200×8×13,HN450×200×9×14,HW400×400×13×21", "h=650",
                      *BEAM[:1], *BEAM[5:], *CHECKS],
    "design": ["--design", "section=HN", "h=500:900:50", "bottom-count=2:8:1", "--best", "4", "b=300",
               *BEAM[7:], *CHECKS],
}


@pytest.mark.parametrize("name", TABLES)
def test_study_and_design_workbooks_hold_their_csv(tmp_path, name):
    args = TABLES[name]
    as_csv = calc(args)
    out = tmp_path / "table.xlsx"
    written = calc([*args, "--xlsx", str(out)])
    assert written.returncode == as_csv.returncode, written.stderr
    assert written.stdout == ""
    assert written.stderr == as_csv.stderr
    assert_table_book(out, as_csv.stdout, json_lines_of(as_csv.stdout, CHECKS))


@pytest.mark.parametrize("args", [["--csv", "-"], TABLES["sweep"], TABLES["design"]])
def test_a_missing_writer_library_is_an_output_failure(tmp_path, args):
    out = tmp_path / "r.xlsx"
    out.write_bytes(b"kept")
    env = dict(os.environ, LD_PRELOAD=os.environ["SRCBEAM_MISSING_LIBRARY_SHIM"],
               SRCBEAM_MISSING_LIBRARY="libxlsxwriter.so.4")
    run = subprocess.run([CALC, "--decimal-separator=.", *args, "--xlsx", str(out)], input="h,b\n600,300\n",
                         capture_output=True, encoding="utf-8", env=env, check=False)
    assert run.returncode == 3
    assert "cannot write the workbook '" in run.stderr
    assert "needs the library libxlsxwriter.so.4 (Debian package libxlsxwriter4), which is not installed" in run.stderr
    assert out.read_bytes() == b"kept"
