#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop sees
# there, then makes the Debian package and checks its contents.
#   CheckInstall.sh BUILD_DIR MIME_LOOKUP VERSION
# VERSION is the project's version number, as CMake has it.
set -euo pipefail
build=$(cd "$1" && pwd)
mime_lookup=$2
project_version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
app=org.tessaline.Tessaline
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
    bin/tessaline
    share/tessaline/title.bmp share/tessaline/name.bmp share/tessaline/icon.png
    share/tessaline/tsl1help.TXT share/tessaline/mervane.TXT
    share/tessaline/examples/history.vd1
    share/applications/$app.desktop
    share/metainfo/$app.metainfo.xml
    share/mime/packages/$app.xml
    share/icons/hicolor/scalable/apps/$app.svg
    share/man/man1/tessaline.1
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app.png")
done
for f in "${expected[@]}"; do
    [ -s "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 48 256; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png" | grep -q "$size x $size" ||
        fail "the ${size} px icon has the wrong size"
done

desktop-file-validate "$prefix/share/applications/$app.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >/dev/null ||
    fail "the metainfo file does not validate"
grep -qF "<release version=\"$project_version\"" "$prefix/share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo file does not name release $project_version"

# The data file type, by its name in any case and by its first line alone.
XDG_DATA_DIRS="$prefix/share:/usr/share" update-mime-database "$prefix/share/mime"
cp "$prefix/share/tessaline/examples/history.vd1" "$work/HIST.VD1"
cp "$prefix/share/tessaline/examples/history.vd1" "$work/history-data"
types=$(XDG_DATA_DIRS="$prefix/share:/usr/share" "$mime_lookup" "$work/HIST.VD1" "$work/history-data")
[ "$types" = "application/x-tessaline-data application/x-tessaline-data
application/x-tessaline-data application/x-tessaline-data" ] || fail "MIME types: $types"

# The installed program runs from the prefix.
version=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/tessaline" --version)
[ "$version" = "tessaline Version $project_version" ] || fail "--version says: $version"
QT_QPA_PLATFORM=offscreen "$prefix/bin/tessaline" --check "$prefix/share/tessaline/examples/history.vd1"

# Every option of --help is in the manual page.
man_text=$(sed 's/\\-/-/g' "$prefix/share/man/man1/tessaline.1")
for option in $(QT_QPA_PLATFORM=offscreen "$prefix/bin/tessaline" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$man_text" || fail "the manual page lacks $option"
done

# The Debian package holds the same files and names its libraries.
(cd "$work" && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$work"/package/tessaline_*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$project_version" ] ||
    fail "the package's version is $(dpkg-deb -f "$deb" Version), not $project_version"
contents=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do
    grep -qF "./usr/$f" <<<"$contents" || fail "the package lacks /usr/$f"
done
# Every library the program links comes from a package the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
depends_names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
for library in $(objdump -p "$prefix/bin/tessaline" | awk '$1 == "NEEDED" {print $2}'); do
    owners=$(dpkg -S "*/$library" 2>/dev/null | cut -d: -f1 | sort -u || true)
    [ -n "$owners" ] || fail "no package holds $library"
    found=""
    for owner in $owners; do
        if grep -qxF "$owner" <<<"$depends_names"; then found=$owner; fi
    done
    [ -n "$found" ] || fail "the package does not depend on the owner of $library ($owners): $depends"
done
echo "installed and packaged: ${#expected[@]} files; Depends: $depends"
