"""The srcbeam Python module against the command it drives.

Every text the module gives must be the one a direct srcbeam-calc run
prints for the same beam, so the tests compare with such runs rather than
with numbers written here.
"""

import json
import os
import subprocess
import sys

import pytest

import srcbeam

CALC = os.environ.get("SRCBEAM_CALC", "srcbeam-calc")
WORKED = {"h": 600, "b": 300, "hs": 400, "bs": 200, "tf": 14, "tw": 10, "as": 100, "as-prime": 100,
          "bottom-count": 4}
LOADS = {"ms": 200, "ml": 150, "span": 6}


def direct(beam, *options):
    """The status, the NAME=TEXT lines as a dict and the error lines of one direct run."""
    args = [CALC, "--decimal-separator=.", *options, *(f"{key}={value}" for key, value in beam.items())]
    run = subprocess.run(args, capture_output=True, encoding="utf-8", check=False)
    return run.returncode, dict(line.split("=", 1) for line in run.stdout.splitlines()), run.stderr.splitlines()


def direct_json(beam):
    run = subprocess.run([CALC, "--decimal-separator=.", "--json", *(f"{key}={value}" for key, value in beam.items())],
                         capture_output=True, encoding="utf-8", check=False)
    return [json.loads(line) for line in run.stdout.splitlines()]


def test_the_worked_example_gives_the_commands_five_texts():
    (beam,) = srcbeam.calculate([{**WORKED, **LOADS}])
    status, lines, _ = direct({**WORKED, **LOADS})
    assert status == 0
    assert list(lines) == list(srcbeam.RESULTS)
    assert {key: beam[key] for key in srcbeam.RESULTS} == lines
    assert beam["error"] is None and beam["error-input"] is None
    (line,) = direct_json({**WORKED, **LOADS})
    assert beam["numbers"] == {key: result["number"] for key, result in line["results"].items()}
    assert "verdict" not in beam


VALUE_CASES = {
    "texts as typed": ({"span": "6.0", "ms": "2e2"}, {"span": "6.0", "ms": "2e2"}),
    "a float as its shortest text": ({"span": 6.1, "ms": 0.1 + 0.2}, {"span": "6.1", "ms": "0.30000000000000004"}),
    "a comma, a quote and a line break stay in one cell": ({"member": 'KL-1, "A"\naxis 3'}, {}),
}


@pytest.mark.parametrize("name", VALUE_CASES)
def test_values_reach_the_calculation_as_their_texts(name):
    given, read = VALUE_CASES[name]
    (beam,) = srcbeam.calculate([{**WORKED, **LOADS, **given}])
    assert beam["error"] is None
    for key, text in read.items():
        assert beam["inputs"][key] == text
    _, lines, _ = direct({**WORKED, **LOADS, **given})
    assert beam["deflection"] == lines["deflection"]


def test_a_failing_beam_carries_its_error_and_the_batch_goes_on():
    beams = srcbeam.calculate([{**WORKED, "b": "x"}, {**WORKED, "b": 0}, WORKED, {**WORKED, **LOADS, "span": "x"}])
    assert len(beams) == 4
    status, _, failed = direct({**WORKED, "b": "x"})
    assert status == 1
    assert [beams[0]["error"], "in: " + beams[0]["error-input"]] == failed
    # A failure outside the reading of an input names none.
    status, _, failed = direct({**WORKED, "b": 0})
    assert (beams[1]["error"], beams[1]["error-input"]) == (failed[0], None)
    assert beams[2]["error"] is None and beams[2]["bending"]
    # The capacity results written before the serviceability run stopped stay.
    # The error texts carry no line of the CSV the module writes, even after a
    # row spanning two lines.
    (_, after) = srcbeam.calculate([{**WORKED, "member": "KL-1\nB"}, {**WORKED, "b": "x"}])
    assert after["error"] == beams[0]["error"]
    assert beams[3]["error-input"] == "span" and beams[3]["shear"] and "crack" not in beams[3]


def test_check_gives_the_ratios_and_verdicts_of_check_lines():
    rows = [{**WORKED, **LOADS, "design-moment": 500}, {**WORKED, **LOADS, "design-moment": 700},
            {**WORKED, "design-moment": 500, "ms": 200, "span": "x"}]
    beams = srcbeam.check(rows)
    for row, beam in zip(rows, beams):
        _, lines, _ = direct(row, "--check")
        assert {key: beam[key] for key in lines if key in beam} == lines
        assert beam["verdict"] == lines["verdict"]
    assert beams[0]["verdict"] == "满足" and beams[1]["verdict"].startswith("不满足")
    assert beams[0]["numbers"]["bending-ratio"] == 500 / beams[0]["numbers"]["bending"]




def test_a_refused_batch_raises_with_the_commands_message():
    with pytest.raises(srcbeam.CommandError) as raised:
        srcbeam.calculate([{**WORKED, "depth": 600}])
    assert raised.value.status == 2
    assert "depth" in str(raised.value) and "depth" in raised.value.stderr


def test_a_missing_command_raises(monkeypatch):
    monkeypatch.setenv("SRCBEAM_CALC", "/nonexistent/srcbeam-calc")
    with pytest.raises(srcbeam.CommandError, match="/nonexistent/srcbeam-calc"):
        srcbeam.calculate([WORKED])


@pytest.mark.parametrize("value", [True, float("nan"), float("inf"), [600]])
def test_values_that_are_neither_text_nor_finite_number_are_refused(value):
    with pytest.raises((TypeError, ValueError), match="h: "):
        srcbeam.calculate([{**WORKED, "h": value}])


def test_a_row_that_is_not_a_dict_is_refused():
    with pytest.raises(TypeError, match="dict"):
        srcbeam.calculate([WORKED, ["h", 600]])


def test_no_rows_give_no_beams_without_running():
    assert srcbeam.calculate([]) == []


def test_as_frame_without_pandas_says_what_is_missing(monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)
    with pytest.raises(ImportError, match="pandas"):
        srcbeam.calculate([WORKED], as_frame=True)


def test_as_frame_gives_one_row_per_beam():
    pytest.importorskip("pandas")
    rows = [{**WORKED, **LOADS}, {**WORKED, "b": "x"}]
    frame = srcbeam.check(rows, as_frame=True)
    dicts = srcbeam.check(rows)
    assert len(frame) == 2
    assert frame["bending"][0] == dicts[0]["bending"] and frame["verdict"][0] == dicts[0]["verdict"]
    assert frame["numbers.deflection"][0] == dicts[0]["numbers"]["deflection"]
    assert frame["error-input"][1] == "b"
