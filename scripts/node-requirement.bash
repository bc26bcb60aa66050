# Which Node.js releases the web tools accept, sourced by scripts/setup. Plain bash: it runs before
# any node exists on a fresh machine.

# The engines.node range stated in the given package.json (one "node": "RANGE" line).
node_requirement() {
  local package_json=$1 range
  range=$(sed -n 's/^ *"node": *"\([^"]*\)".*/\1/p' "$package_json")
  if [ -z "$range" ]; then
    echo "no engines.node range in $package_json" >&2
    return 2
  fi
  printf '%s\n' "$range"
}

# Whether the text `node --version` printed names a release inside the range. The range is made of
# `||` alternatives of the forms ^X.Y.Z (same major, at least X.Y.Z) and >=X.Y.Z, the forms the
# web tools' engines fields use; any other form is refused with status 2 rather than guessed at.
# An empty or unreadable text (no node, a broken one, a pre-release) is outside every range.
node_version_meets() {
  local range=$1 printed=$2 alternative operator met=1
  local -a have=() want=()
  if [[ $printed =~ ^v([0-9]+)\.([0-9]+)\.([0-9]+)$ ]]; then
    have=("${BASH_REMATCH[@]:1}")
  fi
  while IFS= read -r alternative; do
    if [[ ! $alternative =~ ^\ *(\^|>=)([0-9]+)\.([0-9]+)\.([0-9]+)\ *$ ]]; then
      echo "unsupported Node.js version range: $range" >&2
      return 2
    fi
    operator=${BASH_REMATCH[1]}
    want=("${BASH_REMATCH[@]:2}")
    ((${#have[@]})) || continue
    if [ "$operator" = '^' ] && ((10#${have[0]} != 10#${want[0]})); then continue; fi
    if version_at_least "${have[@]}" "${want[@]}"; then met=0; fi
  done < <(sed 's/||/\n/g' <<<"$range")
  return "$met"
}

# Whether version A1.A2.A3 is at least B1.B2.B3 (base 10, so a leading zero is no octal).
version_at_least() {
  local a1=$((10#$1)) a2=$((10#$2)) a3=$((10#$3)) b1=$((10#$4)) b2=$((10#$5)) b3=$((10#$6))
  ((a1 > b1 || (a1 == b1 && (a2 > b2 || (a2 == b2 && a3 >= b3)))))
}
