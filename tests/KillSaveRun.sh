#!/usr/bin/env bash
# Plays level 1 headless with the auto-save every 0.5 s and kills the game (SIGKILL, no quit) once a save
# point has written the level's end: the file left behind must still be readable and hold the progress.
# Arguments: the game, the save inspector, the source folder, a scratch folder.
set -u
exe=$1 save_tool=$2 src=$3 dir=$4

fail() {
    echo "$1"
    [ -f "$dir/out.txt" ] && cat "$dir/out.txt"
    exit 1
}

rm -rf "$dir"
mkdir -p "$dir/data"
cp -r "$src/content" "$dir/content"
sed -i 's/"autoSaveDelay": *[0-9.]*/"autoSaveDelay": 0.5/' "$dir/content/startup.json"
grep -q '"autoSaveDelay": 0.5' "$dir/content/startup.json" || fail "no autoSaveDelay to shorten in startup.json"
# The taps of the shipped solution, then far more game time than the test waits for.
printf 'level 1\ntap 0.5 0 -0.5\ntap 1.2 0 1.5\nwait 3600\n' > "$dir/long.tap"

"$exe" --headless --replay "$dir/long.tap" --content "$dir/content" --data-dir "$dir/data" \
    > "$dir/out.txt" 2>&1 &
pid=$!
# A "Game is saved!" after the level's end may still be a write of a snapshot taken before it, so the
# file itself is watched until it holds the progress, with the game still running.
saved=0
for _ in $(seq 1 1200); do
    if [ -f "$dir/data/save" ] && "$save_tool" dump "$dir/data/save" 2>/dev/null | grep -q '"MaxReachedLevelIndex":1'; then
        saved=1
        break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null || fail "the game ended before it could be killed"
kill -9 "$pid"
wait "$pid" 2>/dev/null
[ "$saved" = 1 ] || fail "no save point wrote the level's end to the file"

[ -f "$dir/data/save" ] || fail "no save file was left"
"$save_tool" dump "$dir/data/save" > "$dir/dump.txt" || fail "the save file left behind is not readable"
grep -q '"MaxReachedLevelIndex":1' "$dir/dump.txt" || { cat "$dir/dump.txt"; fail "the save file holds no progress"; }
echo "the killed game's save holds level 1 as completed"
