# Sourced by .ci/run: runs each stage, keeps its wall-clock time and its CPU
# time (user + system of all its processes), and prints them as a table when
# the run ends, so every run shows where its time goes. A failing stage ends
# the run at once with its own exit status, after the table.

stage_names=()
stage_walls=()
stage_cpus=()
stage_clock=$(mktemp)
trap 'rm -f "$stage_clock"' EXIT

# CPU seconds of every child process this shell has waited for so far. The
# builtin `times` must run in this shell (a subshell counts only its own
# children), so it writes to a file that is read afterwards.
children_cpu() {
  awk 'NR == 2 { split($1, u, "m"); split($2, s, "m"); printf "%.1f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
    "$stage_clock"
}

minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

stage_table() {
  local i wall=0
  printf '\n%-16s %8s %8s\n' stage wall 'CPU s'
  for i in "${!stage_names[@]}"; do
    printf '%-16s %8s %8s\n' "${stage_names[i]}" "$(minutes "${stage_walls[i]}")" "${stage_cpus[i]}"
    wall=$((wall + stage_walls[i]))
  done
  printf '%-16s %8s %8s\n' total "$(minutes "$wall")" \
    "$(printf '%s\n' "${stage_cpus[@]}" | awk '{ t += $1 } END { printf "%.0f", t }')"
}

# stage NAME COMMAND [ARGUMENTS...]
stage() {
  local name=$1
  shift
  printf '\n=== %s: %s\n' "$name" "$*"
  local start=$SECONDS cpu_before status=0
  times >"$stage_clock"
  cpu_before=$(children_cpu)
  "$@" || status=$?
  times >"$stage_clock"
  stage_names+=("$name")
  stage_walls+=($((SECONDS - start)))
  stage_cpus+=("$(awk -v a="$(children_cpu)" -v b="$cpu_before" 'BEGIN { printf "%.0f", a - b }')")
  printf '=== %s: %s wall, %s CPU s\n' "$name" "$(minutes "${stage_walls[-1]}")" "${stage_cpus[-1]}"
  if [ "$status" -ne 0 ]; then
    stage_table
    printf '\nstage %s failed with exit status %d\n' "$name" "$status"
    printf 'stages: %d passed, 1 failed\n' $((${#stage_names[@]} - 1))
    exit "$status"
  fi
}

stages_done() {
  stage_table
  printf '\nstages: %d passed, 0 failed\n' "${#stage_names[@]}"
}
