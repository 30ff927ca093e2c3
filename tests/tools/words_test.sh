#!/usr/bin/env bash
# The tools' language: French by default (no locale, C, POSIX, a French locale generated or not,
# any other language), English only where the locale asks for it, through the real programs; a
# replay's figures are the same bytes in both.
# Usage: words_test.sh LEVEL_TOOL REPLAY_TOOL BACKDROP_TOOL EDITOR RECORDING GAME_FOLDER
set -u
levels=$1 replay=$2 backdrops=$3 editor=$4 recording=$5 game=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'grid\n#\nend\n' >"$work/steel.txt"
printf 'zz 1 2\n' >"$work/wrong.txt"
"$levels" compile "$work/steel.txt" "$work/steel.zor" || fail "the level did not compile"

# says LOCALE PROGRAM ARGUMENTS...: what the program prints on both outputs under that locale
# setting alone (every other locale variable unset).
says() {
  local setting=$1
  shift
  # shellcheck disable=SC2086
  (cd "$work" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $setting "$@" 2>&1)
}

# One row per locale setting: the language each tool must speak under it.
rows=(
  "|fr" "LANG=C|fr" "LANG=POSIX|fr" "LC_ALL=C|fr" "LANG=C.UTF-8|fr" "LANG=fr_FR.UTF-8|fr"
  "LC_ALL=fr_CA.UTF-8|fr" "LANG=de_DE.UTF-8|fr" "LANGUAGE=fr LANG=en_US.UTF-8|fr" "LC_ALL=C LANG=en_US.UTF-8|fr"
  "LANG=en_US.UTF-8|en" "LC_ALL=en_GB.UTF-8|en" "LC_MESSAGES=en_US.UTF-8|en" "LANGUAGE=en LANG=fr_FR.UTF-8|en"
  "LANGUAGE=en_GB:fr LANG=C.UTF-8|en" "LANG=en|en"
)
# One message of each kind per tool: what it says in French, then in English (grep -F patterns).
messages=(
  "levels --help|Utilisation : pavolta-levels compile|usage: pavolta-levels compile"
  "levels check steel.zor|steel.zor: briques : 1, 0 à casser, 1 de type 7|steel.zor: bricks: 1, 0 to clear, 1 of type 7"
  "levels check steel.zor|note : rien à casser : le niveau finit dès que la balle est lancée|note: nothing to clear"
  "levels compile wrong.txt out.zor|wrong.txt: ligne 1 : mot inconnu « zz »|wrong.txt: line 1: unknown word \"zz\""
  "levels check absent.zor|absent.zor: refusé : c'etait le dernier nivo !! (le jeu ne peut pas ouvrir ce fichier)|absent.zor: refused: c'etait le dernier nivo !! (the game cannot open this file)"
  "replay --help|Utilisation : pavolta-replay FICHIER|usage: pavolta-replay FILE"
  "replay RECORDING --dir no-such-folder|pavolta-replay: impossible d'entrer dans no-such-folder|pavolta-replay: cannot enter no-such-folder"
  "backdrops nowhere 7 out.bmp|style inconnu : nowhere|unknown style nowhere"
  "backdrops --help|Utilisation : pavolta-backdrops STYLE GRAINE|usage: pavolta-backdrops STYLE SEED"
  "editor|Utilisation : pavolta-levels edit NIVEAU.zor|usage: pavolta-levels edit LEVEL.zor"
)
for row in "${rows[@]}"; do
  setting=${row%|*} language=${row##*|}
  for message in "${messages[@]}"; do
    IFS='|' read -r command french english <<<"$message"
    read -r tool arguments <<<"$command"
    program=${!tool}
    arguments=${arguments//RECORDING/$recording}
    # shellcheck disable=SC2086
    out=$(says "$setting" "$program" $arguments)
    if [ "$language" = fr ]; then wanted=$french unwanted=$english; else wanted=$english unwanted=$french; fi
    grep -qF -- "$wanted" <<<"$out" || fail "[$setting] $command does not say \"$wanted\": $out"
    grep -qF -- "$unwanted" <<<"$out" && fail "[$setting] $command also says \"$unwanted\""
  done
done

# The figures are data, compared by tests and across platforms: in both languages, the bytes kept
# beside the recording.
for setting in "" "LANG=en_US.UTF-8"; do
  # shellcheck disable=SC2086
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $setting "$replay" "$recording" --frames 1000 --dir "$game" \
    >"$work/figures" 2>/dev/null
  cmp -s "$work/figures" "${recording%.pavrec}.figures" ||
    fail "[$setting] the figures differ from those kept: $(diff "${recording%.pavrec}.figures" "$work/figures" | head -5)"
done

[ "$failures" -eq 0 ] && echo "PASS: ${#rows[@]} locale settings x ${#messages[@]} messages, figures alike"
exit $((failures > 0))
