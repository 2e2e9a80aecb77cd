#!/usr/bin/env python3
"""Turns `lanekeep sim --campaign` reports into the balance table (Markdown, on stdout) and the
difficulty curve (a PNG when matplotlib is present).

Usage: balance_table.py [--png FILE] "LABEL=REPORT.json" ...
"""
import json
import sys

KINDS = ["archer", "warrior", "assassin", "commander", "mage", "fairy", "totem"]


def levels_of(report):
    return [(int(k), v) for k, v in sorted(report["levels"].items(), key=lambda kv: int(kv[0]))
            if int(k) > 0 and "firstAttemptWinRate" in v]


def level_table(out, report):
    out.append("| level | first-attempt wins | attempts mean / max | unbeaten | tower left "
               "| stars | gems | upgrades | deployments (share) |")
    out.append("|---:|---:|---:|---:|---:|---:|---:|---:|---|")
    for lv, L in levels_of(report):
        first = L["firstAttempt"]
        share = ", ".join(f"{k} {L['deployedShare'][k]:.0%}" for k in KINDS
                          if k in L["deployedShare"])
        out.append(f"| {lv} | {L['firstAttemptWinRate']:.0%} | {L['attempts']['mean']:.2f} / "
                   f"{L['attempts']['max']} | {L['unbeaten']} | {L['towerHealthLeft']:.0%} "
                   f"| {first['stars']:.1f} | {first['gems']:.0f} | {first['upgrades']:.1f} "
                   f"| {share} |")


def bands(report):
    """First-attempt win rate per band of levels, as the goals group them."""
    groups = [("1-5", range(1, 6)), ("6-15", [x for x in range(6, 16) if x not in (10, 15)]),
              ("16-25", [x for x in range(16, 26) if x not in (20, 25)]),
              ("26-30", range(26, 30)), ("10,15,20,25,30", [10, 15, 20, 25, 30])]
    by = dict(levels_of(report))
    row = []
    for name, lvs in groups:
        rates = [by[x]["firstAttemptWinRate"] for x in lvs if x in by]
        row.append((name, sum(rates) / len(rates) if rates else None))
    worst = max((L["attempts"]["mean"] for _, L in levels_of(report)), default=0)
    most = max((L["attempts"]["max"] for _, L in levels_of(report)), default=0)
    return row, worst, most


def draw(path, reports):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("balance_table.py: no matplotlib, no picture", file=sys.stderr)
        return
    fig, ax = plt.subplots(figsize=(9, 4.5))
    for label, report in reports:
        lv = levels_of(report)
        ax.plot([x for x, _ in lv], [L["firstAttemptWinRate"] * 100 for _, L in lv], marker="o",
                label=label)
    ax.set_xlabel("level")
    ax.set_ylabel("first-attempt wins (%)")
    ax.set_ylim(-5, 105)
    ax.set_xticks(range(1, 31))
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    ax.set_title("Difficulty curve")
    fig.tight_layout()
    fig.savefig(path, dpi=90)


def main():
    args = sys.argv[1:]
    png = None
    if args[:1] == ["--png"]:
        png, args = args[1], args[2:]
    reports = []
    for a in args:
        label, path = a.split("=", 1)
        with open(path) as f:
            reports.append((label, json.load(f)))
    out = []
    out.append("| player | " + " | ".join(n for n, _ in bands(reports[0][1])[0]) +
               " | worst mean attempts | most attempts |")
    out.append("|---|" + "---:|" * 7)
    for label, report in reports:
        row, worst, most = bands(report)
        cells = " | ".join("-" if r is None else f"{r:.0%}" for _, r in row)
        out.append(f"| {label} | {cells} | {worst:.2f} | {most} |")
    for label, report in reports:
        out += ["", f"### {label} ({report['runs']} runs)", ""]
        level_table(out, report)
    print("\n".join(out))
    if png:
        draw(png, reports)


if __name__ == "__main__":
    main()
