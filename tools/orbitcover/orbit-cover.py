#!/usr/bin/env python3
"""Smallest wheel formula kept by a group of permutations of the numbers, by an integer program.

A formula that a group maps onto itself is a union of whole orbits of tickets. Which orbits
to take is a small covering problem: one binary variable per ticket orbit (weighted by its
size) and one constraint per orbit of draws (its first draw must meet some ticket in 保
numbers). The CBC solver (Debian package coinor-cbc) solves it; the formula is written in
the formula source format for `wheelgen check` and `wheelgen improve --from`.

  orbit-cover.py --v 30 --m 3 --t 3 --perms "images of 1..V;..." --out FILE [--seconds S]

--perms takes the generators as wheelgen does: each the images of 1..V, separated by ";".
The group they generate must stay small (its order times the ticket orbits is the work);
the orbit counts are printed so that a group too big for the solver is seen at once.
A tool of the wheel library, never used by the program.
"""
import argparse
import itertools
import os
import shutil
import subprocess
import sys
import tempfile


def closure(generators):
    identity = tuple(range(len(generators[0])))
    group = {identity}
    frontier = [identity]
    while frontier:
        nxt = []
        for g in frontier:
            for s in generators:
                h = tuple(s[x] for x in g)
                if h not in group:
                    group.add(h)
                    nxt.append(h)
        frontier = nxt
    return sorted(group)


def orbits(v, k, group):
    """Orbits of the k-sets of range(v) as lists of bit masks, the first the smallest set."""
    seen = set()
    out = []
    for s in itertools.combinations(range(v), k):
        if s in seen:
            continue
        images = {tuple(sorted(g[x] for x in s)) for g in group}
        seen |= images
        out.append([sum(1 << x for x in t) for t in sorted(images)])
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--v", type=int, required=True)
    ap.add_argument("--m", type=int, required=True)
    ap.add_argument("--t", type=int, required=True)
    ap.add_argument("--perms", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--seconds", type=int, default=300)
    a = ap.parse_args()
    if not (6 <= a.v <= 33 and 1 <= a.t <= a.m <= 6):
        sys.exit("figures outside 选 6..33, 1 <= 保 <= 中 <= 6")
    if shutil.which("cbc") is None:
        sys.exit("the cbc solver is missing: apt-get install coinor-cbc")
    generators = []
    for word in a.perms.split(";"):
        images = [int(x) - 1 for x in word.split()]
        if sorted(images) != list(range(a.v)):
            sys.exit(f"--perms: \"{word}\" is not a permutation of 1..{a.v}")
        generators.append(tuple(images))
    group = closure(generators)
    tickets = orbits(a.v, 6, group)
    draws = orbits(a.v, a.m, group)
    print(f"group of {len(group)}, {len(tickets)} ticket orbits, {len(draws)} draw orbits", file=sys.stderr)
    with tempfile.TemporaryDirectory() as tmp:
        model = os.path.join(tmp, "model.lp")
        solution = os.path.join(tmp, "solution.txt")
        with open(model, "w") as f:
            f.write("Minimize\n obj: " + " + ".join(f"{len(o)} x{i}" for i, o in enumerate(tickets)) + "\n")
            f.write("Subject To\n")
            for j, orbit in enumerate(draws):
                d = orbit[0]
                terms = []
                for i, o in enumerate(tickets):
                    n = sum((b & d).bit_count() >= a.t for b in o)
                    if n:
                        terms.append(f"{n} x{i}")
                f.write(f" c{j}: " + " + ".join(terms) + " >= 1\n")
            f.write("Binary\n " + " ".join(f"x{i}" for i in range(len(tickets))) + "\nEnd\n")
        subprocess.run(["cbc", model, "sec", str(a.seconds), "solve", "solu", solution],
                       stdout=subprocess.DEVNULL, check=True)
        chosen = []
        with open(solution) as f:
            for line in f:
                w = line.split()
                if len(w) >= 3 and w[1].startswith("x") and float(w[2]) > 0.5:
                    chosen.append(int(w[1][1:]))
    rows = sorted(tuple(x + 1 for x in range(a.v) if b >> x & 1) for i in chosen for b in tickets[i])
    with open(a.out, "w") as f:
        f.write(f"title=选{a.v} 中{a.m}保{a.t} {len(rows)}注\nxuan={a.v}\nzhong={a.m}\nbao={a.t}\n")
        for r in rows:
            f.write(" ".join(map(str, r)) + "\n")
    print(f"{len(rows)} tickets in {a.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
