#!/usr/bin/env bash
# Times sheetrun's real-path benchmarks beside other programs doing the same work, in one run,
# and prints the ratios (theirs over ours: above 1 means sheetrun is faster):
# - workload W1 at 10,000, 100,000 and 250,000 rows (bench/W1Source.h): the full recalculation
#   (F9 after 32 typed values) against LibreOffice Calc's calculateAll, and one typed value in an
#   automatic sheet against the same value set in LibreOffice with automatic calculation on, on
#   the same sheet (written as a flat OpenDocument file, headless soffice through python3-uno);
# - the codec on 100 MB of worksheet-like bytes (bench/CodecInput.h): packing into a file and
#   unpacking from it against `compress -b12` and `uncompress` (the same 12-bit codes), file to
#   file on the same bytes.
# Whatever is not installed is skipped with a message; sheetrun's own figures are printed anyway.
#
#   bench/compare_with_others.sh [BUILD_DIR]     (default: build, as `make build` makes it)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
bin=$build/bench
sizes=(10000 100000 250000)
for tool in w1_bench codec_bench bench_inputs; do
  if [ ! -x "$bin/$tool" ]; then
    echo "compare_with_others: $bin/$tool is missing; build the benchmarks first (make build)" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The figure of one benchmark in milliseconds (the median of its repetitions), from a CSV report.
figure() {
  awk -F, -v name="$2" '
    { n = $1; gsub(/"/, "", n) }
    n ~ ("^" name "/") && (n ~ /_median$/) { printf "%.2f\n", $3; found = 1; exit }
    END { if (!found) print "" }' "$1"
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b + 0 == 0) print "-"; else printf "%.2f", a / b }'
}
# Each size's figures of sheetrun and of LibreOffice are taken one right after the other, so that
# both see the machine alike (on a shared machine the speed of either moves by half from minute to
# minute): sheetrun's median of five repetitions, LibreOffice's median of five calls.
repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv)
declare -A lo_calc lo_last lo_first
soffice=${SOFFICE:-$(command -v soffice || command -v libreoffice || true)}
python=""
if [ -z "$soffice" ]; then
  echo "LibreOffice: skipped (no soffice or libreoffice on PATH; SOFFICE= names one)"
elif ! python=$(for p in python3 /usr/bin/python3; do
                   command -v "$p" > /dev/null && "$p" -c 'import uno' 2> /dev/null && { echo "$p"; break; }
                 done) || [ -z "$python" ]; then
  python=""
  echo "LibreOffice: skipped (python3 with the uno module, Debian's python3-uno, is not installed)"
fi
for rows in "${sizes[@]}"; do
  echo "sheetrun's W1 benchmarks at $rows rows ..."
  "$bin/w1_bench" "${repeat[@]}" \
    --benchmark_filter="BM_W1_(FirstRecalc|Recalc|EntryAtLastRow|EntryAtFirstRow)/$rows/" \
    > "$work/w1-$rows.csv" 2> "$work/w1.err" || { cat "$work/w1.err" >&2; exit 1; }
  [ -n "$python" ] || continue
  echo "LibreOffice on W1 at $rows rows ..."
  "$bin/bench_inputs" w1-fods "$rows" "$work/w1-$rows.fods"
  if out=$(SOFFICE="$soffice" "$python" "$here/libreoffice_w1.py" "$work/w1-$rows.fods" "$rows"); then
    lo_calc[$rows]=$(sed -n 's/.*calculate_all_ms=\([0-9.]*\).*/\1/p' <<< "$out")
    lo_last[$rows]=$(sed -n 's/.*entry_last_ms=\([0-9.]*\).*/\1/p' <<< "$out")
    lo_first[$rows]=$(sed -n 's/.*entry_first_ms=\([0-9.]*\).*/\1/p' <<< "$out")
  else
    echo "LibreOffice: the run on $rows rows failed; its figures are left out"
  fi
  rm -f "$work/w1-$rows.fods"
done

# The codec and compress on the same bytes, in turns, so that both see the machine alike: three
# rounds of sheetrun's codec benchmark and one timing of each compress command, the median of each.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
# Wall time of a command in milliseconds.
milliseconds() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
have_compress=1
if ! command -v compress > /dev/null; then
  have_compress=0
  echo "compress: skipped (not installed; Debian's ncompress, which scripts/setup installs)"
else
  "$bin/bench_inputs" codec "$work/codec.in"
  compress -b12 -c "$work/codec.in" > "$work/codec.Z"
fi
packs=() unpacks=() packs_c=() unpacks_c=()
for round in 1 2 3; do
  echo "codec round $round of 3 ..."
  "$bin/codec_bench" --benchmark_format=csv --benchmark_filter='BM_Codec(PackToFile|UnpackFromFile)' \
    > "$work/codec.csv" 2> "$work/codec.err" || { cat "$work/codec.err" >&2; exit 1; }
  packs+=("$(awk -F, '$1 ~ /BM_CodecPackToFile/ { print $3 }' "$work/codec.csv")")
  unpacks+=("$(awk -F, '$1 ~ /BM_CodecUnpackFromFile/ { print $3 }' "$work/codec.csv")")
  if [ "$have_compress" = 1 ]; then
    packs_c+=("$(milliseconds sh -c "compress -b12 -c '$work/codec.in' > '$work/out.Z'")")
    unpacks_c+=("$(milliseconds sh -c "uncompress -c '$work/codec.Z' > '$work/out'")")
    cmp -s "$work/out" "$work/codec.in" || echo "compress: uncompress did not give the input back"
  fi
done
rm -f "$work/codec.in" "$work/codec.Z" "$work/out" "$work/out.Z"
pack=$(median "${packs[@]}") unpack=$(median "${unpacks[@]}")
pack_c="" unpack_c=""
if [ "$have_compress" = 1 ]; then
  pack_c=$(median "${packs_c[@]}") unpack_c=$(median "${unpacks_c[@]}")
fi

echo
echo "Workload W1, milliseconds (ratio: LibreOffice's time over sheetrun's)"
printf '%-8s %-26s %10s %12s %7s\n' rows what sheetrun LibreOffice ratio
for rows in "${sizes[@]}"; do
  first=$(figure "$work/w1-$rows.csv" "BM_W1_FirstRecalc/$rows")
  recalc=$(figure "$work/w1-$rows.csv" "BM_W1_Recalc/$rows")
  last=$(figure "$work/w1-$rows.csv" "BM_W1_EntryAtLastRow/$rows")
  top=$(figure "$work/w1-$rows.csv" "BM_W1_EntryAtFirstRow/$rows")
  printf '%-8s %-26s %10s %12s %7s\n' "$rows" "first recalculation" "$first" "${lo_calc[$rows]:--}" \
    "$(ratio "${lo_calc[$rows]:-}" "$first")"
  printf '%-8s %-26s %10s %12s %7s\n' "$rows" "full recalculation" "$recalc" "${lo_calc[$rows]:--}" \
    "$(ratio "${lo_calc[$rows]:-}" "$recalc")"
  printf '%-8s %-26s %10s %12s %7s\n' "$rows" "entry at the last row" "$last" "${lo_last[$rows]:--}" \
    "$(ratio "${lo_last[$rows]:-}" "$last")"
  printf '%-8s %-26s %10s %12s %7s\n' "$rows" "entry at the first row" "$top" "${lo_first[$rows]:--}" \
    "$(ratio "${lo_first[$rows]:-}" "$top")"
done

echo
echo "Codec, 100 MB, milliseconds, median of 3 rounds (ratio: compress's time over sheetrun's)"
printf '%-10s %10s %14s %7s\n' what sheetrun "compress -b12" ratio
printf '%-10s %10s %14s %7s\n' pack "$pack" "${pack_c:--}" "$(ratio "$pack_c" "$pack")"
printf '%-10s %10s %14s %7s\n' unpack "$unpack" "${unpack_c:--}" "$(ratio "$unpack_c" "$unpack")"
