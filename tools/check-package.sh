#!/usr/bin/env bash
# check-package.sh [build dir]
#
# Checks the Debian package built by `cmake --build build --target package`:
# its file list and dependencies, the desktop entry and AppStream metadata,
# and a first start of the unpacked program as a new user with an empty
# home, which must make the user's content root with the catalogue in it,
# private to that user.
set -euo pipefail
build=${1:-build}
id=org.morvane.Morvane2010
debs=("$build"/morvane2010_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "no package in $build"; exit 1; }
echo "== Checking $deb"

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//' > "$work/files"
expect=(
  ./usr/bin/morvane2010
  "./usr/share/applications/$id.desktop"
  "./usr/share/metainfo/$id.metainfo.xml"
  "./usr/share/icons/hicolor/scalable/apps/$id.svg"
  ./usr/share/morvane2010/morvane2010.ini
  ./usr/share/morvane2010/Morvane2010.html
  "./usr/share/morvane2010/Styles7/Short and Light/1.PNG"
  "./usr/share/morvane2010/User/For Men/1.PNG"
  "./usr/share/morvane2010/Styles6b/For Men/1.JPG"
)
for size in 16 22 24 32 48 64 128 256; do
  expect+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for path in "${expect[@]}"; do
  grep -qxF "$path" "$work/files" || fail "the package lacks $path"
done
grep -q '^\./usr/share/morvane2010/Photos/.*\.jpg$' "$work/files" || fail "the package lacks the demo photos"
! grep -E '^\./usr/share/morvane2010/(Gallery|Preview|Temp)' "$work/files" \
  || fail "the package carries a folder that belongs to the user"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libpng16 libjpeg; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "section is not graphics"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/$id.metainfo.xml"

echo "== First start of the unpacked program with an empty home"
mkdir "$work/home"
user_root="$work/home/.local/share/Morvane2010"
(
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
  export HOME="$work/home" QT_QPA_PLATFORM=offscreen
  exec "$work/root/usr/bin/morvane2010"
) > "$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 60); do
  [ -f "$user_root/morvane2010.ini" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/run.log"; fail "the program ended at start"; }
  sleep 0.5
done
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$work/run.log"; fail "the program ended at start"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

shared="$work/root/usr/share/morvane2010"
[ -f "$user_root/morvane2010.ini" ] && [ ! -L "$user_root/morvane2010.ini" ] || fail "no settings file of the user's"
for folder in User Photos Gallery Preview Temp; do
  [ -d "$user_root/$folder" ] && [ ! -L "$user_root/$folder" ] || fail "no folder $folder of the user's"
done
# The clients' photos are private to the login: the root and every folder
# the program made in it are 0700, and the files it wrote there 0600.
[ "$(stat -c %a "$user_root")" = 700 ] || fail "the user's root is $(stat -c %a "$user_root"), not 700"
while IFS= read -r -d '' made; do
  [ "$(stat -c %a "$made")" = 700 ] || fail "${made#"$user_root"/} is $(stat -c %a "$made"), not 700"
done < <(find "$user_root" -mindepth 1 -type d -print0)
while IFS= read -r -d '' written; do
  [ "$(stat -c %a "$written")" = 600 ] || fail "${written#"$user_root"/} is $(stat -c %a "$written"), not 600"
done < <(find "$user_root" -type f -print0)
for group in Styles1 Styles2 Styles3 Styles4 Styles5 Styles6 Styles7 Styles6b; do
  [ "$(readlink -f "$user_root/$group")" = "$(readlink -f "$shared/$group")" ] \
    || fail "$group does not refer to the shipped catalogue"
done
shipped=$(find "$shared/Styles7/Short and Light" -name '*.PNG' | wc -l)
seen=$(find -L "$user_root/Styles7/Short and Light" -name '*.PNG' | wc -l)
[ "$shipped" -gt 0 ] && [ "$seen" -eq "$shipped" ] || fail "the catalogue shows $seen of $shipped hairstyles"
echo "Package checks passed: $(du -h "$deb" | cut -f1), user root with $seen hairstyles in Styles7/Short and Light"
