#!/usr/bin/env bash
# Loading a large file in the editor against vim, whole processes, interleaved run by run.
#
#   bench/load/run.sh [RUNS] [FILE...]
#
# MivoEditor runs under Xvfb with openbox (DISPLAY, default :72) with the file on its command
# line, a fresh settings folder and its own instance key. "finished" is when the process last
# used CPU before a second without any, sampled every 20 ms from /proc (the threads' schedstat;
# a sample counts as busy above 3 ms of CPU, so that a caret blink, about 1 ms, does not); its
# peak is VmHWM. vim reads the same file and quits; its time is the whole run, its peak the
# maximum resident set. Files default to utf8.txt and sjis68.txt in $MIVO_LOAD_DIR
# (/tmp/h2-inputs), made with bench_gen_japanese_inputs and iconv when missing. MIVO_BIN picks
# another build's bin folder; MIVO_BIN_BEFORE adds an older build's editor to each round (a copy of
# its bin folder, say). Build first (tools/build.sh).
cd "$(dirname "$0")/../.."
set -euo pipefail
bin=${MIVO_BIN:-$PWD/build/bin}
dir=${MIVO_LOAD_DIR:-/tmp/h2-inputs}
runs=${1:-5}
shift || true
export DISPLAY=${DISPLAY:-:72}
mkdir -p "$dir"
if [ ! -f "$dir/utf8.txt" ]; then
  gen=$(mktemp -d)
  "$bin/bench_gen_japanese_inputs" "$gen" 100 >/dev/null
  mv "$gen/utf8.txt" "$dir/utf8.txt"
  rm -rf "$gen"
fi
[ -f "$dir/sjis68.txt" ] || iconv -f UTF-8 -t CP932 "$dir/utf8.txt" >"$dir/sjis68.txt"
files=("$@")
[ ${#files[@]} -gt 0 ] || files=("$dir/utf8.txt" "$dir/sjis68.txt")

before=${MIVO_BIN_BEFORE:+$MIVO_BIN_BEFORE/MivoEditor}
exec python3 - "$bin/MivoEditor" "${before:--}" "$runs" "${files[@]}" <<'PY'
import os, statistics, subprocess, sys, tempfile, time

editor, before, runs, files = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
busy_ns = 3_000_000
# On a busy machine a starting editor can wait a second for the X server or a lock before it
# has done anything: a pause counts as the end only after this much CPU time (start-up alone
# takes about 0.2 s).
min_ns = int(float(os.environ.get('MIVO_LOAD_MIN_CPU', '0.15')) * 1e9)

def cpu_ns(pid):
    # Time on a CPU in nanoseconds, all threads: the first field of each task's schedstat.
    total = 0
    for task in os.listdir(f'/proc/{pid}/task'):
        try:
            with open(f'/proc/{pid}/task/{task}/schedstat') as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total

def peak_mb(pid):
    with open(f'/proc/{pid}/status') as f:
        for line in f:
            if line.startswith('VmHWM:'):
                return int(line.split()[1]) / 1024
    return 0.0

def run_editor(path, editor=editor):
    with tempfile.TemporaryDirectory() as settings:
        env = dict(os.environ, MIVO_SETTINGS_DIR=settings,
                   MIVO_INSTANCE_KEY=f'load-bench-{os.getpid()}-{time.monotonic_ns()}')
        start = time.monotonic()
        proc = subprocess.Popen([editor, path], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        last, last_at, peak = 0, start, 0.0
        try:
            while True:
                now = time.monotonic()
                used = cpu_ns(proc.pid)
                # Busy: more than 3 ms of CPU since the last sample (a caret blink takes 1 ms).
                if used - last > busy_ns:
                    last_at = now
                    peak = peak_mb(proc.pid)
                elif now - last_at >= 1.0 and used >= min_ns:
                    break
                last = used
                if now - start > 120:
                    raise RuntimeError('the editor did not settle within two minutes')
                time.sleep(0.02)
            peak = max(peak, peak_mb(proc.pid))
        finally:
            proc.kill()
            proc.wait()
        return last_at - start, peak

def run_vim(path):
    start = time.monotonic()
    proc = subprocess.Popen(['vim', '-u', 'NONE', '-N', '-es', '--cmd', 'set enc=utf-8 fencs=cp932',
                             '-c', 'q!', path], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(proc.pid, 0)
    return time.monotonic() - start, usage.ru_maxrss / 1024

def describe(values):
    return (f'{min(values):.2f}–{max(values):.2f} s (mean {statistics.mean(values):.2f})')

columns = ['file', 'MivoEditor'] + (['before'] if before != '-' else [])
columns += ['vim', 'peak: ours / vim']
print('| ' + ' | '.join(columns) + ' |')
print('|---|' + '---:|' * (len(columns) - 1))
for path in files:
    ours, earlier, theirs, our_peak, earlier_peak, their_peak = [], [], [], [], [], []
    run_editor(path)  # warm-up: the page cache and the fonts
    for _ in range(runs):
        if before != '-':
            t, p = run_editor(path, before)
            earlier.append(t); earlier_peak.append(p)
        t, p = run_editor(path)
        ours.append(t); our_peak.append(p)
        t, p = run_vim(path)
        theirs.append(t); their_peak.append(p)
    print('runs:', ' '.join(f'{t:.2f}' for t in ours), file=sys.stderr)
    cells = [os.path.basename(path), describe(ours)]
    if before != '-':
        cells.append(f'{describe(earlier)}, {max(earlier_peak):.0f} MB')
    cells += [describe(theirs), f'{max(our_peak):.0f} / {max(their_peak):.0f} MB']
    print('| ' + ' | '.join(cells) + ' |', flush=True)
PY
