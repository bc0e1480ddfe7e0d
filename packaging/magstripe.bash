# bash completion for magstripe

# Reader forms of --reader: the kinds, then what follows the kind's colon.
_magstripe_reader() {
  local value=$1
  case $value in
    wav:*,*) compgen -W "channel=1 channel=2" -P "${value%,*}," -- "${value##*,}" ;;
    msr:*,*) compgen -W "track=1 track=2 track=3 coercivity=hi coercivity=lo" -P "${value%,*}," -- "${value##*,}" ;;
    wav:*) compgen -f -P wav: -- "${value#wav:}" ;;
    msr:) compgen -G '/dev/tty[UA][SC][BM]*' -P msr: ; compgen -G '/dev/hidraw*' -P msr: ;;
    msr:*) compgen -f -P msr: -- "${value#msr:}" ;;
    kbd:*,* | hid:*,*) compgen -W "track=1 track=2 track=3" -P "${value%,*}," -- "${value##*,}" ;;
    kbd:) compgen -G '/dev/input/by-id/*-event-kbd' -P kbd: ; compgen -G '/dev/input/event*' -P kbd: ;;
    kbd:*) compgen -f -P kbd: -- "${value#kbd:}" ;;
    hid:) compgen -G '/dev/hidraw*' -P hid: ;;
    hid:*) compgen -f -P hid: -- "${value#hid:}" ;;
    alsa:*)
      local pcms=default
      command -v arecord >/dev/null 2>&1 && pcms+=" $(arecord -L 2>/dev/null | grep -v '^[[:space:]]')"
      compgen -W "$pcms" -P alsa: -- "${value#alsa:}"
      ;;
    *) compgen -W "auto sim wav: alsa: msr: kbd: hid: typed" -- "$value" ;;
  esac
}

_magstripe() {
  # The word under the cursor taken whole: bash splits words at ':' and '=',
  # which would cut reader forms such as wav:PATH apart.
  local line=${COMP_LINE:0:COMP_POINT}
  local -a words
  read -ra words <<<"$line"
  local cur=""
  if [[ $line != *[[:space:]] ]]; then
    cur=${words[-1]}
    unset 'words[-1]'
  fi
  local prev=${words[-1]}

  local sub="" word
  for word in "${words[@]:1}"; do
    case $word in decode | encode | convert | read | write | plot | diff | merge | copy | erase | device) sub=$word && break ;; esac
  done

  local files=false
  local -a found=()
  case $sub:$prev in
    :--reader | read:--reader | write:--reader | copy:--reader | erase:--reader | device:--reader)
      mapfile -t found < <(_magstripe_reader "$cur")
      ;;
    decode:--bits) mapfile -t found < <(compgen -W "auto 4 5 6 7 8 9" -- "$cur") ;;
    encode:--track | write:--track) mapfile -t found < <(compgen -W "1 2 3" -- "$cur") ;;
    read:--track | erase:--track) mapfile -t found < <(compgen -W "1 2 3 all" -- "$cur") ;;
    write:--coercivity | copy:--coercivity | erase:--coercivity) mapfile -t found < <(compgen -W "hi lo" -- "$cur") ;;
    read:--bpi | write:--bpi | copy:--bpi) mapfile -t found < <(compgen -W "1=210,2=75,3=210" -- "$cur") ;;
    read:--bits | write:--bits | copy:--bits) mapfile -t found < <(compgen -W "1=7,2=5,3=5" -- "$cur") ;;
    copy:--tracks) mapfile -t found < <(compgen -W "1,2,3 1 2 3 1,2 2,3 1,3" -- "$cur") ;;
    write:--batch) files=true ;;
    write:--from | write:--number | write:--count | copy:--timeout | erase:--timeout | device:--timeout) ;;
    encode:--zeros | convert:--speed | read:--timeout | write:--timeout | write:--text | plot:--von | plot:--bis | plot:--swipe) ;;
    convert:--bpi) mapfile -t found < <(compgen -W "75 210" -- "$cur") ;;
    convert:--rate) mapfile -t found < <(compgen -W "22050 44100 48000 96000" -- "$cur") ;;
    encode:-o | read:-o | plot:-o | merge:-o) files=true ;;
    *)
      case $sub:$cur in
        :--reader=* | read:--reader=* | write:--reader=* | copy:--reader=* | erase:--reader=* | device:--reader=*)
          mapfile -t found < <(_magstripe_reader "${cur#--reader=}" | sed 's/^/--reader=/')
          ;;
        :-*) mapfile -t found < <(compgen -W "--reader --help --version" -- "$cur") ;;
        :*) mapfile -t found < <(compgen -W "decode encode convert read write plot diff merge copy erase device" -- "$cur") ;;
        decode:-*) mapfile -t found < <(compgen -W "--json --bits --repair --show-pan --help" -- "$cur") ;;
        encode:-*) mapfile -t found < <(compgen -W "--track --zeros -o --force --help" -- "$cur") ;;
        convert:-*) mapfile -t found < <(compgen -W "--bpi --speed --rate --force --show-pan --help" -- "$cur") ;;
        read:-*)
          mapfile -t found < <(compgen -W "--reader --track --timeout -o --force --json --show-pan --bpi --bits --help" -- "$cur")
          ;;
        write:-*)
          local options="--reader --track --coercivity --verify --timeout --text --bpi --bits --batch --from --number --count"
          mapfile -t found < <(compgen -W "$options --help" -- "$cur")
          ;;
        copy:-*)
          mapfile -t found < <(compgen -W "--reader --tracks --verify --coercivity --timeout --bpi --bits --help" -- "$cur")
          ;;
        erase:-*) mapfile -t found < <(compgen -W "--reader --track --coercivity --timeout --help" -- "$cur") ;;
        device:-*) mapfile -t found < <(compgen -W "--reader --timeout --json --help" -- "$cur") ;;
        plot:-*) mapfile -t found < <(compgen -W "-o --von --bis --swipe --show-pan --force --help" -- "$cur") ;;
        diff:-*) mapfile -t found < <(compgen -W "--json --show-pan --help" -- "$cur") ;;
        merge:-*) mapfile -t found < <(compgen -W "-o --force --json --show-pan --help" -- "$cur") ;;
        decode:* | convert:* | write:* | plot:* | diff:* | merge:*) files=true ;;
      esac
      ;;
  esac
  # Paths in reader forms are quoted and marked as directories like file names.
  if [[ ($sub == "" || $sub == read || $sub == write || $sub == copy || $sub == erase || $sub == device) &&
    ($prev == --reader || $cur == --reader=*) ]]; then
    case ${cur#--reader=} in wav:*,* | msr:*,* | kbd:*,* | hid:*,*) ;; wav:* | msr:* | kbd:* | hid:*) compopt -o filenames ;; esac
  fi
  if $files; then
    mapfile -t found < <(compgen -f -- "$cur")
    compopt -o filenames
  fi

  # A kind such as "wav:" is completed further, not ended with a blank.
  [[ ${#found[@]} -eq 1 && ${found[0]} == *[:=] ]] && compopt -o nospace
  if [[ ${#found[@]} -gt 0 && $cur == *[:=]* ]]; then
    # Bash replaces only the part after the last word break; hand back that part.
    local breaks=""
    [[ $COMP_WORDBREAKS == *:* ]] && breaks+=":"
    [[ $COMP_WORDBREAKS == *=* ]] && breaks+="="
    if [[ -n $breaks ]]; then
      local head=${cur%"${cur##*[$breaks]}"}
      found=("${found[@]#"$head"}")
    fi
  fi
  COMPREPLY=("${found[@]}")
}

complete -F _magstripe magstripe
