// The readable form of a level: a few header lines, the brick grid drawn one character per cell,
// and single bricks at exact positions. Compiling it gives a ".zor" file; dumping a ".zor" file
// gives it back, so that a level can be edited in any text editor.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "tools/levels/level_tool.h"
#include "tools/words/tool_words.h"

namespace {

// Stands for a cell without a brick. check_row accepts it beside the type characters, and
// grid_form pads short rows with it.
const char GRID_EMPTY = '.';

// Both '7' and '#' read as type 7. The -1000 for any other character lies outside the -128 to 127
// a brick line may give, and check_row only has to test for a negative result.
int type_of_char(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c == 'a') return 10;
  if (c == 'b') return 11;
  if (c == '#') return 7;
  return -1000;
}

// The inverse of type_of_char, with 7 written as '#'. A result of 0 means that the type has no
// grid character, and plain() then keeps such a brick off the grid.
char char_of_type(int type) {
  if (type == 7) return '#';
  if (type >= 1 && type <= 9) return char('0' + type);
  if (type == 10) return 'a';
  if (type == 11) return 'b';
  return 0;
}

// Names and cell texts go in one token: bytes outside '!'..'~', '%' and '#' (which would start a
// comment) are written %XX.
std::string escape(const std::string& text) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a byte of 0x80 or more would be negative as a signed char, and
  // HEX[c >> 4] would index before the table. A blank, 0x20, gives "%20".
  for (unsigned char c : text) {
    if (c > ' ' && c < 127 && c != '%' && c != '#') {
      out.push_back(char(c));
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

// The inverse of escape, taking hex digits of either case. On false, out holds what was decoded
// before the bad place, so the caller must not use it.
bool unescape(const std::string& token, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '%') {
      out.push_back(token[i]);
      continue;
    }
    // Two characters must follow the '%'. In "%20" i is 0 and 2 is below the size 3, which passes;
    // in "%2" the size is 2 and the token is refused.
    if (i + 2 >= token.size()) return false;
    const std::string hex = token.substr(i + 1, 2);
    // Checking both digits first keeps std::stoi from throwing, or from accepting a sign such as
    // "+5". The casts are needed because isxdigit is undefined for negative values.
    if (!isxdigit((unsigned char)hex[0]) || !isxdigit((unsigned char)hex[1])) return false;
    out.push_back(char(std::stoi(hex, nullptr, 16)));
    i += 2;
  }
  return true;
}

// The game's reader ends a line at CR, LF or NUL, so a name or cell text holding one would not
// come back from the file as it was written.
bool holds_line_end(const std::string& text) {
  // The length 3 is given because the string would otherwise stop at the NUL and the search would
  // miss that byte.
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Accepts a token only when all of it is a decimal number from low to high; out is left alone on
// false.
bool parse_int(const std::string& token, long low, long high, int& out) {
  if (token.empty()) return false;
  std::size_t used = 0;
  long value;
  try {
    value = std::stol(token, &used, 10);
  } catch (...) {
    // std::stol throws both when there are no digits and when the number does not fit in a long;
    // either is simply a bad number here.
    return false;
  }
  // Comparing used with the size refuses trailing characters: "12px" stops after 2 of its 4.
  if (used != token.size() || value < low || value > high) return false;
  out = int(value);
  return true;
}

// The words of a line, up to a word that starts with '#': a comment runs to the end of the line.
std::vector<std::string> split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  // Only a '#' at the start of a word opens a comment; inside a word it is an ordinary character.
  // That is why escape writes '#' as %23: a name that began with it would vanish here.
  for (std::string word; in >> word && word[0] != '#';) words.push_back(word);
  return words;
}

// CR LF, a lone LF and a lone CR each end a line.
std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      line.push_back(c);
      continue;
    }
    // Skips the LF of a CR LF pair. Counted apart, the two would add an empty line after each
    // line, which would shift the line numbers in messages and put empty rows into the grid.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  // A last line without a line end still counts, while a final line end adds no empty line after
  // it.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The character that starts at `at`, whole when it is a UTF-8 sequence.
std::string character_at(const std::string& row, std::size_t at) {
  const unsigned char lead = (unsigned char)row[at];
  std::size_t length = 1;
  if (lead >= 0xC0 && lead < 0xE0) length = 2;
  if (lead >= 0xE0 && lead < 0xF0) length = 3;
  if (lead >= 0xF0 && lead < 0xF8) length = 4;
  // Stops early at a byte that is not a continuation byte, so a broken sequence does not swallow
  // the character after it.
  std::size_t end = at + 1;
  while (end < row.size() && end < at + length && ((unsigned char)row[end] & 0xC0) == 0x80) ++end;
  return row.substr(at, end - at);
}

// Blanks at the end of a line cannot be seen, and check_row would refuse them in a grid row, so
// compile_text takes them off first.
std::string strip_end(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

// A "brick" line waiting for place(), since the grid and its size may come later in the text. The
// line number is kept for mistakes that only show then.
struct PendingBrick {
  LevelBrick brick;
  // Tells "cell=0" from no cell option at all.
  bool has_cell = false;
  int line = 0;
};

// Gathers the lines of one text; place() then turns them into level.bricks once all are read.
// level and error belong to the caller of compile_text. That function fills the fields by
// position, so their order here must match its initializer.
struct Compiler {
  LevelDescription& level;
  std::string& error;
  int origin_x = 0, origin_y = 0;
  // The rows as written; row 0 stands on line grid_line + 1.
  std::vector<std::string> grid;
  int grid_line = 0;
  int size_line = 0;  // the last "field" or "bricks" line: the grid's size comes from there
  std::vector<PendingBrick> singles;

  bool fail(int line, const std::string& what) {
    error = line > 0 ? fill(_("line {1}: {2}"), {std::to_string(line), what}) : what;
    return false;
  }

  // Handles one line outside the grid; words must not be empty. Sizes and origin are only stored
  // here and used in place(), so these lines may stand before or after the grid and the bricks.
  // When one is repeated, the later line wins.
  bool header(int number, const std::vector<std::string>& words) {
    const std::string& key = words[0];
    // Checked before any number is read, because the branches below use words[1] and words[2]
    // unconditionally.
    if ((key == "field" || key == "bricks" || key == "origin") && words.size() != 3)
      return fail(number, fill(_("{1} takes two numbers"), {key}));
    if (key == "field" || key == "bricks") size_line = number;
    if (key == "field") {
      if (!parse_int(words[1], 1, MAX_FIELD_SIDE, level.field_width) ||
          !parse_int(words[2], 1, MAX_FIELD_SIDE, level.field_height))
        return fail(number, _("the field is 1 to 4096 pixels a side"));
    } else if (key == "bricks") {
      if (!parse_int(words[1], 1, 127, level.brick_width) || !parse_int(words[2], 1, 127, level.brick_height))
        return fail(number, _("bricks are 1 to 127 pixels a side"));
    } else if (key == "origin") {
      if (!parse_int(words[1], -32768, 32767, origin_x) || !parse_int(words[2], -32768, 32767, origin_y))
        return fail(number, _("the origin is two numbers"));
    } else if (key == "backdrop") {
      if (words.size() > 2) return fail(number, _("a backdrop name is one word (write a blank as %20)"));
      // xgettext:no-c-format
      if (words.size() == 2 && !unescape(words[1], level.backdrop)) return fail(number, _("bad %XX in the name"));
      if (holds_line_end(level.backdrop))
        return fail(number, _("a name cannot hold %00, %0A or %0D (its line in the file would end there)"));
      // The word alone means no backdrop, and also drops a name given by an earlier line.
      if (words.size() == 1) level.backdrop.clear();
      const std::string refusal = backdrop_name_refusal(level.backdrop);
      if (!refusal.empty()) return fail(number, refusal);
    } else if (key == "brick") {
      return single(number, words);
    } else {
      return fail(number, fill(_("unknown word \"{1}\""), {key}));
    }
    return true;
  }

  // Reads a "brick" line into singles. The brick is added only when the whole line is right;
  // whether its cell exists and is free is left to place().
  bool single(int number, const std::vector<std::string>& words) {
    if (words.size() < 4) return fail(number, _("brick takes a type, x and y"));
    PendingBrick pending;
    pending.line = number;
    LevelBrick& b = pending.brick;
    if (!parse_int(words[1], -128, 127, b.type)) return fail(number, _("a type is -128 to 127"));
    if (!parse_int(words[2], -32768, 32767, b.x) || !parse_int(words[3], -32768, 32767, b.y))
      return fail(number, _("x and y are -32768 to 32767"));
    // Options may come in any order, and a repeated one overrides the earlier.
    for (std::size_t i = 4; i < words.size(); ++i) {
      const std::string& w = words[i];
      if (w.rfind("cell=", 0) == 0) {
        // The limit only keeps the number well inside an int; the true bound is the grid's cell
        // count, which place() compares.
        if (!parse_int(w.substr(5), 0, 1 << 30, b.cell)) return fail(number, _("bad cell number"));
        pending.has_cell = true;
      } else if (w.rfind("text=", 0) == 0) {
        // The comparison comes after decoding, so "%5F%5F" is refused just like "__".
        if (!unescape(w.substr(5), b.cell_text) || b.cell_text == "__")
          return fail(number, _("bad cell text (\"__\" would be an empty cell)"));
        if (holds_line_end(b.cell_text))
          return fail(number, _("a cell text cannot hold %00, %0A or %0D (its line in the file would end there)"));
      } else if (w.rfind("reserved=", 0) == 0) {
        const std::string pair = w.substr(9);
        const std::size_t comma = pair.find(',');
        // Everything after the first comma must be one number, so "1,2,3" fails on "2,3".
        if (comma == std::string::npos || !parse_int(pair.substr(0, comma), -32768, 32767, b.reserved_a) ||
            !parse_int(pair.substr(comma + 1), -32768, 32767, b.reserved_b))
          return fail(number, _("reserved=A,B takes two numbers"));
      } else {
        return fail(number, fill(_("unknown brick option \"{1}\""), {w}));
      }
    }
    singles.push_back(pending);
    return true;
  }

  // A grid row holds one character per cell; blanks and tabs are mistakes a level maker cannot see.
  bool check_row(int number, const std::string& row) {
    // In a row '#' is a brick of type 7, so no comment can follow the cells. The checks for blanks
    // come before the general one to give a message that names the invisible mistake.
    if (row.find('\t') != std::string::npos)
      return fail(number, _("a tab in a grid row (each character is one cell: write '.' for an empty one)"));
    if (!row.empty() && row[0] == ' ')
      return fail(number, _("a grid row starts with a blank (each character is one cell: write '.' for an empty one)"));
    if (row.find(' ') != std::string::npos)
      return fail(number, _("a blank in a grid row (each character is one cell: write '.' for an empty one)"));
    // The bytes before the first unknown one are all plain grid characters, so character_at starts
    // at the beginning of a character and the message can show it whole.
    for (std::size_t at = 0; at < row.size(); ++at)
      if (row[at] != GRID_EMPTY && type_of_char(row[at]) < 0)
        return fail(number, fill(_("unknown grid character '{1}'"), {character_at(row, at)}));
    return true;
  }

  // The line of the brick that goes past MAX_BRICKS, counting in the order they are written.
  int line_of_brick_past_limit() {
    int count = 0;
    // Grid bricks count before single ones, wherever the grid stands in the text. With a limit of
    // 3 and the rows "11.1" and "2", the fourth brick is in row 1, on line grid_line + 2.
    for (int row = 0; row < int(grid.size()); ++row)
      for (char c : grid[row])
        if (c != GRID_EMPTY && ++count > MAX_BRICKS) return grid_line + 1 + row;
    for (const PendingBrick& p : singles)
      if (++count > MAX_BRICKS) return p.line;
    return 0;
  }

  // Gives every brick its cell in three passes: the grid, then single bricks that name a cell,
  // then those that do not. Each pass must see the cells the earlier ones took. level.bricks is
  // replaced only when all of them fit.
  bool place() {
    const int columns = grid_columns_of(level), rows = grid_rows_of(level);
    const int64_t cells = grid_cells_of(level);
    // Stops an oversized grid before the search for free cells, and keeps the cell numbers within
    // an int.
    if (cells > 4 * 1024 * 1024)
      return fail(size_line, fill(_("the grid has too many cells for a level file ({1})"), {std::to_string(cells)}));
    std::map<int64_t, LevelBrick> taken;
    if (int(grid.size()) > rows)
      return fail(grid_line, fill(_("the grid has more rows than the field ({1})"), {std::to_string(rows)}));
    for (int row = 0; row < int(grid.size()); ++row) {
      // Must come before the width test: once a row has passed, each byte is one cell and its size
      // is its number of columns.
      if (!check_row(grid_line + 1 + row, grid[row])) return false;
      if (int(grid[row].size()) > columns)
        return fail(grid_line + 1 + row,
                    fill(_("the row is wider than the field ({1} columns)"), {std::to_string(columns)}));
      for (int column = 0; column < int(grid[row].size()); ++column) {
        const char c = grid[row][column];
        if (c == GRID_EMPTY) continue;
        const int type = type_of_char(c);
        LevelBrick brick;
        // Cells are numbered row by row: with 10 columns, row 2 and column 3 give cell 23.
        brick.cell = row * columns + column;
        brick.type = type;
        brick.x = origin_x + column * level.brick_width;
        brick.y = origin_y + row * level.brick_height;
        // An allowed origin can still push a brick out of range: an origin of 32000 with bricks
        // 100 wide puts column 8 at 32800.
        if (brick.x < -32768 || brick.x > 32767 || brick.y < -32768 || brick.y > 32767)
          return fail(grid_line + 1 + row, _("a brick lies beyond what a level file can hold"));
        taken[brick.cell] = brick;
      }
    }
    for (const PendingBrick& p : singles) {
      if (!p.has_cell) continue;
      // Also catches two single bricks that name the same cell, at the second one.
      if (p.brick.cell >= cells || taken.count(p.brick.cell))
        return fail(p.line, _("that cell is outside the grid or taken"));
      taken[p.brick.cell] = p.brick;
    }
    // Single bricks without a cell take the last free cells, in order: they come last in the file,
    // so they are drawn over the grid.
    std::vector<const PendingBrick*> loose;
    for (const PendingBrick& p : singles)
      if (!p.has_cell) loose.push_back(&p);
    std::vector<int64_t> free_cells;
    // Searches back from the last cell. With 20 cells, 17 and 19 taken and two bricks to place, it
    // finds 18 and then 16.
    for (int64_t cell = cells - 1; cell >= 0 && free_cells.size() < loose.size(); --cell)
      if (!taken.count(cell)) free_cells.push_back(cell);
    if (free_cells.size() < loose.size()) return fail(loose.back()->line, _("no free cell is left for this brick"));
    // Back in ascending order, so that the first brick written gets the lower cell: 16, then 18 in
    // that example.
    std::reverse(free_cells.begin(), free_cells.end());
    for (std::size_t i = 0; i < loose.size(); ++i) {
      LevelBrick brick = loose[i]->brick;
      brick.cell = int(free_cells[i]);
      taken[brick.cell] = brick;
    }
    if (taken.size() > std::size_t(MAX_BRICKS))
      return fail(line_of_brick_past_limit(), fill(_("more than {1} bricks"), {std::to_string(MAX_BRICKS)}));
    level.bricks.clear();
    // The map is sorted by cell, so the bricks come out in cell order whatever order they were
    // written in.
    for (const auto& entry : taken) level.bricks.push_back(entry.second);
    return true;
  }
};

}  // namespace

// Reads the lines in turn, places the bricks, then has the game's parser judge the file that would
// result. level is overwritten from the start, so after false it may hold a half-read description.
bool compile_text(const std::string& text, LevelDescription& level, std::string& error, const std::string& file_name) {
  level = LevelDescription();
  Compiler compiler{level, error, 0, 0, {}, 0, 0, {}};
  bool in_grid = false, grid_seen = false;
  int number = 0;
  for (const std::string& raw : text_lines(text)) {
    ++number;
    // Only the end is stripped: leading blanks stay so that check_row can refuse them in a grid
    // row.
    const std::string line = strip_end(raw);
    if (in_grid) {
      // Compared as words, so an indented "end" or one followed by a comment closes the grid too.
      if (split(line) == std::vector<std::string>{"end"}) {
        in_grid = false;
        continue;
      }
      // Kept unchecked until place(). An empty line in the grid is a row without bricks and still
      // moves the next rows down.
      compiler.grid.push_back(line);
      continue;
    }
    const std::vector<std::string> words = split(line);
    if (words.empty() || words[0][0] == '#') continue;
    if (words[0] == "grid") {
      if (grid_seen) return compiler.fail(number, _("a level has one grid"));
      in_grid = grid_seen = true;
      compiler.grid_line = number;
      continue;
    }
    if (!compiler.header(number, words)) return false;
  }
  if (in_grid) return compiler.fail(number, _("the grid has no \"end\""));
  if (!compiler.place()) return false;
  // Whatever the game would refuse is refused here, in the game's words.
  const ParsedLevel parsed = parse_level(write_level(level), file_name, 0, true);
  // The refusal concerns the whole file, so it is put on the last size line, or on none when the
  // text has no such line.
  if (!parsed.refusal.empty()) return compiler.fail(compiler.size_line, parsed.refusal);
  return true;
}

namespace {

// Whether one grid character can say all about the brick apart from its position, which grid_form
// checks against the origin.
bool plain(const LevelBrick& b) {
  return b.cell_text == "b" && b.reserved_a == 0 && b.reserved_b == 0 && char_of_type(b.type) != 0;
}

}  // namespace

// The origin under which most plain bricks sit exactly on their own cell.
std::pair<int, int> likely_origin(const LevelDescription& level) {
  std::map<std::pair<int, int>, int> votes;
  std::pair<int, int> best{0, 0};
  int best_votes = 0;
  const int columns = grid_columns_of(level);
  for (const LevelBrick& b : level.bricks) {
    if (!plain(b)) continue;
    // Undoes the placing in place(): for cell 23 of 10 columns, bricks 20 wide and x at 65, the
    // origin's x is 65 - 3 * 20 = 5.
    const std::pair<int, int> origin{b.x - (b.cell % columns) * level.brick_width,
                                     b.y - (b.cell / columns) * level.brick_height};
    // The strict comparison keeps, on a tie, the origin that reached the count first.
    if (++votes[origin] > best_votes) {
      best_votes = votes[origin];
      best = origin;
    }
  }
  return best;
}

namespace {

// Writes what single() reads back. Options are left out when they hold the usual values; without
// the cell, place() chooses one.
std::string brick_line(const LevelBrick& b, bool with_cell) {
  std::string line = "brick " + std::to_string(b.type) + " " + std::to_string(b.x) + " " + std::to_string(b.y);
  if (with_cell) line += " cell=" + std::to_string(b.cell);
  if (b.cell_text != "b") line += " text=" + escape(b.cell_text);
  if (b.reserved_a != 0 || b.reserved_b != 0)
    line += " reserved=" + std::to_string(b.reserved_a) + "," + std::to_string(b.reserved_b);
  return line + "\n";
}

std::string header_text(const LevelDescription& level, std::pair<int, int> origin) {
  std::string out = "# Pavolta level\n";
  out += "field " + std::to_string(level.field_width) + " " + std::to_string(level.field_height) + "\n";
  out += "bricks " + std::to_string(level.brick_width) + " " + std::to_string(level.brick_height) + "\n";
  out += level.backdrop.empty() ? "backdrop\n" : "backdrop " + escape(level.backdrop) + "\n";
  out += "origin " + std::to_string(origin.first) + " " + std::to_string(origin.second) + "\n";
  return out;
}

// Draws on the grid each plain brick that sits exactly where the origin puts its cell, and writes
// the others as single lines after it.
std::string grid_form(const LevelDescription& level) {
  const std::pair<int, int> origin = likely_origin(level);
  const int columns = grid_columns_of(level);
  std::vector<std::string> rows;
  std::set<int> on_grid;
  for (const LevelBrick& b : level.bricks) {
    const int row = b.cell / columns, column = b.cell % columns;
    if (!plain(b) || b.x != origin.first + column * level.brick_width ||
        b.y != origin.second + row * level.brick_height)
      continue;
    // Rows and columns grow only as far as a brick needs, so nothing is written after the last
    // brick of a row or below the last row with one.
    if (int(rows.size()) <= row) rows.resize(row + 1);
    if (int(rows[row].size()) <= column) rows[row].resize(column + 1, GRID_EMPTY);
    rows[row][column] = char_of_type(b.type);
    on_grid.insert(b.cell);
  }
  // The others can go without a cell number when they hold exactly the last free cells.
  std::vector<const LevelBrick*> others;
  for (const LevelBrick& b : level.bricks)
    if (!on_grid.count(b.cell)) others.push_back(&b);
  bool loose = true;
  int64_t cell = grid_cells_of(level) - 1;
  // Walks the remaining bricks from the last one back, beside the free cells from the end, just as
  // place() hands them out. With 20 cells and 19 on the grid, bricks in 17 and 18 match; bricks in
  // 16 and 18 do not, as 17 comes before 16.
  for (auto it = others.rbegin(); it != others.rend(); ++it, --cell) {
    while (cell >= 0 && on_grid.count(int(cell))) --cell;
    // One mismatch gives all of these bricks their cell numbers.
    if ((*it)->cell != cell) loose = false;
  }
  std::string out = header_text(level, origin) + "grid\n";
  for (const std::string& row : rows) out += (row.empty() ? std::string(1, GRID_EMPTY) : row) + "\n";
  out += "end\n";
  for (const LevelBrick* b : others) out += brick_line(*b, !loose);
  return out;
}

}  // namespace

// Tries the grid form first and keeps it only if compiling it gives the original bytes again; a
// mere likeness is not enough.
std::string dump_text(const LevelDescription& level, const std::string& original_bytes) {
  const std::string text = grid_form(level);
  LevelDescription again;
  std::string error;
  if (compile_text(text, again, error) && write_level(again) == original_bytes) return text;
  // Every brick on its own line with its cell: says all that the game reads.
  std::string out = header_text(level, {0, 0});
  // No grid is written here, so the origin of (0, 0) in the header moves nothing.
  for (const LevelBrick& b : level.bricks) out += brick_line(b, true);
  // When even this form does not give the same bytes, the text is still returned, with a closing
  // note that compile_text skips as a comment.
  if (!compile_text(out, again, error) || write_level(again) != original_bytes)
    out +=
        "# this file also holds bytes the game never reads (line ends other than CR LF, or data after the last line)\n";
  return out;
}
