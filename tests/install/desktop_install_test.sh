#!/usr/bin/env bash
# Installs a built tree into a staging folder and checks it is a desktop application a Linux
# desktop accepts, then packs the .deb, unpacks it and starts the packed program in a clean home.
# Usage: desktop_install_test.sh BUILD_DIR PROJECT_VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream cpack:cmake dpkg-deb:dpkg; do
  command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} is missing: install the Debian package ${tool#*:} (scripts/deps.sh lists it)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== cmake --install into a staging folder =="
stage=$work/stage
cmake --install "$build" --prefix "$stage/usr" >/dev/null
shopt -s nullglob
desktops=("$stage"/usr/share/applications/*.desktop)
metainfos=("$stage"/usr/share/metainfo/*.metainfo.xml)
[ ${#desktops[@]} -eq 1 ] || fail "expected one .desktop entry in share/applications, found ${#desktops[@]}"
[ ${#metainfos[@]} -eq 1 ] || fail "expected one metainfo file in share/metainfo, found ${#metainfos[@]}"
desktop=${desktops[0]}
metainfo=${metainfos[0]}

desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $(basename "$desktop")"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $(basename "$metainfo")"

# The validators read each file alone; what ties them together is checked here.
key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
desktop_id=$(basename "$desktop")
exec_program=$(key Exec | cut -d' ' -f1)
icon=$(key Icon)
[ -x "$stage/usr/bin/$exec_program" ] || fail "Exec=$exec_program is not an installed program in bin/"
grep -q "<id>${desktop_id%.desktop}</id>" "$metainfo" || fail "the metainfo id is not the desktop entry's name ${desktop_id%.desktop}"
grep -q "<launchable type=\"desktop-id\">$desktop_id</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $desktop_id"
grep -q "<binary>$exec_program</binary>" "$metainfo" || fail "the metainfo does not provide the binary $exec_program"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', the project is $version: add a <release>"

hicolor=$stage/usr/share/icons/hicolor
[ -f "$hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
grep -q '<svg' "$hicolor/scalable/apps/$icon.svg" || fail "$icon.svg is no SVG"
for size in 16 24 32 48 64 128 256 512; do
  png=$hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "no ${size}x${size} icon $icon.png"
  # A PNG's width and height are the big-endian words at bytes 16 and 20 of its header.
  header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  magic=${header:0:16} width=${header:32:8} height=${header:40:8}
  [ "$magic" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  [ $((16#$width)) -eq "$size" ] && [ $((16#$height)) -eq "$size" ] \
    || fail "$png is $((16#$width))x$((16#$height)), not ${size}x${size}"
done

echo "== the .deb =="
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pack" >/dev/null
debs=("$work"/pack/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} .deb files, not one"
deb=${debs[0]}
dpkg-deb --info "$deb" >/dev/null || fail "dpkg-deb cannot read $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsqlite3-0 fonts-dejavu-core; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the package does not depend on $needed"
done
# What dpkg -i would ask for: every dependency installed, at a version that satisfies it.
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  clause=$(echo "$clause" | xargs)
  name=${clause%% *}
  installed=$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null | sed -n 's/^install ok installed //p')
  [ -n "$installed" ] || fail "the dependency $name is not a package installed here"
  if [[ "$clause" =~ \(([<>=]+)\ ([^\)]+)\) ]]; then
    op=${BASH_REMATCH[1]}
    case "$op" in '>=') op=ge ;; '<=') op=le ;; '=') op=eq ;; '>>') op=gt ;; '<<') op=lt ;; esac
    dpkg --compare-versions "$installed" "$op" "${BASH_REMATCH[2]}" \
      || fail "the dependency $clause is not met by the installed $installed"
  fi
done

root=$work/root
dpkg-deb -x "$deb" "$root"
diff <(cd "$stage" && find . -type f | sort) <(cd "$root" && find . -type f | sort) \
  || fail "the package holds other files than cmake --install puts in place"

echo "== the packed program starts in a clean home =="
home=$work/home
mkdir -p "$home"
(cd "$home" && env -u XDG_DATA_HOME -u DISPLAY HOME="$home" "$root/usr/bin/tollkeeper" --headless --seconds 5 \
  --dump-state "$work/dump.json") || fail "the packed program did not run --headless"
[ -s "$work/dump.json" ] || fail "the packed program wrote no state dump"
[ -s "$home/.local/share/tollkeeper/tollkeeper.db" ] || fail "the packed program saved nothing into the clean home"
stray=$(cd "$home" && find . -mindepth 1 -not -path './.local' -not -path './.local/*')
[ -z "$stray" ] || fail "the packed program left files outside its data folder: $stray"
echo "The installed tree and the .deb are sound."
