#!/usr/bin/env bash
# The bash completion: what it offers for a table of command lines, typed in
# a folder with a few files, as bash would hand them to it.
# Usage: completion_test.sh COMPLETION_FILE
set -uo pipefail
completion=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir swipes
touch swipe.wav CARD.DAT bits.txt

# compopt only works inside a real completion; here it records the options.
options=""
compopt() { options+="$*;"; }
COMP_WORDBREAKS=$' \t\n"\'><=;|&(:'
# shellcheck source=/dev/null
source "$completion"

failed=0
# complete LINE: COMPREPLY, sorted, one line, for LINE with the cursor at its end.
complete_line() {
  COMP_LINE=$1 COMP_POINT=${#1} COMPREPLY=() options=""
  _magstripe
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' '
}
check() {
  local line=$1 expected=$2 got
  got=$(complete_line "$line")
  if [[ $got != "$expected" ]]; then
    printf 'FAIL: "%s"\n  expected: %s\n  got:      %s\n' "$line" "$expected" "$got"
    failed=$((failed + 1))
  fi
}

check "magstripe " "convert copy decode device diff encode erase merge plot read write"
check "magstripe merge -" "--force --help --json --show-pan -o"
check "magstripe diff C" "CARD.DAT"
check "magstripe d" "decode device diff"
check "magstripe --" "--help --reader --version"
check "magstripe --reader " "alsa: auto hid: kbd: msr: sim typed wav:"
check "magstripe --reader t" "typed"
check "magstripe --reader kbd:/dev/input/event3,t" "/dev/input/event3,track=1 /dev/input/event3,track=2 /dev/input/event3,track=3"
check "magstripe --reader w" "wav:"
check "magstripe --reader wav:sw" "swipe.wav swipes"
check "magstripe --reader=s" "sim"
check "magstripe --reader=wav:swipe." "swipe.wav"
check "magstripe --reader wav:swipe.wav,c" "swipe.wav,channel=1 swipe.wav,channel=2"
check "magstripe --reader msr:/dev/ttyUSB0,t" "/dev/ttyUSB0,track=1 /dev/ttyUSB0,track=2 /dev/ttyUSB0,track=3"
check "magstripe --reader msr:/dev/ttyUSB0,track=1,c" "1,coercivity=hi 1,coercivity=lo"
check "magstripe --reader sim decode --" "--bits --help --json --repair --show-pan"
check "magstripe decode --bits " "4 5 6 7 8 9 auto"
check "magstripe decode --json C" "CARD.DAT"
check "magstripe decode bits.txt s" "swipe.wav swipes"
check "magstripe encode --" "--force --help --track --zeros"
check "magstripe encode -" "--force --help --track --zeros -o"
check "magstripe encode --track " "1 2 3"
check "magstripe encode --track 2 -o C" "CARD.DAT"
check "magstripe encode --track 2 --zeros " ""
check "magstripe encode --track 2 " ""
check "magstripe read --" "--bits --bpi --force --help --json --reader --show-pan --timeout --track"
check "magstripe read --track " "1 2 3 all"
check "magstripe read --reader w" "wav:"
check "magstripe read -o C" "CARD.DAT"
check "magstripe write --coercivity " "hi lo"
check "magstripe write --" "--batch --bits --bpi --coercivity --count --from --help --number --reader --text --timeout --track --verify"
check "magstripe copy --" "--bits --bpi --coercivity --help --reader --timeout --tracks --verify"
check "magstripe erase --track " "1 2 3 all"
check "magstripe device --reader msr:/dev/ttyUSB0 --j" "--json"
check "magstripe write --reader msr:/dev/ttyUSB0 C" "CARD.DAT"
check "magstripe convert CARD.DAT swipe.wav --rate 4" "44100 48000"
check "magstripe convert CARD.DAT swipe.wav --bpi " "210 75"
check "magstripe convert CARD.DAT swipe.wav --" "--bpi --force --help --rate --show-pan --speed"
check "magstripe plot --" "--bis --force --help --show-pan --swipe --von"
check "magstripe plot sw" "swipe.wav swipes"
check "magstripe plot swipe.wav -o C" "CARD.DAT"
check "magstripe plot swipe.wav --von " ""

# An ALSA device: "default" is always offered, whatever else the machine has.
alsa=$(complete_line "magstripe --reader alsa:d")
[[ " $alsa " == *" default "* ]] || { echo "FAIL: alsa:d offers no default: $alsa"; failed=$((failed + 1)); }

# A kind is completed further, so no blank may follow it; a path is a file name.
complete_line "magstripe --reader w" >/dev/null
[[ $options == *"-o nospace"* ]] || { echo "FAIL: a blank after a reader kind"; failed=$((failed + 1)); }
complete_line "magstripe --reader wav:sw" >/dev/null
[[ $options == *"-o filenames"* ]] || { echo "FAIL: a reader path not quoted as a file name"; failed=$((failed + 1)); }
complete_line "magstripe --reader sim" >/dev/null
[[ $options == "" ]] || { echo "FAIL: options for a finished reader: $options"; failed=$((failed + 1)); }

if ((failed)); then
  echo "completion: $failed case(s) failed"
  exit 1
fi
echo "completion: all cases passed"
