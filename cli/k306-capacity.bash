# Bash completion of k306-capacity: the option names, and the fixed values of the options that
# take one (the quantity captions of --record also after a comma).

_k306_capacity() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  local option= prefix=
  COMPREPLY=()

  # Which option the word being completed is the value of. Bash cuts "--type=K3" into the words
  # "--type", "=" and "K3" when '=' is one of its word breaks (the default), and leaves it whole
  # otherwise; then the replies must carry the "--type=" in front.
  if [[ $cur == = && $prev == --* ]]; then
    option=$prev
    cur=
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    prefix=$option=
    cur=${cur#*=}
  else
    case $prev in
      --type | --used | --wiring | --firmware | --record | --harm1 | --harm2 | --period | \
        --lang | --start | --for-days | --until)
        option=$prev
        ;;
    esac
  fi

  local values=
  case $option in
    --type) values="K306 K304" ;;
    --wiring) values="none single two three3 three4" ;;
    --firmware) values="none 1.4 1.5" ;;
    --lang) values="fr en de" ;;
    --period) values="1 5 20 60 120 300 600 900" ;;
    --record)
      # The captions after the last comma; what comes before it stays as typed.
      local captions="Frequence URMS UTHD UCF VRMS VTHD AKF VUNB VFLK ARMS ATHD ACF AUNB VKF W"
      captions+=" VAR VA PF DPF TAN"
      [[ $cur == *,* ]] && prefix+=${cur%,*},
      local IFS=$'\n'
      COMPREPLY=($(compgen -P "$prefix" -W "${captions// /$'\n'}" -- "${cur##*,}"))
      # A comma may follow: no space after the caption.
      compopt -o nospace 2>/dev/null
      return 0
      ;;
    --*) return 0 ;;  # a value of its own: nothing to offer
  esac
  if [[ -n $values ]]; then
    local IFS=$'\n'
    COMPREPLY=($(compgen -P "$prefix" -W "${values// /$'\n'}" -- "$cur"))
    return 0
  fi

  local options="--type --used --wiring --firmware --record --harm1 --harm2 --period --lang"
  options+=" --start --for-days --until --all-periods --json --help"
  COMPREPLY=($(compgen -W "$options" -- "$cur"))
}

complete -F _k306_capacity k306-capacity
