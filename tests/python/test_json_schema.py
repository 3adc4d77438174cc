"""The JSON srcbeam-calc writes, checked against the schemas in docs/.

Every line the command writes must validate, and every schema object
forbids members it does not name, so a member the command gains without
its schema fails here.
"""

import json
import os
import pathlib
import subprocess

import jsonschema
import pytest

DOCS = pathlib.Path(__file__).resolve().parents[2] / "docs"
CALC = os.environ.get("SRCBEAM_CALC", "srcbeam-calc")
WORKED = ["h=600", "b=300", "hs=400", "bs=200", "tf=14", "tw=10", "as=100", "as-prime=100", "bottom-count=4"]
LOADS = ["ms=200", "ml=150", "span=6"]
BATCH = (
    "h,b,hs,bs,tf,tw,as,as-prime,bottom-count,ms,ml,span,design-moment,member\n"
    "600,300,400,200,14,10,100,100,4,200,150,6,500,KL-1\n"
    "600,300,400,200,14,10,100,100,x,200,150,6,500,KL-2\n"
    "600,300\n"
    '"600,300\n'
)


def validator(name):
    schema = json.loads((DOCS / name).read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema)


def calc(args, stdin=None):
    return subprocess.run([CALC, "--decimal-separator=.", *args], input=stdin, capture_output=True,
                          encoding="utf-8", check=False)


def json_lines(args, stdin=None):
    run = calc(["--json", *args], stdin)
    assert run.returncode in (0, 1), run.stderr
    return [json.loads(line) for line in run.stdout.splitlines()]


RESULT_CASES = {
    "capacity only": (WORKED, None),
    "serviceability and state": (WORKED + LOADS + ["--state"], None),
    "checks by --check": (WORKED + LOADS + ["--check"], None),
    "checks by a key": (WORKED + LOADS + ["design-moment=500", "design-shear=700", "deflection-limit=20"], None),
    "a check without a value": (WORKED + ["ms=200", "ml=150", "span=x", "--check"], None),
    "the neutral-axis message": (["h=600", "b=300", "concrete=C35", "hs=200", "bs=100", "tf=8", "tw=6", "as=300",
                                  "as-prime=300", "design-moment=50"], None),
    "a failed run": (["h=600", "b=0"], None),
    "a batch with a check column": (["--csv", "-"], BATCH),
    "a batch with --check and state": (["--csv", "-", "--check", "--state"], BATCH),
}


@pytest.mark.parametrize("name", RESULT_CASES)
def test_every_line_follows_the_result_schema(name):
    args, stdin = RESULT_CASES[name]
    lines = json_lines(args, stdin)
    assert lines
    schema = validator("srcbeam-result.schema.json")
    for line in lines:
        schema.validate(line)
        assert (line["format"], line["version"]) == ("srcbeam-result", 1)


def test_checks_carry_the_ratios_and_the_verdict():
    (line,) = json_lines(WORKED + LOADS + ["design-moment=500", "design-shear=700"])
    checks = line["checks"]
    assert list(checks) == ["bending-ratio", "shear-ratio", "crack-ratio", "deflection-ratio"]
    assert checks["shear-ratio"]["text"] == "1.140"
    assert checks["shear-ratio"]["number"] == 700 / line["results"]["shear"]["number"]
    assert checks["shear-ratio"]["satisfied"] is False
    assert line["verdict"] == "不满足 shear"
    # The text lines of --check say the same.
    text = calc(WORKED + LOADS + ["design-moment=500", "design-shear=700", "--check"]).stdout
    assert "shear-ratio=1.140\n" in text and text.endswith("verdict=不满足 shear\n")


def test_without_checks_there_are_no_check_members():
    (line,) = json_lines(WORKED)
    assert "checks" not in line and "verdict" not in line


def test_a_row_that_never_ran_has_no_checks():
    lines = json_lines(["--csv", "-"], BATCH)
    assert [line["line"] for line in lines] == [2, 3, 4, 5]
    assert lines[2]["checks"] is None and lines[2]["verdict"] is None
    assert lines[1]["verdict"].startswith("无法验算")


def saved_beam_file(tmp_path, args):
    path = tmp_path / "beam.srcbeam"
    run = calc([*args, "--save", str(path)])
    assert run.returncode in (0, 1), run.stderr
    return json.loads(path.read_text(encoding="utf-8"))


def test_saved_beam_files_follow_the_beam_schema(tmp_path):
    schema = validator("srcbeam-beam.schema.json")
    every_key = WORKED + LOADS + ["design-moment=500", "design-shear=700", "environment=二a", "crack-limit=0.25",
                                  "deflection-limit=20", "project=某楼", "member=KL-1", "engineer=X",
                                  "date=2026-01-01"]
    full = saved_beam_file(tmp_path, every_key)
    schema.validate(full)
    assert set(full["check"]) == {"design-moment", "design-shear", "environment", "crack-limit", "deflection-limit"}
    schema.validate(saved_beam_file(tmp_path, ["h=600", "b=300", "section=HN400x200x8x13"]))


def test_the_beam_schema_refuses_what_the_reader_refuses(tmp_path):
    schema = validator("srcbeam-beam.schema.json")
    good = {"format": "srcbeam-beam", "version": 1, "decimal-separator": ".", "inputs": {"h": "600"}}
    schema.validate(good)
    for bad in ({**good, "version": 2}, {**good, "inputs": {"h": 600}}, {**good, "inputs": {"depth": "600"}},
                {**good, "decimal-separator": "5"}):
        with pytest.raises(jsonschema.ValidationError):
            schema.validate(bad)
        path = tmp_path / "bad.srcbeam"
        path.write_text(json.dumps(bad), encoding="utf-8")
        assert calc(["--input", str(path)]).returncode == 3
