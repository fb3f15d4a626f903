#!/usr/bin/env bash
# Installs the build into a staging folder with the package's prefix (/usr)
# and checks what landed: every file in its place and nothing else, the
# desktop entry and the AppStream metadata valid, the icons at their sizes,
# the manual pages rendering and naming every option of --help, the
# completion offering the scheme aliases, and the installed programs
# working: the window opens a file as "Open With" starts it and keeps its
# settings in the user's folder, not beside the executable.
#
#   install_test.sh BUILD_DIR APP_ID DEMO
#
# DEMO is the window with the hidden options the tests drive it with
# (tests/tools/runeweave_demo), which the installed program does not answer:
# for the "Open With" check it stands in beside the installed program.
#
# Needs desktop-file-utils, appstream, man-db, file and binutils
# (scripts/debian-packages.txt).
set -euo pipefail
build=$1
id=$2
demo=$3

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/root/usr

# ---- Every file in its place, and nothing else --------------------------------
expected=(
  bin/runeweave
  bin/runeweave-cli
  share/applications/$id.desktop
  share/bash-completion/completions/runeweave-cli
  share/doc/runeweave/changelog.gz
  share/doc/runeweave/copyright
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/runeweave-cli.1.gz
  share/man/man1/runeweave.1.gz
  share/metainfo/$id.metainfo.xml
  share/runeweave/license.txt
  share/zsh/vendor-completions/_runeweave-cli
  share/fish/vendor_completions.d/runeweave-cli.fish
)
languages=(de fr es it pt_BR pl ru tr zh_CN ja)
for language in "${languages[@]}"; do expected+=("share/runeweave/translations/runeweave_$language.qm"); done
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$usr" && find . ! -type d -printf '%P\n' | sort); then
  fail "the installed files differ from the list above (< expected, > installed)"
fi
[ "$(find "$stage/root" -mindepth 1 -maxdepth 1 -printf '%P\n')" = usr ] || fail "files outside the prefix"

for program in runeweave runeweave-cli; do
  [ -x "$usr/bin/$program" ] || fail "$program is not executable"
  # An installed program finds its libraries in the system's folders only.
  if readelf -d "$usr/bin/$program" | grep -Eq 'R(UN)?PATH'; then fail "$program keeps a run path"; fi
done

# ---- Desktop entry and AppStream metadata -------------------------------------
desktop=$usr/share/applications/$id.desktop
if ! out=$(desktop-file-validate "$desktop" 2>&1); then fail "desktop-file-validate: $out"; fi
if grep -q "error:" <<<"$out"; then fail "desktop-file-validate: $out"; fi
for line in "Exec=runeweave %f" "TryExec=runeweave" "Icon=$id" "MimeType=text/plain;" \
            "Categories=Utility;TextTools;" "Name=Runeweave"; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks \"$line\""
done
# Each language of the window in the menu too, and in the software centre.
metainfo=$usr/share/metainfo/$id.metainfo.xml
for language in "${languages[@]}"; do
  for key in Name GenericName Comment; do
    grep -q "^$key\[$language\]=." "$desktop" || fail "the desktop entry lacks $key[$language]"
  done
  grep -q "<summary xml:lang=\"$language\">" "$metainfo" || fail "the metainfo lacks a $language summary"
  grep -q "<p xml:lang=\"$language\">" "$metainfo" || fail "the metainfo lacks a $language description"
done
if ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then fail "appstreamcli validate: $out"; fi
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"

# ---- Icons ---------------------------------------------------------------------
for size in "${sizes[@]}"; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
cmp -s "$usr/share/icons/hicolor/scalable/apps/$id.svg" "$(dirname "$0")/../../app/icons/runeweave.svg" ||
  fail "the scalable icon is not the window's icon"

# ---- Manual pages: they render, and name every option of --help ---------------
for program in runeweave runeweave-cli; do
  page=$usr/share/man/man1/$program.1.gz
  warnings=$(MANWIDTH=200 man --warnings -E UTF-8 --no-hyphenation --no-justification -l "$page" 2>&1 >/dev/null) ||
    fail "man -l $page failed: $warnings"
  [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
  text=$(MANWIDTH=200 man -E UTF-8 --no-hyphenation --no-justification -l "$page" 2>/dev/null)
  grep -q "^NAME" <<<"$text" || fail "$page has no NAME section"
  grep -q "^ *$program - " <<<"$text" || fail "$page does not name $program"
  while read -r option; do
    grep -qF -- "$option" <<<"$text" || fail "$page lacks $option, which --help lists"
  done < <("$usr/bin/$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
done

# ---- Completion of runeweave-cli ------------------------------------------------
completion=$usr/share/bash-completion/completions/runeweave-cli
aliases=$("$usr/bin/runeweave-cli" list --aliases | sort | tr '\n' ' ')
[ -n "$aliases" ] || fail "runeweave-cli list --aliases printed nothing"
offered=$(bash -c '
  source "$1"
  complete -p runeweave-cli >/dev/null || exit 1
  COMP_WORDS=("$2" encode ""); COMP_CWORD=2
  _runeweave_cli
  printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$usr/bin/runeweave-cli" | sort | tr '\n' ' ') ||
  fail "the completion script did not load"
[ "$offered" = "$aliases" ] || fail "completion after \"encode\" offers \"$offered\", want \"$aliases\""
offered=$(bash -c '
  source "$1"
  COMP_WORDS=(runeweave-cli "de"); COMP_CWORD=1
  _runeweave_cli
  printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" | tr '\n' ' ')
[ "$offered" = "decode detect " ] || fail "completion of \"de\" offers \"$offered\""

# zsh and fish: the scripts load, and fish (which completes without a
# terminal) offers the aliases after "encode".
if command -v zsh >/dev/null; then
  zsh -n "$usr/share/zsh/vendor-completions/_runeweave-cli" || fail "the zsh completion does not parse"
fi
if command -v fish >/dev/null; then
  offered=$(PATH="$usr/bin:$PATH" fish --no-config -c \
    'source $argv[1]; complete -C "runeweave-cli encode "' "$usr/share/fish/vendor_completions.d/runeweave-cli.fish" |
    cut -f1 | sort | tr '\n' ' ')
  [ "$offered" = "$aliases" ] || fail "fish completion after \"encode\" offers \"$offered\", want \"$aliases\""
fi

# ---- The installed programs ------------------------------------------------------
[ "$(printf 'Hi' | "$usr/bin/runeweave-cli" encode base64)" = "SGk=" ] || fail "runeweave-cli does not convert"

# "Open With": the Exec line with %f replaced by the file, as the desktop runs it.
work=$stage/work
mkdir -p "$work" "$stage/config"
printf 'Hi\nthere' >"$work/notes.txt"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
read -r -a command <<<"${exec_line//%f/$work/notes.txt}"
[ "${command[0]}" = runeweave ] || fail "the Exec line starts ${command[0]}, not runeweave"
cp "$demo" "$usr/bin/runeweave-demo"
command[0]=$usr/bin/runeweave-demo
said=$(cd "$work" && env QT_QPA_PLATFORM=offscreen RUNEWEAVE_DEMO_PRINT_INPUT=1 \
         XDG_CONFIG_HOME="$stage/config" RUNEWEAVE_WEB_HOST=127.0.0.1:9 LC_ALL=C.UTF-8 \
         timeout 60 "${command[@]}" 2>/dev/null) || fail "the window did not start: ${command[*]}"
[ "$said" = $'input: Hi\r\nthere' ] || fail "the window's input box after \"Open With\": $(printf %q "$said")"
rm "$usr/bin/runeweave-demo"
# Settings go to the user's folder even where bin/ is writable (as here).
[ -d "$stage/config/KESTRIL/Runeweave" ] || fail "no data folder in the user's configuration folder"
if strings "$usr/bin/runeweave" | grep -qE 'RUNEWEAVE_DEMO|RUNEWEAVE_ANNOUNCE_READY'; then
  fail "the installed window carries the hidden options of the tests"
fi
[ "$(ls "$usr/bin" | tr '\n' ' ')" = "runeweave runeweave-cli " ] || fail "bin/ holds more than the programs"

# The installed window finds its translations in share/runeweave/: a usage
# error in German, and in English under the C locale.
said=$(env QT_QPA_PLATFORM=offscreen LANG=de_DE.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= \
         "$usr/bin/runeweave" --bogus 2>&1 >/dev/null | grep -v '^QStandardPaths' | head -n 1) || true
[ "$said" = "runeweave: unbekannte Option „--bogus“" ] || fail "the installed window in German said: $said"
said=$(env QT_QPA_PLATFORM=offscreen LC_ALL=C "$usr/bin/runeweave" --bogus 2>&1 >/dev/null |
         grep -v '^QStandardPaths' | head -n 1) || true
[ "$said" = 'runeweave: unknown option "--bogus"' ] || fail "the installed window in C said: $said"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed files checked: ${#expected[@]}"
