#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""An independent transcription of the section analysis, step by step, in
Python's IEEE doubles, and a check that silinder-cli gives the same bits.

usage: silinder_ref.py SILINDER_CLI [COUNT]
"""
import json
import math
import os
import random
import subprocess
import sys

PI = 3.14159265358979
PI_4 = 0.7853981633974475
UNDER = "** Under - Reinforced Section **"
OVER = "** Over - Reinforced Section **"


def beta1(fc):
    if fc <= 30:
        return 0.85
    if fc > 58:
        return 0.65
    return 0.85 - ((fc - 30) * 0.05) / 7


def f_steel(reg, fy):
    return reg * 200000 if reg < fy / 200000 else fy


def arccos(x):
    half_pi = 2 * math.atan(1)
    if x >= 1:
        return 0.0
    if x <= -1:
        return 2 * half_pi
    q = -x / math.sqrt(1 - x * x)
    return math.atan(q) + half_pi


def segment(D, theta):
    s = math.sin(theta)
    area = D * D * (theta - s * math.cos(theta)) / 4
    if area == 0:
        return 0.0, 0.0
    return area, (D * D * D) * (s * s * s) / (12 * area)


def block(a, h, t, fc):
    r = h / 2
    if a <= t:
        A, ybar = segment(h, arccos((r - a) / r))
    elif a <= h / 2:
        A1, y1 = segment(h, arccos((r - a) / r))
        A2, y2 = segment(h - 2 * t, arccos((r - a) / (h / 2 - t)))
        A = A1 - A2
        ybar = (A1 * y1 - A2 * y2) / A if A != 0 else 0.0
    elif a <= h - t:
        A1, y1 = segment(h, PI - arccos((a - r) / r))
        A2, y2 = segment(h - 2 * t, PI - arccos((a - r) / (h / 2 - t)))
        A = A1 - A2
        ybar = (A1 * y1 - A2 * y2) / A if A != 0 else 0.0
    else:
        A1, y1 = segment(h, PI - arccos((a - r) / r))
        A = A1 - PI_4 * ((h - 2 * t) * (h - 2 * t))
        ybar = A1 * y1 / A if A != 0 else 0.0
    if A == 0:
        return 0.0, 0.0
    return A * 0.85 * fc, h / 2 - ybar


REFUSED = "refused"


def layers(h, d1, nbar, dbar):
    delta = 360 / nbar
    theta1 = delta / 2
    R = 0.5 * h - d1
    m = math.fmod(round(nbar), 2)  # round() takes halves to even
    if m == 0:
        n_layer = nbar / 2
    else:
        n_layer = (nbar + 1) / 2
        theta1 = 0
    bar = (dbar / 2) * (dbar / 2) * PI
    di, As = [], []
    i = 1
    while i <= n_layer:
        theta = theta1 + delta * (i - 1)
        di.append(0.5 * h - R * math.cos(theta * PI / 180))
        As.append(bar if (m == 1 and i == 1) else 2 * bar)
        i += 1
    return n_layer, di, As


def solve(h, d1, t, nbar, dbar, fy, fc):
    n_layer, di, As = layers(h, d1, nbar, dbar)
    if n_layer < 1:
        return REFUSED  # a section whose layout places no bar has no moment to speak of
    c_max, c_min = h, 0.0
    trials = 0
    while True:
        c = (c_max + c_min) / 2
        if c == c_min or c == c_max:
            return None  # adjacent brackets: not expected in this sample
        trials += 1
        a = beta1(fc) * c
        Cc, y0 = block(a, h, t, fc)
        sum_f = -Cc
        Mn = (-Cc) * y0
        kondisi = ""
        Fs = []
        for d, area in zip(di, As):
            if d > c:
                eps = (0.003 * (d - c)) / c
                f = f_steel(eps, fy) * area
            else:
                eps = (0.003 * (c - d)) / c
                f = f_steel(eps, fy) * (-area)
            kondisi = UNDER if eps >= fy / 200000 else OVER
            Fs.append(f)
            sum_f = sum_f + f
            Mn = Mn + f * d
        if sum_f < 0:
            c_max = c
        else:
            c_min = c
        if abs(sum_f) < 0.0001:
            return dict(Mn=Mn / 1000000, c=c, Cc=Cc, y0=y0, trials=trials, kondisi=kondisi,
                        n_layer=n_layer, di=di, As=As, Fs=Fs)


def impossible(h, d1, t, nbar, dbar):
    """Bars no section holds, which silinder-cli refuses though the window computes them:
    beyond the outer face, into the hole, or overlapping their neighbours."""
    if nbar != int(nbar) or nbar < 1:
        return False
    R, r = h / 2 - d1, dbar / 2
    if R + r > h / 2 or (t < h / 2 and R - r < h / 2 - t):
        return True
    return nbar >= 2 and 2 * R * math.sin(math.pi / nbar) - dbar < 0


def sections(count, rng):
    for _ in range(count):
        h = rng.choice([rng.uniform(200, 2500), float(rng.randrange(250, 1600, 50))])
        t = rng.choice([h / 2, rng.uniform(0.05, 0.5) * h, round(rng.uniform(0.1, 0.3) * h)])
        d1 = rng.uniform(0.04, 0.15) * h
        nbar = float(rng.randint(1, 20)) if rng.random() < 0.9 else rng.uniform(1, 20.9)
        dbar = rng.uniform(10, 40)
        fy = rng.choice([240.0, 400.0, 420.0, 500.0, rng.uniform(200, 700)])
        fc = rng.choice([20.0, 25.0, 30.0, 40.0, 58.0, rng.uniform(15, 80)])
        yield [h, d1, t, nbar, dbar, fy, fc]


def main():
    cli = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    rng = random.Random(20261222)
    rows = list(sections(count, rng))
    csv = "h,d1,t,nbar,dbar,fy,fc\n" + "".join(",".join(repr(v) for v in row) + "\n" for row in rows)
    # A Windows build runs under the emulator that SILINDER_EMULATOR names (Wine).
    command = [os.environ["SILINDER_EMULATOR"], cli] if os.environ.get("SILINDER_EMULATOR") else [cli]
    out = subprocess.run([*command, "--csv", "--json"], input=csv.encode(), capture_output=True, check=False)
    got = [json.loads(line) for line in out.stdout.decode().splitlines()]
    assert len(got) == len(rows), f"{len(got)} results for {len(rows)} rows"
    # A Windows build's sines, cosines and arc tangents are its C runtime's, which
    # differ from the glibc functions this transcription uses in the last bits of
    # some results: there, every discrete result must agree exactly and every
    # number to within 1e-12 of the section's own scale (h for lengths, the
    # largest forces for forces and moments). Elsewhere every bit must agree.
    own_math = bool(os.environ.get("SILINDER_EMULATOR"))
    checked = mismatches = refused = 0  # refused: sections that cannot exist
    worst = 0.0
    for row, res in zip(rows, got):
        ref = solve(*row)
        if ref is None:
            continue
        if ref == REFUSED or impossible(*row[:5]):
            assert res["status"] == "error", (row, res)
            refused += ref != REFUSED
            continue
        checked += 1
        assert res["status"] == "ok", (row, res["error"])
        want = [ref["Mn"], ref["c"], ref["Cc"], ref["y0"], ref["trials"], ref["kondisi"], ref["n_layer"]]
        have = [res["Mn"], res["c"], res["Cc"], res["y0"], res["trials"], res["kondisi"], res["n_layer"]]
        want += [v for layer in zip(ref["di"], ref["As"], ref["Fs"]) for v in layer]
        have += [v for layer in res["layers"] for v in (layer["di"], layer["As"], layer["Fs"])]
        if own_math and len(want) == len(have):
            h, fy, fc = row[0], row[5], row[6]
            force = 0.85 * fc * h * h + fy * sum(ref["As"])
            scales = [force * h / 1e6, h, force, h, None, None, None] + [h, force, force] * len(ref["di"])
            off = [abs(a - b) / s for a, b, s in zip(want, have, scales) if s]
            worst = max([worst] + off)
            same = all(a == b for a, b, s in zip(want, have, scales) if not s) and max(off) <= 1e-12
        else:
            same = want == have
        if not same:
            mismatches += 1
            if mismatches <= 5:
                print("mismatch for", row, "\n  reference", want[:7], "\n  silinder ", have[:7])
    if own_math:
        print(f"{checked} sections compared, discrete results exactly and numbers within 1e-12 of their scale "
              f"(largest difference {worst:.1e}), {mismatches} differ")
    else:
        print(f"{checked} sections compared bit for bit, {mismatches} differ")
    return 1 if mismatches or checked < (count - refused) * 0.9 else 0


if __name__ == "__main__":
    sys.exit(main())
