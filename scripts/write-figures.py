#!/usr/bin/env python3
"""Writes the measured figures into docs/performance.md, between its markers, from what
scripts/bench-docs.sh saved of one run:

    write-figures.py RUN_DIR DOC

RUN_DIR holds bench.txt (scripts/bench.sh's output), soak.txt (the soak test's output) and
run.txt (key=value lines: commit, date, machine, load averages, seconds). Each block is
written anew; the page outside the markers stays as it is. A figure it cannot find in the
output is an error, not a blank: the page must not keep figures of an older run.
"""

import re
import sys
import textwrap
from pathlib import Path

problems = []


def find(pattern, text, what):
    match = re.search(pattern, text, re.MULTILINE)
    if not match:
        problems.append(f"no {what} in the output (looked for /{pattern}/)")
        return None
    return match


def ratio_row(text, label, what):
    """A row of the Windows side's table: its ratio and target, e.g. ('1.04x', '<= 1.5x')."""
    match = find(rf"^{re.escape(label)}.*?([0-9.]+x)\s*(<= [0-9.]+x)?\s*$", text, what)
    return (match.group(1), match.group(2) or "—") if match else ("?", "?")


def section(text, heading):
    """The lines of a side-by-side section, from its heading to the next unindented line."""
    match = find(rf"^{re.escape(heading)}.*\n((?:  .*\n?)*)", text, f"section '{heading}'")
    return match.group(1) if match else ""


def side_by_side(text, heading, what):
    body = section(text, heading)
    ratio = find(r"^  ratio\s+([0-9.]+x)\s+target (<= [0-9.]+x)", body, f"{what} ratio")
    rounds = re.search(r"^  by round\s+(.*)$", body, re.MULTILINE)
    spread = ""
    if rounds:
        values = [float(v) for v in re.findall(r"([0-9.]+)x", rounds.group(1))]
        if values:
            spread = f"{min(values):.2f} to {max(values):.2f}"
    return (ratio.group(1), ratio.group(2)) if ratio else ("?", "?"), spread


def times(body, name):
    match = re.search(rf"^  {name}\s+[0-9.]+ ms\s+\(([0-9, ]+)\)", body, re.MULTILINE)
    if not match:
        problems.append(f"no start times of {name} in the output")
        return "?"
    values = [int(v) for v in match.group(1).split(",")]
    return f"{min(values)} to {max(values)} ms"


def grouped(number):
    return f"{int(number):,}"


def replace_block(doc, name, body):
    begin = f"<!-- {name}: begin (scripts/bench-docs.sh writes this block; do not edit) -->"
    end = f"<!-- {name}: end -->"
    pattern = re.compile(re.escape(begin) + r"\n.*?" + re.escape(end), re.DOTALL)
    if not pattern.search(doc):
        problems.append(f"the page has no block '{name}' ({begin} ... {end})")
        return doc
    return pattern.sub(lambda _: f"{begin}\n{body.rstrip()}\n{end}", doc)


def main():
    if len(sys.argv) != 3:
        print("usage: write-figures.py RUN_DIR DOC", file=sys.stderr)
        return 2
    run_dir, doc_path = Path(sys.argv[1]), Path(sys.argv[2])
    bench = (run_dir / "bench.txt").read_text()
    soak = (run_dir / "soak.txt").read_text()
    run = dict(line.split("=", 1) for line in (run_dir / "run.txt").read_text().splitlines() if "=" in line)

    tick = find(r"^BM_TickOnUnchangedWindow\s.*per_tick=([0-9.]+)ns", bench, "native tick")
    a = ratio_row(bench, "(a) tick on the window on show", "(a)")
    b = ratio_row(bench, "(b) report, unchanged", "(b)")
    c2 = ratio_row(bench, "(c2) report changing all 44 labels", "(c2)")
    c3 = ratio_row(bench, "(c3) report changing all 44 labels, repainted", "(c3)")
    start, _ = side_by_side(bench, "start, CreateProcess to first visible window", "start")
    still, still_spread = side_by_side(bench, "still cursor over one window", "still cursor")
    moving, moving_spread = side_by_side(bench, "moving cursor, a new window every tick", "moving cursor")
    start_body = section(bench, "start, CreateProcess to first visible window")
    size = find(r"^size on disk: vantrel\s+([0-9]+) bytes", bench, "size of vantrel.exe")
    peak = find(r"peak working set ([0-9]+) KiB", bench, "peak working set")
    wine = find(r"^Windows side: (wine-\S+)", bench, "Wine version")
    queries = find(r"^report queries per report: (\d+) ", bench, "queries per report")
    screen = find(r"Xvfb (\S+)$", bench, "screen")

    soak_start = soak.find("churn over")
    soak_end = soak.find("\n", soak.find("at the end:")) if "at the end:" in soak else -1
    if soak_start < 0 or soak_end < 0:
        problems.append("the soak output has no 'churn over' ... 'at the end:' lines")
    soak_text = soak[soak_start:soak_end].strip() if soak_start >= 0 and soak_end >= 0 else ""
    objects = re.search(r"after warm-up: (\d+) USER \(\+\d+\), (\d+) GDI \(\+\d+\), (\d+) KiB"
                        r"[\s\S]*at the end:\s+(\d+) USER \(\+\d+\), (\d+) GDI \(\+\d+\), (\d+) KiB",
                        soak_text)
    if not objects:
        problems.append("the soak output has no readings after warm-up and at the end")
    seconds = find(r"^churn over ([0-9.]+) s", soak_text, "soak length")

    if problems:
        for problem in problems:
            print(f"write-figures: {problem}", file=sys.stderr)
        return 1

    machine = (f"The machine: {run['cores']} cores of {run['cpu']}, {run['memory']} of "
               f"memory")
    when = (f"on {run['date']} at commit {run['commit']}, Debian {run['debian']}, "
            f"{wine.group(1)}, Xvfb {screen.group(1)} at 96 dpi")
    rows = [
        ("native: one tick on the window on show", f"{float(tick.group(1)):.0f} ns", "—"),
        ("(a) tick, against its two bare calls", *a),
        (f"(b) unchanged report, against its {queries.group(1)} bare queries", *b),
        ("(c2) report changing all 44 labels, against plain writes", *c2),
        ("(c3) the same with the repaint", *c3),
        ("start, against the floor (median of 7)", *start),
        ("still cursor, CPU against the bare tick (median of 5)", *still),
        ("moving cursor, CPU against the floor (median of 5)", *moving),
        ("size on disk, `vantrel.exe` (release, no symbols)", f"{grouped(size.group(1))} bytes", "—"),
        ("peak working set after 2 s of crossing", f"{grouped(peak.group(1))} KiB", "—"),
    ]
    table = ["| figure                                                   | this run           | target  |",
             "| -------------------------------------------------------- | ------------------ | ------- |"]
    def sign(text):
        return re.sub(r"([0-9.])x$", r"\1×", text.replace("<=", "≤"))
    table += [f"| {f:<56} | {sign(v):<18} | {sign(t):<7} |" for f, v, t in rows]

    def wrap(text):
        return textwrap.fill(text, width=92, break_long_words=False, break_on_hyphens=False)
    bench_block = "\n".join([
        wrap(f"One run {when}, release builds. {machine}; load average (1 min) "
             f"{run['load_start']} at the start of the run and {run['load_end']} at its end. "
             f"`scripts/bench-docs.sh` took {run['seconds']} s in all (the soak below "
             f"included)."),
        "",
        *table,
        "",
        wrap(f"In this run the still cursor's rounds ranged from {still_spread}, the moving "
             f"cursor's from {moving_spread}; the start times from "
             f"{times(start_body, 'vantrel')} (vantrel) and {times(start_body, 'floor')} "
             f"(the floor)."),
        "",
        "The output, as printed:",
        "",
        "```",
        bench.strip(),
        "```",
    ])
    soak_block = "\n".join([
        wrap(f"One run {when}, in the same run of `scripts/bench-docs.sh` as the figures above "
             f"(the `mingw` preset's build), printed:"),
        "",
        "```",
        soak_text,
        "```",
        "",
        wrap(f"Over those {float(seconds.group(1)):.0f} s the inspector had {objects.group(1)} "
             f"USER and {objects.group(2)} GDI objects after warm-up and {objects.group(4)} and "
             f"{objects.group(5)} at the end, and its committed memory went from "
             f"{grouped(objects.group(3))} to {grouped(objects.group(6))} KiB."),
    ])
    doc = doc_path.read_text()
    doc = replace_block(doc, "benchmark figures", bench_block)
    doc = replace_block(doc, "soak figures", soak_block)
    if problems:
        for problem in problems:
            print(f"write-figures: {problem}", file=sys.stderr)
        return 1
    doc_path.write_text(doc)
    return 0


if __name__ == "__main__":
    sys.exit(main())
