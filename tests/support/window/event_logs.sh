# Two runs of one game held side by side through their event logs (PAVOLTA_EVENT_LOG: every
# random draw with its value, every sound, every file read, by frame). Source it beside
# game_session.sh, whose fail it uses.

# same_levels WHAT LOG_A LOG_B: the logs cut at every level load, compared piece by piece; fails
# at the first piece that differs, naming the level and the first event that is not alike.
same_levels() {
  python3 - "$1" "$2" "$3" <<'PYTHON' || fail "$1: the two runs did not play the same game"
import sys
what, a, b = sys.argv[1], open(sys.argv[2]).read().splitlines(), open(sys.argv[3]).read().splitlines()

def levels(lines):
    pieces = [("start-up", [])]
    for line in lines:
        event = line.split(" ", 1)[1]
        if event.startswith("read nivo"):
            pieces.append((f"{event.split()[1]} loaded at frame {line.split()[0]}", []))
        pieces[-1][1].append(line)
    return pieces

left, right = levels(a), levels(b)
for (name, mine), (_, theirs) in zip(left, right):
    if mine != theirs:
        first = next(i for i in range(max(len(mine), len(theirs))) if i >= len(mine) or i >= len(theirs) or mine[i] != theirs[i])
        print(f"{what}: {name} differs at its event {first + 1}:")
        print("  recorded:", mine[first] if first < len(mine) else "(nothing more)")
        print("  replayed:", theirs[first] if first < len(theirs) else "(nothing more)")
        sys.exit(1)
if len(left) != len(right):
    print(f"{what}: {len(left) - 1} level loads recorded, {len(right) - 1} replayed")
    sys.exit(1)
print(f"{what}: {len(left) - 1} level loads, {len(a)} events alike")
PYTHON
}
