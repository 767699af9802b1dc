#!/usr/bin/env python3
"""Time ratios of two release builds, measured side by side in one run.

    bench/interleaved-ratios.py BEFORE_BUILD AFTER_BUILD [--rounds N] [--content]

Each round runs the benchmark program of both builds, one after the other, in turns (before
first in even rounds, after first in odd ones), so that a change in the machine's load weighs on
both alike. Each program run times the scanner and libxml2 (or, with --content, the two content
passes) three times over and reports medians of CPU time. Printed: every round's figures, then
the median over the rounds of each ratio taken within a round: after against before, and the
scanner against libxml2 in each build. On a shared machine only such ratios mean anything; a
single absolute time does not.
"""

import argparse
import json
import statistics
import subprocess

SIZES = ("1048576", "20971520")


def run(build, content):
    program, pattern = (
        ("bench_content", "^BM_ContentPass/")
        if content
        else ("bench_scanner", "^(BM_Scanner|BM_LibXml2Sax)/(1048576|20971520)$")
    )
    output = subprocess.run(
        [
            f"{build}/bench/{program}",
            f"--benchmark_filter={pattern}",
            "--benchmark_format=json",
            "--benchmark_repetitions=3",
            "--benchmark_report_aggregates_only=true",
            "--benchmark_min_time=0.3",
        ],
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    return {
        b["run_name"]: b["cpu_time"]
        for b in json.loads(output)["benchmarks"]
        if b.get("aggregate_name") == "median"
    }


def describe(values):
    return f"{statistics.median(values):.2f}x (rounds: {min(values):.2f}-{max(values):.2f})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--rounds", type=int, default=8)
    parser.add_argument("--content", action="store_true")
    args = parser.parse_args()

    rounds = []
    for number in range(args.rounds):
        builds = [("before", args.before), ("after", args.after)]
        if number % 2 == 1:
            builds.reverse()
        figures = {name: run(build, args.content) for name, build in builds}
        rounds.append(figures)
        print(number, json.dumps(figures), flush=True)

    print()
    for name in sorted(rounds[0]["after"]):
        speedup = [r["before"][name] / r["after"][name] for r in rounds]
        print(f"{name}: after against before {describe(speedup)}")
    if args.content:
        return
    for size in SIZES:
        for build in ("before", "after"):
            ratio = [
                r[build][f"BM_LibXml2Sax/{size}"] / r[build][f"BM_Scanner/{size}"] for r in rounds
            ]
            print(f"{build}, {size} bytes: scanner against libxml2 {describe(ratio)}")


if __name__ == "__main__":
    main()
