#!/usr/bin/env bash
# Starts the message demo, answers its first question with "yes" and its second with "no"
# through xdotool clicks, and checks that the script heard both answers and that the banner
# queued after them came and went.
#   run_messages.sh DEMO XCLOSE DATA
set -euo pipefail
demo="$1"; xclose="$2"; data="$3"
here="$(cd "$(dirname "$0")" && pwd)"
export ALSOFT_DRIVERS=null
source "$here/window_steps.sh"
begin_run "messages"

start_demo_with_fonts "$demo" "$data" 300

wait_for_window "Derorariv messages" '^(demo) no'
read -r _ _ yx yy yw yh < <(grep '^(demo) yes' "$work/out.txt")
read -r _ _ nx ny nw nh < <(grep '^(demo) no' "$work/out.txt")
wait_for_frame

click_and_wait $((yx + yw / 2)) $((yy + yh / 2)) '^(script) answer 1'
grep -q '^(script) answer 1: 2$' "$work/out.txt" || fail "the yes did not reach the script"
# The second question stands where the first stood.
click_and_wait $((nx + nw / 2)) $((ny + nh / 2)) '^(script) answer 2'
grep -q '^(script) answer 2: 1$' "$work/out.txt" || fail "the no did not reach the script"
[ "$(grep -c '^(script) answer' "$work/out.txt")" = 2 ] || fail "an answer was heard twice"

end=$((SECONDS + E2E_WAIT)); while before "$end"; do
    grep -q '^(demo) banner gone' "$work/out.txt" && break
    sleep 0.1
done
grep -q '^(demo) banner shown in slot 1' "$work/out.txt" || fail "the banner was not shown"
grep -q '^(demo) banner gone' "$work/out.txt" || fail "the banner did not leave"

close_window
grep -q '^(demo) closed' "$work/out.txt" || fail "no closing line"
echo "messages: ok"
