#!/usr/bin/python3
"""The balance report: how fast kinds of players get on, over days of play.

Runs the simulator once per profile and seed, each run an independent process (in parallel on this
machine; --print-commands lists them for a batch scheduler instead), then writes OUT/index.html with
the milestone table and the plots, OUT/milestones.json with the same numbers, and keeps each run's
timeline, events and final dump under OUT/runs/.

    scripts/balance-report.py --profiles active,casual,idle --seeds 8 --days 7 --out report
"""

import argparse
import concurrent.futures
import csv
import html
import json
import os
import shlex
import statistics
import subprocess
import sys
import time
from pathlib import Path

# Where every run starts: a Monday at midnight, so that day N of the report is day N of the schedule.
CLOCK = "2026-05-04T00:00:00"
TIMELINE_SECONDS = 5
SOURCES = ["tolls", "taps", "boosters", "offline", "offlineX5", "levelUp", "levelUpX10", "ship", "shipX10",
           "debug"]


def run_dir(out, profile, seed):
    return Path(out) / "runs" / f"{profile}-seed{seed}"


def command(binary, out, profile, seed, days):
    folder = run_dir(out, profile, seed)
    return [str(binary), "--headless", "--profile", profile, "--days", str(days), "--seed", str(seed),
            "--clock", CLOCK, "--data-dir", str(folder / "data"), "--timeline", str(folder / "timeline.csv"),
            "--timeline-seconds", str(TIMELINE_SECONDS), "--events", str(folder / "events.jsonl"),
            "--dump-state", str(folder / "dump.json")]


def run_one(args):
    binary, out, profile, seed, days = args
    folder = run_dir(out, profile, seed)
    folder.mkdir(parents=True, exist_ok=True)
    for stale in ("timeline.csv", "events.jsonl", "dump.json"):
        (folder / stale).unlink(missing_ok=True)
    # A fresh save each time: a report starts every player from nothing.
    subprocess.run([str(binary), "--data-dir", str(folder / "data"), "--reset"], check=True,
                   stdout=subprocess.DEVNULL)
    started = time.monotonic()
    done = subprocess.run(command(binary, out, profile, seed, days), capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{profile} seed {seed}: exit status {done.returncode}: {done.stderr.strip()}")
    return profile, seed, time.monotonic() - started


def read_timeline(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for row in rows:
        for key, value in row.items():
            if key not in ("clock", "boosters"):
                row[key] = float(value) if value else 0.0
    return rows


def first_time(rows, test):
    for row in rows:
        if test(row):
            return row["time"]
    return None


def day_of(rows, seconds):
    """The day of the schedule (1, 2, ...) on which play time `seconds` fell."""
    for row in rows:
        if row["time"] >= seconds:
            return int((time_of_clock(row["clock"]) - time_of_clock(CLOCK)) // 86400) + 1
    return None


def time_of_clock(text):
    return time.mktime(time.strptime(text, "%Y-%m-%dT%H:%M:%S"))


def purchase_gaps(rows):
    """Play seconds between rows in which something was bought (several in one row: one gap)."""
    gaps, last, bought = [], None, 0.0
    for row in rows:
        if row["upgradesBought"] > bought:
            if last is not None:
                gaps.append(row["time"] - last)
            last = row["time"]
        bought = row["upgradesBought"]
    return gaps


def milestones(rows, days):
    end = rows[-1]
    played = end["time"]
    out = {
        "firstPurchase": first_time(rows, lambda r: r["upgradesBought"] > 0),
        "firstLevel": first_time(rows, lambda r: r["level"] >= 2),
        "level15": first_time(rows, lambda r: r["level"] >= 15),
        "map1": first_time(rows, lambda r: r["map"] >= 1),
        "level30": first_time(rows, lambda r: r["level"] >= 30),
        "map2": first_time(rows, lambda r: r["map"] >= 2),
        "levelsPerDay": (end["level"] - 1) / days,
        "purchasesPerDay": end["upgradesBought"] / days,
        "advertsWatched": end["advertsShown"],
        "advertShare": end["advertSeconds"] / played if played else 0.0,
        "idleShare": end["idleSeconds"] / played if played else 0.0,
        "playedSeconds": played,
        "finalLevel": end["level"],
    }
    for key in ("firstPurchase", "firstLevel", "level15", "map1", "level30", "map2"):
        out[key + "Day"] = day_of(rows, out[key]) if out[key] is not None else None
    return out


# The table's rows: the key, its label, and how a value reads.
TABLE = [
    ("firstPurchase", "First purchase", "time"),
    ("firstLevel", "First level-up", "time"),
    ("level15", "Level 15", "time"),
    ("map1", "On map 1", "time"),
    ("level30", "Level 30", "time"),
    ("map2", "On map 2", "time"),
    ("levelsPerDay", "Levels per day", "number"),
    ("purchasesPerDay", "Purchases per day", "number"),
    ("advertsWatched", "Adverts watched", "number"),
    ("advertShare", "Play time in adverts", "share"),
    ("idleShare", "Play time with nothing to do", "share"),
]


def summarise(values):
    present = [v for v in values if v is not None]
    if not present:
        return {"median": None, "min": None, "max": None, "reached": 0, "values": values}
    return {"median": statistics.median(present), "min": min(present), "max": max(present),
            "reached": len(present), "values": values}


def play_time(seconds):
    seconds = int(round(seconds))
    return f"{seconds // 3600}:{seconds // 60 % 60:02}:{seconds % 60:02}"


def cell(summary, kind, seeds, days=None):
    if summary["median"] is None:
        return "not reached"
    if kind == "time":
        text = f"{play_time(summary['median'])} ({play_time(summary['min'])}–{play_time(summary['max'])})"
        if days and days["median"] is not None:
            text += f", day {days['median']:g}"
    elif kind == "share":
        text = f"{summary['median']:.0%} ({summary['min']:.0%}–{summary['max']:.0%})"
    else:
        text = f"{summary['median']:.1f} ({summary['min']:.1f}–{summary['max']:.1f})"
    if summary["reached"] < seeds:
        text += f", {summary['reached']} of {seeds} seeds"
    return text


def table_html(report, profiles, seeds):
    head = "".join(f"<th>{html.escape(p)}</th>" for p in profiles)
    lines = [f"<table><tr><th>median (range) over {seeds} seeds; times are play time</th>{head}</tr>"]
    for key, label, kind in TABLE:
        cells = "".join(
            f"<td>{html.escape(cell(report[p][key], kind, seeds, report[p].get(key + 'Day')))}</td>"
            for p in profiles)
        lines.append(f"<tr><td>{html.escape(label)}</td>{cells}</tr>")
    lines.append("</table>")
    return "\n".join(lines)


def table_markdown(report, profiles, seeds):
    lines = ["| " + " | ".join(["median (range), play time"] + profiles) + " |",
             "|" + "---|" * (len(profiles) + 1)]
    for key, label, kind in TABLE:
        cells = [cell(report[p][key], kind, seeds, report[p].get(key + "Day")) for p in profiles]
        lines.append("| " + " | ".join([label] + cells) + " |")
    return "\n".join(lines)


def plots(out, timelines, profiles):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    colours = dict(zip(profiles, plt.rcParams["axes.prop_cycle"].by_key()["color"]))
    files = {}

    def save(fig, name):
        fig.tight_layout()
        fig.savefig(Path(out) / name, dpi=100)
        plt.close(fig)
        files[name] = name

    def by_profile(ax, column, ylabel, log=False):
        for profile in profiles:
            for i, rows in enumerate(timelines[profile]):
                hours = [r["time"] / 3600 for r in rows]
                values = [r[column] for r in rows]
                ax.plot(hours, values, color=colours[profile], alpha=0.6, linewidth=1,
                        label=profile if i == 0 else None)
        ax.set_xlabel("play time (hours)")
        ax.set_ylabel(ylabel)
        if log:
            ax.set_yscale("log")
        ax.legend()
        ax.grid(alpha=0.3)

    fig, ax = plt.subplots(figsize=(7, 4))
    by_profile(ax, "level", "player level")
    ax.set_title("Level over play time, one line a seed")
    save(fig, "level.png")

    fig, ax = plt.subplots(figsize=(7, 4))
    by_profile(ax, "incomePerSecond", "income per second at full rate (shown map)", log=True)
    ax.set_title("Income per second")
    save(fig, "income.png")

    fig, ax = plt.subplots(figsize=(7, 4))
    bins = [5 * 2 ** (i / 2) for i in range(0, 30)]
    for profile in profiles:
        gaps = [g for rows in timelines[profile] for g in purchase_gaps(rows)]
        if gaps:
            ax.hist(gaps, bins=bins, histtype="step", linewidth=1.5, color=colours[profile], label=profile)
    ax.set_xscale("log")
    ax.set_xlabel("play seconds between purchases (5 s resolution)")
    ax.set_ylabel("purchases, all seeds")
    ax.set_title("Time between purchases")
    ax.legend()
    ax.grid(alpha=0.3)
    save(fig, "purchases.png")

    fig, ax = plt.subplots(figsize=(7, 4))
    bottoms = [0.0] * len(profiles)
    for source in SOURCES:
        shares = []
        for profile in profiles:
            totals = [sum(rows[-1]["income_" + s] for s in SOURCES) for rows in timelines[profile]]
            parts = [rows[-1]["income_" + source] for rows in timelines[profile]]
            shares.append(statistics.median(p / t if t else 0.0 for p, t in zip(parts, totals)))
        if any(shares):
            ax.bar(profiles, shares, bottom=bottoms, label=source)
            bottoms = [b + s for b, s in zip(bottoms, shares)]
    ax.set_ylabel("share of all money taken in (median over seeds)")
    ax.set_title("Income by source")
    ax.legend(fontsize=8, loc="center left", bbox_to_anchor=(1, 0.5))
    save(fig, "sources.png")
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--profiles", default="active,casual,idle")
    parser.add_argument("--seeds", type=int, default=8)
    parser.add_argument("--days", type=int, default=7)
    parser.add_argument("--out", required=True)
    parser.add_argument("--binary", default=str(Path(__file__).resolve().parent.parent / "build/ci/tollkeeper"))
    # The cores this process may run on (taskset's), not all the machine has.
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    parser.add_argument("--jobs", type=int, default=cores or 2)
    parser.add_argument("--print-commands", action="store_true",
                        help="list the runs' commands, one a line, and run nothing")
    parser.add_argument("--report-only", action="store_true",
                        help="run nothing: write the report from the runs already under OUT/runs")
    args = parser.parse_args()
    profiles = [p for p in args.profiles.split(",") if p]
    if not profiles or args.seeds < 1 or args.days < 1:
        parser.error("give at least one profile, one seed and one day")
    runs = [(args.binary, args.out, p, s, args.days) for p in profiles for s in range(1, args.seeds + 1)]
    if args.print_commands:
        for run in runs:
            print(shlex.join(command(*run)))
        return 0
    started = time.monotonic()
    if args.report_only:
        finished = [(p, s, 0.0) for _, _, p, s, _ in runs]
        for _, _, p, s, _ in runs:
            if not (run_dir(args.out, p, s) / "timeline.csv").exists():
                parser.error(f"no timeline of {p} seed {s} under {run_dir(args.out, p, s)}")
    else:
        if not Path(args.binary).exists():
            parser.error(f"no simulator at {args.binary}: build it first, or give --binary")
        with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
            finished = list(pool.map(run_one, runs))
    wall = time.monotonic() - started

    timelines = {p: [read_timeline(run_dir(args.out, p, s) / "timeline.csv") for s in range(1, args.seeds + 1)]
                 for p in profiles}
    report = {}
    for profile in profiles:
        each = [milestones(rows, args.days) for rows in timelines[profile]]
        report[profile] = {key: summarise([m[key] for m in each]) for key in each[0]}
    files = plots(args.out, timelines, profiles)

    slowest = max(seconds for _, _, seconds in finished)
    summary = {"profiles": profiles, "seeds": args.seeds, "days": args.days, "clock": CLOCK,
               "wallSeconds": round(wall, 2), "slowestRunSeconds": round(slowest, 2), "milestones": report}
    Path(args.out, "milestones.json").write_text(json.dumps(summary, indent=2) + "\n")
    Path(args.out, "table.md").write_text(table_markdown(report, profiles, args.seeds) + "\n")
    images = "\n".join(f'<p><img src="{html.escape(name)}" alt="{html.escape(name)}"></p>' for name in files)
    Path(args.out, "index.html").write_text(f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Tollkeeper balance report</title>
<style>body{{font-family:sans-serif;margin:2em}}table{{border-collapse:collapse}}
td,th{{border:1px solid #999;padding:4px 8px;text-align:left}}</style></head><body>
<h1>Balance report</h1>
<p>{len(profiles)} profiles ({html.escape(", ".join(profiles))}), {args.seeds} seeds, {args.days} days each,
from {CLOCK}; {len(runs)} runs in {wall:.1f} s of wall time.</p>
{table_html(report, profiles, args.seeds)}
{images}
</body></html>
""")
    print(f"{len(runs)} runs in {wall:.1f} s (slowest {slowest:.1f} s): {Path(args.out, 'index.html')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
