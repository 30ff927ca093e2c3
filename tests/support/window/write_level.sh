# write_level FILE: writes a playable 800 x 600 level with 32 x 16 bricks: one row of twenty
# bricks of the first types near the top, every other cell empty, no backdrop.
write_level() {
  local file=$1 cell x
  {
    printf 'ZORVA\r\n'
    printf '\x20\x03\x00\x00\x58\x02\x00\x00\x20\x10'  # 800, 600, 32, 16
    for ((cell = 0; cell < 25 * 37; cell++)); do
      if ((cell >= 2 && cell < 22)); then
        x=$((cell * 32))
        printf 'b\r\n'
        printf "\\x$(printf %02x $((cell % 6 + 1)))"
        printf "\\x$(printf %02x $((x & 255)))\\x$(printf %02x $((x >> 8)))"
        printf '\x40\x00\x00\x00\x00\x00'  # y = 64, then the reserved bytes
      else
        printf '__\r\n'
      fi
    done
    printf '\r\n'
  } >"$file"
}
