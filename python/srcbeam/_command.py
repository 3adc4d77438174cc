"""Running srcbeam-calc once over a whole batch."""

import json
import os
import shutil
import subprocess


class CommandError(Exception):
    """srcbeam-calc refused the batch or could not read or write it.

    status is the command's exit status (2 usage, 3 input or output; None
    when it could not be started) and stderr what it wrote there.
    """

    def __init__(self, message, status=None, stderr=""):
        super().__init__(message)
        self.status = status
        self.stderr = stderr


def command_path():
    """$SRCBEAM_CALC when set, else srcbeam-calc on PATH."""
    given = os.environ.get("SRCBEAM_CALC")
    if given:
        return given
    found = shutil.which("srcbeam-calc")
    if found is None:
        raise CommandError("srcbeam-calc is not on PATH; set SRCBEAM_CALC to the command")
    return found


def json_lines(csv_text, check):
    """The command's JSON lines for a CSV batch, one per data row.

    The decimal separator is fixed to '.', so the texts mean the same under
    every locale. Status 0 and 1 (a beam failed) give the lines; any other
    status raises CommandError with the command's own message.
    """
    command = command_path()
    args = [command, "--decimal-separator=.", "--csv", "-", "--json"]
    if check:
        args.append("--check")
    try:
        run = subprocess.run(args, input=csv_text, capture_output=True, encoding="utf-8", check=False)
    except OSError as error:
        raise CommandError(f"{command}: {error.strerror or error}") from error
    if run.returncode not in (0, 1):
        message = run.stderr.strip() or f"{command} ended with status {run.returncode}"
        raise CommandError(message, run.returncode, run.stderr)
    return [json.loads(line) for line in run.stdout.splitlines()]
