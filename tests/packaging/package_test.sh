#!/usr/bin/env bash
# What a user installs: cmake --install into a scratch prefix gives a program
# that answers --version, the Debian package holds every file and depends on
# the libraries the program links, and the manual page renders without warnings.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
version=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # a program that starts anyway must not leave its settings file behind
failed=0
fail() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}

# The package that ships a shared library; with /usr merged, dpkg may know the
# file under /lib or /usr/lib.
library_package() {
  local path=$1 real candidate owner
  real=$(realpath "$path")
  for candidate in "$path" "$real" "${path#/usr}" "/usr$path" "${real#/usr}" "/usr$real"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1) && [[ -n $owner ]] && break
  done
  echo "$owner"
}

# Files relative to the prefix, the same in an install and in the package.
installed=(
  bin/magstripe
  share/man/man1/magstripe.1.gz
  share/magstripe/decode-output.schema.json
  lib/udev/rules.d/60-magstripe.rules
  share/bash-completion/completions/magstripe
  share/doc/magstripe/copyright
)

# cmake --install into a scratch prefix.
prefix="$work/prefix"
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  for file in "${installed[@]}"; do
    [[ -f $prefix/$file ]] || fail "cmake --install left out $file"
  done
  answer=$("$prefix/bin/magstripe" --version </dev/null 2>&1)
  status=$?
  [[ $status -eq 0 ]] || fail "installed magstripe --version exits with $status"
  [[ $answer == "magstripe $version" ]] || fail "installed magstripe --version says: $answer"
  cmp -s "$prefix/share/doc/magstripe/copyright" "$source/LICENSE" || fail "copyright is not the licence"
else
  cat "$work/install.log"
  fail "cmake --install failed"
fi

# The Debian package, built from the same build tree into a scratch folder.
if cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
  debs=("$work"/package/*.deb)
  [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb: ${debs[*]}"
  deb=${debs[0]}
  field() { dpkg-deb -f "$deb" "$1"; }
  [[ $(field Package) == magstripe ]] || fail "package name: $(field Package)"
  [[ $(field Version) == "$version" ]] || fail "package version $(field Version), program version $version"
  [[ -n $(field Description) ]] || fail "package has no description"
  # Every library the program links, named by the package that ships it.
  depends=" $(field Depends | tr -d ',') "
  program="$build/magstripe"
  for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$program" | awk -v lib="$library" '$1 == lib {print $3}')
    owner=$(library_package "$path")
    [[ -n $owner ]] || { fail "no package ships $library ($path)"; continue; }
    [[ $depends == *" $owner "* ]] || fail "Depends lacks $owner for $library: $depends"
  done
  [[ $depends == *" libncursesw6 "* ]] || fail "Depends lacks the wide-character curses library: $depends"
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for file in "${installed[@]}"; do
    grep -qx "\./usr/$file" <<<"$contents" || fail "package lacks /usr/$file"
  done
  # The package carries the licence and the program runs from it.
  dpkg-deb -x "$deb" "$work/unpacked"
  cmp -s "$work/unpacked/usr/share/doc/magstripe/copyright" "$source/LICENSE" || fail "package copyright is not the licence"
  [[ $("$work/unpacked/usr/bin/magstripe" --version </dev/null 2>&1) == "magstripe $version" ]] ||
    fail "packaged magstripe does not answer --version"
else
  cat "$work/cpack.log"
  fail "cpack failed"
fi

# The manual page: no groff warnings, and every section a reader looks for.
page="$source/src/cli/magstripe.1"
warnings=$(groff -man -ww -z "$page" 2>&1)
[[ -z $warnings ]] || fail "groff warns about the manual page: $warnings"
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>&1)
for section in NAME ÜBERSICHT BESCHREIBUNG OPTIONEN TASTEN DATEIEN UMGEBUNG BEENDIGUNGSSTATUS BEISPIELE; do
  grep -qx "$section" <<<"$rendered" || fail "manual page has no section $section"
done
# Every subcommand and option the completion offers is documented (as groff
# writes it, every minus escaped).
offered=$(grep -o 'compgen -W "[^"]*"' "$source/packaging/magstripe.bash" | grep -oE -- '(^|[" ])-[-a-z]+' | tr -d '" ' | sort -u)
[[ -n $offered ]] || fail "found no options in the completion"
for word in decode encode convert plot $offered; do
  grep -qF -- "${word//-/\\-}" "$page" || fail "manual page does not document $word"
done
# The installed page is the page in the sources.
if [[ -f $prefix/share/man/man1/magstripe.1.gz ]]; then
  zcat "$prefix/share/man/man1/magstripe.1.gz" | cmp -s - "$page" || fail "installed manual page differs from the sources"
fi

if ((failed)); then
  echo "packaging: $failed check(s) failed"
  exit 1
fi
echo "packaging: all checks passed"
