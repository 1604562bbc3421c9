#!/usr/bin/python3
"""Times our Lanczos-3 resampler against Pillow's LANCZOS filter on the same
pictures and prints the ratio (Pillow time / our time; above 1 means ours is
faster).

Usage: /usr/bin/python3 bench/compare_lanczos.py [path/to/bench_scene_resample]
(Debian's python3-pil must be importable: use /usr/bin/python3.)
"""
import json
import os
import random
import subprocess
import sys
import tempfile
import time

from PIL import Image

CASES = [(800, 600, 1024, 768), (1600, 1200, 800, 600)]


def make_source(w, h):
    # A gradient with noise: every pixel differs, like a photographed table.
    rng = random.Random(7)
    data = bytearray(w * h * 3)
    i = 0
    for y in range(h):
        for x in range(w):
            data[i] = x * 255 // w
            data[i + 1] = y * 255 // h
            data[i + 2] = rng.getrandbits(8)
            i += 3
    return Image.frombytes("RGB", (w, h), bytes(data))


def time_pillow(img, size, repeat=5, loops=10):
    best = float("inf")
    for _ in range(repeat):
        start = time.perf_counter()
        for _ in range(loops):
            img.resize(size, Image.LANCZOS)
        best = min(best, (time.perf_counter() - start) / loops)
    return best * 1000.0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "build", "bench", "bench_scene_resample")
    if not os.access(bench, os.X_OK):
        sys.exit("bench_scene_resample not found: %s (build with -DMORVASK_BENCH=ON)" % bench)
    with tempfile.TemporaryDirectory() as tmp:
        sources = {}
        for sw, sh, _, _ in CASES:
            img = make_source(sw, sh)
            img.save(os.path.join(tmp, "src%dx%d.png" % (sw, sh)))
            sources[(sw, sh)] = img
        env = dict(os.environ, MORVASK_BENCH_IMAGES=tmp)
        out = subprocess.run(
            [bench, "--benchmark_format=json", "--benchmark_filter=BM_Lanczos/(800|1600)",
             "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
            env=env, check=True, capture_output=True, text=True).stdout
        ours = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("aggregate_name") != "min" and not b["name"].endswith("_median"):
                continue
            if b["name"].endswith("_median"):
                key = tuple(int(v) for v in b["run_name"].split("/")[1:5])
                unit = {"ms": 1.0, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
                ours[key] = b["real_time"] * unit
        print("%-24s %12s %12s %8s" % ("case", "ours ms", "Pillow ms", "ratio"))
        for sw, sh, dw, dh in CASES:
            pil = time_pillow(sources[(sw, sh)], (dw, dh))
            mine = ours[(sw, sh, dw, dh)]
            print("%-24s %12.2f %12.2f %8.2f" % ("%dx%d -> %dx%d" % (sw, sh, dw, dh),
                                                  mine, pil, pil / mine))


if __name__ == "__main__":
    main()
