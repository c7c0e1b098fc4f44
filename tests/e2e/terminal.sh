#!/usr/bin/env bash
# The terminal side: a terminal smaller than 80 x 25 shows a notice until it grows, keys
# with modifiers arrive, rxvt's Alt in front of a key is no Esc, every signal that ends a
# program restores the terminal, and a keyboard that goes away ends the program.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine
ulimit -c 0  # the crash signals below would leave core files

# The program the pane runs (its shell's child).
vk_program_pid() {
  local shell_pid pid i
  shell_pid=$(vk_tmux display -p -t vk '#{pane_pid}')
  for i in $(seq 1 50); do
    pid=$(pgrep -P "$shell_pid" | head -n 1 || true)
    if [ -n "$pid" ]; then
      echo "$pid"
      return 0
    fi
    sleep 0.1
  done
  vk_fail "no program runs in the pane"
}

vk_start VK5-B010.EXE 60 20
vk_wait_for "VANTORIK needs a terminal of at least 80 x 25"
vk_tmux resize-window -t vk -x 80 -y 25
vk_wait_for "Enter VANTORIK DRIVE:PATH"

# Home and Insert put a character in before the text; End and Backspace erase it all.
vk_type 'C:\VAN'
vk_keys Home Insert
vk_type 'x'
vk_wait_for "XC:\\VAN"
vk_keys Insert End BSpace BSpace BSpace BSpace BSpace BSpace BSpace
vk_type 'C:\VANT'
vk_keys Escape
vk_wait_for "Main Menu"

# rxvt's Alt+Down, ESC ESC [ B, sent at once, is no Esc: the main menu does not end and
# takes the next key.
vk_tmux send-keys -t vk -H 1b 1b 5b 42
sleep 0.15
vk_keys w
vk_wait_for "Sub Menu W"
vk_keys Escape
vk_wait_for "Main Menu"

# A terminating signal gives the terminal back.
pid=$(pgrep -f -n "$VK_VANT/VK5-B000.EXE" || true)
[ -n "$pid" ] || vk_fail "no running main menu program"
kill -TERM "$pid"
vk_wait_for "EXIT="
vk_expect_terminal_back "SIGTERM"

# So does every other signal that ends a program, crash signals included; the program
# still ends by the signal.
for sig in SEGV BUS FPE ILL PIPE ALRM USR1 USR2 XCPU; do
  vk_tmux kill-session -t vk
  vk_start VK5-B000.EXE
  vk_wait_for "Main Menu"
  kill -"$sig" "$(vk_program_pid)"
  vk_wait_for "EXIT=$((128 + $(kill -l "$sig")))"
  vk_expect_terminal_back "SIG$sig"
done

# A program whose terminal goes away with SIGHUP ignored (nohup) ends, reporting why,
# instead of waiting for keys for ever.
cat >"$VK_VANT/NOHUP.SH" <<EOF
#!/bin/sh
trap '' HUP
exec ./VK5-B000.EXE 2>"$VK_ROOT/NOHUP.ERR"
EOF
chmod +x "$VK_VANT/NOHUP.SH"
vk_tmux kill-session -t vk
vk_start NOHUP.SH
vk_wait_for "Main Menu"
pid=$(vk_program_pid)
vk_tmux kill-server
for i in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  vk_fail "the program went on without its terminal"
fi
grep -qF "VK5-B000.EXE: the keyboard has closed" "$VK_ROOT/NOHUP.ERR" ||
  vk_fail "no report of the closed keyboard: $(cat "$VK_ROOT/NOHUP.ERR")"
echo "terminal: ok"
