"""Beam rows as the CSV text srcbeam-calc reads on standard input."""

import csv
import io
import math
import numbers
from collections.abc import Mapping


def cell_text(key, value):
    """The text a value goes to the calculation as.

    A str goes as typed; None is an empty cell. An
    integer goes in decimal and a float as its shortest round-trip text
    (float.__repr__, so 0.1 is "0.1" and numpy's floats are not written as
    "np.float64(...)"): the calculation then reads the very double given.
    """
    if value is None:
        return ""
    if isinstance(value, str):
        return value
    if isinstance(value, bool):
        raise TypeError(f"{key}: {value!r} is neither a text nor a number")
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, float):
        if not math.isfinite(value):
            raise ValueError(f"{key}: {value!r} is not a finite number")
        return float.__repr__(value)
    raise TypeError(f"{key}: {value!r} is neither a text nor a number")


def csv_text(rows):
    """The header of every key in first-seen order, then one line per row.

    A key a row lacks is an empty cell, as in a spreadsheet's CSV.
    """
    keys = {}
    for row in rows:
        if not isinstance(row, Mapping):
            raise TypeError(f"{row!r}: a beam row is a dict of keys and values")
        for key in row:
            if not isinstance(key, str):
                raise TypeError(f"{key!r}: a key is a text such as 'h' or 'as-prime'")
            keys.setdefault(key, None)
    if not keys:
        raise ValueError("no beam row names a key")
    text = io.StringIO()
    # QUOTE_MINIMAL quotes a cell holding a comma, a quote or a line break, and
    # a lone empty cell, so no row becomes the blank line the reader skips.
    writer = csv.writer(text, lineterminator="\n")
    writer.writerow(keys)
    for row in rows:
        writer.writerow([cell_text(key, row.get(key)) for key in keys])
    return text.getvalue()
