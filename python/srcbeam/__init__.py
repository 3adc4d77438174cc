"""srcbeam: steel-reinforced concrete beams from Python, through srcbeam-calc.

    import srcbeam
    beams = [{"h": 600, "b": 300, "hs": 400, "bs": 200, "tf": 14, "tw": 10,
              "as": 100, "as-prime": 100, "bottom-count": 4,
              "ms": 200, "ml": 150, "span": 6}]
    for beam in srcbeam.check(beams):
        print(beam["bending"], beam["verdict"], beam["numbers"]["deflection"])

Each call runs one srcbeam-calc process over every row (the command from
$SRCBEAM_CALC, else from PATH), so a batch costs one start-up, not one per beam.
No compiled code: the numbers are the command's, exactly.
"""

from ._command import CommandError, json_lines
from ._csv_input import csv_text

__all__ = ["CommandError", "calculate", "check"]

RESULTS = ("bending", "shear", "crack", "stiffness", "deflection")


def calculate(rows, as_frame=False):
    """The results of every beam row, in the order given.

    rows is an iterable of dicts keyed by srcbeam-calc's keys ("h", "as-prime",
    "design-moment", ...; see srcbeam-calc --help). A str value goes to the
    calculation as typed, with '.' as the decimal separator; an int as its
    digits; a float as its shortest round-trip text (float repr), so the
    calculation reads that very double. None, or a key that another row
    names and this one lacks, is an empty text, as an empty CSV cell is: not
    given for the loads and the check keys, but an empty field for the rest,
    so a key with a default (concrete, steel, the bar counts and diameters)
    takes it only when no row names the key.

    Each beam gives one dict:
      "bending", "shear", "crack", "stiffness", "deflection"
                   the exact result texts, for the results that ran;
      "numbers"    the doubles behind them by the same keys (None for the
                   neutral-axis message), and the unrounded check ratios;
      "bending-ratio", ..., "verdict"
                   the check ratios' texts and the verdict, when a design
                   check key is given (as with check());
      "error"      the calculation's error text, else None;
      "error-input"
                   the key whose text stopped it, when known, else None;
      "inputs"     the texts the calculation read, defaults included.
    A beam that fails does not raise: its dict carries "error" and
    "error-input" and the results written before the failure.

    Raises CommandError (with the command's message and exit status) when the
    command refuses the batch, as for an unknown key (status 2), or cannot
    read or write it (status 3); TypeError or ValueError for a value that is
    neither a text nor a finite number.

    With as_frame=True the dicts come as one pandas DataFrame, nested keys
    flattened as "numbers.bending" and "inputs.h" (pandas must be installed).
    """
    return _run(rows, False, as_frame)


def check(rows, as_frame=False):
    """calculate() with every design check that applies, as --check gives them.

    Each dict also has the ratio texts ("bending-ratio", "shear-ratio",
    "crack-ratio", "deflection-ratio", three decimals) of the checks that
    apply, their unrounded numbers under "numbers", and "verdict" (满足,
    不满足 NAMES, 无法验算 NAMES, 不适用 REASON or 无验算项); "verdict" is None
    for a row that never reached the calculation.
    """
    return _run(rows, True, as_frame)


def _run(rows, with_checks, as_frame):
    if as_frame:
        try:
            import pandas
        except ImportError as error:
            raise ImportError("as_frame=True needs pandas (python3-pandas); "
                              "without it, leave as_frame out to get dicts") from error
    rows = list(rows)
    beams = [_beam(line) for line in json_lines(csv_text(rows), with_checks)] if rows else []
    if len(beams) != len(rows):
        raise CommandError(f"srcbeam-calc gave {len(beams)} results for {len(rows)} rows")
    return pandas.json_normalize(beams) if as_frame else beams


def _beam(line):
    beam = {}
    numbers = {}
    for key, result in line["results"].items():
        beam[key] = result["text"]
        numbers[key] = result["number"]
    if "checks" in line:
        for key, ratio in (line["checks"] or {}).items():
            beam[key] = ratio["text"]
            numbers[key] = ratio["number"]
        beam["verdict"] = line["verdict"]
    beam["numbers"] = numbers
    beam["error"] = _without_line(line["error"], line["line"])
    stopped = line["stopped"] or {}
    beam["error-input"] = stopped.get("input")
    beam["inputs"] = line["inputs"]
    return beam


def _without_line(error, line):
    """The error as the calculation gave it: the batch's "line N: " names a
    line of the CSV this module wrote, which the caller never sees."""
    prefix = f"line {line}: "
    return error[len(prefix):] if error is not None and error.startswith(prefix) else error
