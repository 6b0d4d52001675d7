#!/usr/bin/env bash
# Cuts DejaVu Sans and DejaVu Sans Bold down to the characters Tollkeeper can show, for the browser
# build, which downloads its fonts: usage `scripts/subset-fonts.sh OUTDIR`. Writes
# OUTDIR/DejaVuSans.ttf and OUTDIR/DejaVuSans-Bold.ttf and prints their sizes, raw and gzipped.
#
# The characters: printable ASCII, the no-break space, "×" (the tap button's badge), "…", and
# U+FFFD, which a broken UTF-8 sequence turns into. A new non-ASCII character in a label belongs
# here too; the font subset test finds the ones that are missing.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
outdir=$1
fonts=${TK_DEJAVU_DIR:-/usr/share/fonts/truetype/dejavu}
unicodes='U+0020-007E,U+00A0,U+00D7,U+2026,U+FFFD'

if ! command -v pyftsubset >/dev/null 2>&1; then
  echo "subset-fonts: pyftsubset is missing (Debian package fonttools)" >&2
  exit 1
fi
mkdir -p "$outdir"

for face in DejaVuSans DejaVuSans-Bold; do
  source="$fonts/$face.ttf"
  if [ ! -r "$source" ]; then
    echo "subset-fonts: cannot read $source (Debian package fonts-dejavu-core)" >&2
    exit 1
  fi
  # Write beside the target and rename, so that a failed run never leaves half a font behind.
  # Hinting is dropped (the rasterizer does not hint), kerning kept; the missing-glyph box keeps
  # its outline, so a character outside the set shows as a box rather than as nothing.
  pyftsubset "$source" --output-file="$outdir/$face.ttf.part" --unicodes="$unicodes" \
    --layout-features='kern' --no-hinting --desubroutinize --notdef-outline \
    --drop-tables+=FFTM,MATH,GSUB
  mv -f "$outdir/$face.ttf.part" "$outdir/$face.ttf"
  raw=$(wc -c <"$outdir/$face.ttf")
  packed=$(gzip -9c "$outdir/$face.ttf" | wc -c)
  echo "$outdir/$face.ttf: $raw bytes, $packed gzipped"
done
