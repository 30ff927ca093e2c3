// The level editor's window: the level as the first frame of play draws it (backdrop, bricks,
// resting ball and paddle), the grid of its brick size over it, the palette of the brick types,
// the help line and the status line; the mouse paints and erases, the keys undo, save, test and
// check. Everything is drawn with the game's own pictures, sprites and text.
#include "tools/levels/editor/editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "level/level.h"
#include "platform/platform.h"
#include "play/play.h"
#include "present/present.h"
#include "shell/state/game_state.h"
#include "tools/levels/brick_edges.h"
#include "tools/words/tool_words.h"

namespace {

// Sprites of the editor's own, above every number the game uses.
constexpr int SPRITE_GRID = 22100, SPRITE3D_GRID = 22101;
constexpr int SPRITE_PANEL = 22102;
constexpr int SPRITE_GHOST = 22103, SPRITE3D_GHOST = 22104;
constexpr int SPRITE_OUTLINE = 22105, SPRITE3D_OUTLINE = 22106;
constexpr int SPRITE_CHOSEN = 22107, SPRITE3D_CHOSEN = 22108;
constexpr int SPRITE_STEEL_MARK = 22109, SPRITE3D_STEEL_MARK = 22110;
constexpr int SPRITE_BOX = 22111, SPRITE3D_BOX = 22112;
// Added to a type from 1 up, so type 3 has sprite 22123 and 22120 itself is not used.
constexpr int SPRITE_PALETTE = 22120;        // + type
// show_level uses a brick's index as its sprite number, so the cap keeps the highest at 19999,
// under the editor's sprites from 22100. Bricks past the cap stay in the level but are not put in
// the game's tables.
constexpr int BRICKS_SHOWN_AT_MOST = 20000;  // sprites 0.. stay below the game's own

// Room for the swatches at 6 to 22, their keys from 23, the help line at 40 and the status line at
// 55, each text line taken as 15 high.
constexpr int PANEL_HEIGHT = 76;
constexpr int MIN_SCREEN_WIDTH = 640;
constexpr int PALETTE_LEFT = 8, PALETTE_STEP = 48, PALETTE_TOP = 6;
constexpr int LINE_HEIGHT = 15;
constexpr int GRID_OPACITY = 60, GHOST_OPACITY = 140, BOX_OPACITY = 215;

// Indexed by brick type; entry 0 is blank because types start at 1.
const char* const TYPE_NAMES[BRICK_TYPE_COUNT + 1] = {
    "",           "vert",         "rose",       "or",
    "turquoise",  "magenta",      "tacheté",    "acier (seul un missile le casse)",
    "vert foncé", "éclat violet", "tourbillon", "étoiles"};
// Indexed like TYPE_NAMES. These are labels only: editing_key decides which key picks which type,
// so the two must be changed together.
const char* const TYPE_KEYS[BRICK_TYPE_COUNT + 1] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b"};

const char* const HELP_LINE =
    "Gauche : poser  Droit : effacer  Maj+gauche : au pixel  molette, 1-9 a b : type  F1 : aide";
const char* const FULL_HELP_LINES[] = {
    "Éditeur de niveaux : les touches",
    "",
    "Bouton gauche : pose la brique choisie dans la case (glisser pour peindre)",
    "Maj + bouton gauche : pose la brique au pixel près, hors de la grille",
    "Bouton droit : enlève la brique sous le pointeur (glisser pour effacer)",
    "Molette, 1 à 9, a, b : choisit le type (7 : acier, seul un missile le casse)",
    "Ctrl+Z : annule     Ctrl+Y : rétablit (sans limite)",
    "Ctrl+S : enregistre le .zor (et le texte à côté s'il vient d'un texte)",
    "Ctrl+Maj+S : enregistre aussi le texte du niveau (.txt)",
    "Maj+B : fond suivant (à côté du niveau, ceux du jeu, aucun)",
    "Ctrl+N : nouveau niveau (tailles du terrain et des briques)",
    "Ctrl+L : copie le lien du niveau     Ctrl+V : ouvre le lien d'un niveau copié",
    "T : joue le niveau dans le jeu (Échap dans le jeu pour revenir)",
    "C : vérifie le niveau (briques coupées encadrées, partie du joueur automatique)",
    "F1 : cette aide     Échap : quitte (demande avant de perdre des changements)",
};
// The order of session.size_fields: start_size_question and answer_size_question list their values
// and limits in this same order.
const char* const SIZE_LABELS[4] = {"largeur du terrain", "hauteur du terrain", "largeur des briques",
                                    "hauteur des briques"};

// The part of the field's height that is visible. A negative trim counts as none, and the result
// is at least 1 so that the sprites and the screen made from it have a height. A field 480 high
// with a trim of 20 gives 460; with a trim of -5 it stays 480.
int screen_view_height(const LevelDescription& level) {
  return std::max(1, level.field_height - std::max(0, height_trim_for(level.field_width, level.brick_height, 0)));
}

std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A frame sprite: black inside, so that drawn as a 3D sprite only the border shows.
void make_frame(int sprite, int sprite3d, int width, int height, int red, int green, int blue) {
  sprite_create(sprite, width, height);
  sprite_fill_rect(sprite, 0, 0, width, height, red, green, blue);
  // Leaves a border two pixels wide on each side: a frame of 42 by 26 has 38 by 22 of black
  // inside.
  sprite_fill_rect(sprite, 2, 2, width - 4, height - 4, 0, 0, 0);
  sprite3d_create(sprite3d, sprite);
}

// ---- what the window shows of the level

struct ShownLevel {
  // Sizes the screen and sprites were last made for, so that they are remade only when the level's
  // differ. They start at 0, which no real size equals, so the first comparison makes everything.
  // view_height is the level's part of the screen, without the panel.
  int screen_width = 0, screen_height = 0, view_height = 0;
  // grid_left and grid_top are where the first cell is drawn; the brick size is the one the ghost
  // and outline sprites were made for.
  int grid_left = 0, grid_top = 0, brick_width = 0, brick_height = 0;
  std::string backdrop;               // the name whose picture is loaded as picture 2000
  int box_width = 0, box_height = 0;  // the size the box sprite was last made at
};

// Written by fit_screen, show_level, make_grid and draw_box, and read by the drawing and the
// pointer code, which therefore need a fit_screen before them.
ShownLevel shown;

void make_grid(const EditorSession& session) {
  const LevelDescription& level = session.edited.level;
  const int width = level.field_width, height = shown.view_height;
  sprite_create(SPRITE_GRID, width, height);
  // Moved left by the same shift the bricks are drawn with, so that the lines run along the drawn
  // bricks and not along their stored positions.
  const int left = session.edited.origin_x - BRICK_DRAW_SHIFT, top = session.edited.origin_y;
  const int columns = grid_columns_of(level), rows = grid_rows_of(level);
  // One line more than there are columns, to close the last cell: 10 columns take 11 lines. The
  // rows below do the same.
  for (int c = 0; c <= columns; ++c)
    sprite_fill_rect(SPRITE_GRID, left + c * level.brick_width, top, 1, rows * level.brick_height, 200, 200, 220);
  for (int r = 0; r <= rows; ++r)
    sprite_fill_rect(SPRITE_GRID, left, top + r * level.brick_height, columns * level.brick_width, 1, 200, 200, 220);
  sprite3d_create(SPRITE3D_GRID, SPRITE_GRID);
  // Kept for draw_ghost, which puts its brick in a cell by the same corner.
  shown.grid_left = left;
  shown.grid_top = top;
}

// The screen follows the level's size: the play screen the level opens, with the panel below.
void fit_screen(const EditorSession& session) {
  const LevelDescription& level = session.edited.level;
  const int view_height = screen_view_height(level);
  const int width = std::max(level.field_width, MIN_SCREEN_WIDTH), height = view_height + PANEL_HEIGHT;
  // Painting a brick leaves these sizes alone, so the screen is reopened only for a level of
  // another size. The panel sprite is as wide as the screen and is remade with it.
  if (width != shown.screen_width || height != shown.screen_height) {
    platform_open_screen(width, height);
    platform_set_client_size(width, height);
    shown.screen_width = width;
    shown.screen_height = height;
    sprite_create(SPRITE_PANEL, width, PANEL_HEIGHT);
    sprite_fill_rect(SPRITE_PANEL, 0, 0, width, PANEL_HEIGHT, 34, 34, 46);
    // A lighter line one pixel high, parting the panel from the level.
    sprite_fill_rect(SPRITE_PANEL, 0, 0, width, 1, 90, 90, 120);
  }
  shown.view_height = view_height;
}

// The game's own brick field, filled from the edited level as the loader fills it from a file.
void show_level(EditorSession& session) {
  // Run by draw_frame when level_changed is set. It rebuilds the brick tables and sprites in full,
  // and the costlier pictures and frames only where their name or size has changed.
  const LevelDescription& level = session.edited.level;
  // Comes before make_grid below, which takes its height from shown.view_height.
  fit_screen(session);
  game.field_width = level.field_width;
  game.field_height = level.field_height;
  game.brick_width = level.brick_width;
  game.brick_height = level.brick_height;
  const int count = std::min(int(level.bricks.size()), BRICKS_SHOWN_AT_MOST);
  // Two zeroed entries more than there are bricks, so the tables are not empty even for a level
  // without bricks.
  for (auto* table : {&game.brick_x, &game.brick_y, &game.brick_type}) table->assign(std::size_t(count) + 2, 0);
  for (int k = 0; k < count; ++k) {
    const LevelBrick& b = level.bricks[k];
    sprite_create(k, level.brick_width, level.brick_height);
    // A type outside the known range would index past the pictures; such a brick keeps its place
    // in the tables but gets no picture here.
    if (b.type >= 1 && b.type <= BRICK_TYPE_COUNT) sprite_paint_picture(k, game.brick_picture[b.type], 0, 0);
    game.brick_x[k] = b.x;
    game.brick_y[k] = b.y;
    game.brick_type[k] = b.type;
  }
  game.brick_count = count;
  // The picture file is read again only when the name changes, not after each painted brick. With
  // no name the picture is freed, so the backdrop of the level before does not stay.
  if (level.backdrop != shown.backdrop || level.backdrop.empty()) {
    picture_free(BACKDROP_IMAGE);
    if (!level.backdrop.empty()) picture_load_file(BACKDROP_IMAGE, backdrop_path(session, level.backdrop).c_str());
    shown.backdrop = level.backdrop;
  }
  game.backdrop_file_name = level.backdrop;
  if (shown.brick_width != level.brick_width || shown.brick_height != level.brick_height) {
    sprite_create(SPRITE_GHOST, level.brick_width, level.brick_height);
    sprite3d_create(SPRITE3D_GHOST, SPRITE_GHOST);
    // Four pixels larger than a brick, two on each side; draw_outlines moves it back by the same
    // two.
    make_frame(SPRITE_OUTLINE, SPRITE3D_OUTLINE, level.brick_width + 4, level.brick_height + 4, 255, 40, 40);
    shown.brick_width = level.brick_width;
    shown.brick_height = level.brick_height;
  }
  make_grid(session);
  // Cleared once all is rebuilt; until changed() or another editor step sets it again, frames draw
  // from what was made here.
  session.level_changed = false;
}

// Sets the game's own paddle and ball state anew for each frame, then lets the game's drawing code
// work from it. Nothing here moves, so the values are the same from frame to frame while the
// field's size is.
void draw_ball_and_paddle() {
  // Where the first frame of play has them: the paddle in the middle, the ball resting on it.
  game.paddle_x = game.field_width / 2;
  game.paddle_width = 48;
  game.paddle_y = game.field_height - PADDLE_LIFT;
  game.ball_held = 1;
  game.ball_kind = 0;
  game.big_paddle_bounces = 0;
  game.missiles_left = 0;
  clamp_paddle();
  // Copied after clamp_paddle, so that the drawn place follows whatever it leaves in paddle_x.
  game.paddle_draw_x = game.paddle_x;
  draw_ball();
  draw_paddle();
}

// The state of the keys when asked. A pointer step carries only its place and buttons, so a whole
// batch of steps is painted with Shift as it is now.
bool shift_held() { return keyboard_key_held(KEY_SHIFT_LEFT) || keyboard_key_held(KEY_SHIFT_RIGHT); }

// Left edge of a type's swatch, for drawing and for clicks alike: type 1 is at 8, type 2 at 56,
// type 11 at 488.
int palette_x(int type) { return PALETTE_LEFT + (type - 1) * PALETTE_STEP; }

void draw_ghost(const EditorSession& session, int x, int y) {
  // No ghost while erasing: the cell shows what is left in it.
  if (session.mode != EDITING || desktop_right_button() || x < 0 || y < 0 || y >= shown.view_height) return;
  const LevelDescription& level = session.edited.level;
  // The sprite is used again for each type, so it is blacked out first; otherwise a picture
  // smaller than the brick would leave the one before showing around it.
  sprite_fill_rect(SPRITE_GHOST, 0, 0, level.brick_width, level.brick_height, 0, 0, 0);
  sprite_paint_picture(SPRITE_GHOST, game.brick_picture[session.type], 0, 0);
  // With Shift the ghost follows the pointer to the pixel, as place_exact will be asked to;
  // without it the ghost snaps to the cell, and outside the grid none is drawn.
  int column = 0, row = 0;
  sprite3d_begin_scene();
  if (shift_held())
    sprite3d_draw(SPRITE3D_GHOST, x, y, GHOST_OPACITY);
  else if (cell_under(session.edited, x, y, column, row))
    sprite3d_draw(SPRITE3D_GHOST, shown.grid_left + column * level.brick_width,
                  shown.grid_top + row * level.brick_height, GHOST_OPACITY);
  sprite3d_end_scene();
}

void draw_outlines(const EditorSession& session) {
  // Findings stand for a check of the level as it is now, since changed() empties them. The frames
  // therefore stay after the findings box is closed, and go at the first edit.
  if (session.findings.empty()) return;
  const LevelDescription& level = session.edited.level;
  sprite3d_begin_scene();
  for (const LevelBrick& b : level.bricks)
    if (brick_outside_field(level, b) || brick_partly_hidden(level, b))
      sprite3d_draw(SPRITE3D_OUTLINE, b.x - BRICK_DRAW_SHIFT - 2, b.y - 2, 255);
  sprite3d_end_scene();
}

std::string status_text(const EditorSession& session, int x, int y) {
  const LevelDescription& level = session.edited.level;
  std::string text = file_name(session.level_path) + (level_is_modified(session) ? " (modifié)" : "");
  text += "   " + std::to_string(level.bricks.size()) + " briques";
  // Counts the level's whole list, not the number shown, so the warning is right even past
  // BRICKS_SHOWN_AT_MOST.
  if (level.bricks.size() > std::size_t(MAX_BRICKS)) text += " (" + std::to_string(MAX_BRICKS) + " au plus !)";
  text += "   fond : " + (level.backdrop.empty() ? std::string("aucun") : level.backdrop);
  // The place is given only while the pointer is over the level, not over the panel or outside the
  // window.
  if (x >= 0 && y >= 0 && y < shown.view_height) text += "   " + std::to_string(x) + ", " + std::to_string(y);
  return text;
}

void draw_panel(const EditorSession& session, int x, int y) {
  const int top = shown.view_height;
  sprite_draw(SPRITE_PANEL, 0, top);
  for (int type = 1; type <= BRICK_TYPE_COUNT; ++type) {
    sprite_draw(SPRITE_PALETTE + type, palette_x(type), top + PALETTE_TOP);
    text_draw(palette_x(type) + 12, top + PALETTE_TOP + 17, 200, 200, 210, TYPE_KEYS[type]);
  }
  sprite3d_begin_scene();
  // The steel mark is 38 by 22 around a swatch of 32 by 16, three pixels out on each side; the
  // chosen frame is 42 by 26, five out. With borders two wide they do not overlap, so both show
  // when steel is the chosen type.
  sprite3d_draw(SPRITE3D_STEEL_MARK, palette_x(INDESTRUCTIBLE_TYPE) - 3, top + PALETTE_TOP - 3, 255);
  sprite3d_draw(SPRITE3D_CHOSEN, palette_x(session.type) - 5, top + PALETTE_TOP - 5, 255);
  sprite3d_end_scene();
  // One step past the last swatch, so the legend moves along if types are added.
  const int legend_x = palette_x(BRICK_TYPE_COUNT) + PALETTE_STEP + 4;
  text_draw(legend_x, top + PALETTE_TOP, 255, 230, 120, "type " + std::string(TYPE_KEYS[session.type]));
  text_draw(legend_x, top + PALETTE_TOP + LINE_HEIGHT, 200, 200, 210, TYPE_NAMES[session.type]);
  text_draw(8, top + 40, 170, 200, 255, HELP_LINE);
  // A message takes the place of the status line until something clears it, such as an edit or a
  // new type. In the other modes the line stays, and those boxes that have a message show it
  // themselves.
  if (!session.message.empty() && session.mode == EDITING)
    text_draw(8, top + 40 + LINE_HEIGHT, session.message_is_refusal ? 255 : 140, session.message_is_refusal ? 110 : 230,
              session.message_is_refusal ? 110 : 140, session.message);
  else
    text_draw(8, top + 40 + LINE_HEIGHT, 220, 220, 220, status_text(session, x, y));
}

// A box as high as its lines, over the top of the level, which shows through it.
void draw_box(const std::vector<std::string>& lines, int highlight_from = -1) {
  // Twelve pixels of margin above and below, and 17 for each line: three lines make 24 + 51 = 75.
  // On a low level the box stops at the panel.
  const int height = std::min(shown.view_height, 24 + int(lines.size()) * (LINE_HEIGHT + 2));
  if (height != shown.box_height || shown.box_width != shown.screen_width) {
    sprite_create(SPRITE_BOX, shown.screen_width, height);
    sprite_fill_rect(SPRITE_BOX, 0, 0, shown.screen_width, height, 20, 20, 32);
    sprite3d_create(SPRITE3D_BOX, SPRITE_BOX);
    shown.box_height = height;
    shown.box_width = shown.screen_width;
  }
  sprite3d_begin_scene();
  sprite3d_draw(SPRITE3D_BOX, 0, 0, BOX_OPACITY);
  sprite3d_end_scene();
  int y = 12;
  // Lines that would run into the panel are left out, so on a low level the end of a long list is
  // not shown.
  for (std::size_t i = 0; i < lines.size() && y + LINE_HEIGHT < shown.view_height; ++i, y += LINE_HEIGHT + 2) {
    // The first line is drawn as a title even when marked; a negative highlight_from marks no
    // line.
    const bool first = i == 0, marked = highlight_from >= 0 && int(i) >= highlight_from;
    text_draw(16, y,
              first    ? 255
              : marked ? 255
                       : 230,
              first    ? 230
              : marked ? 240
                       : 230,
              first    ? 120
              : marked ? 160
                       : 230,
              lines[i]);
  }
}

void draw_overlay(const EditorSession& session) {
  switch (session.mode) {
    case FULL_HELP:
      draw_box(std::vector<std::string>(std::begin(FULL_HELP_LINES), std::end(FULL_HELP_LINES)));
      break;
    case ASKING_SIZE: {
      std::vector<std::string> lines = {"Nouveau niveau : tailles en pixels",
                                        "Tab ou Entrée : suivant   Entrée sur la dernière : créer   Échap : annuler",
                                        ""};
      for (int i = 0; i < 4; ++i)
        lines.push_back(std::string(i == session.size_field ? "> " : "  ") + SIZE_LABELS[i] + " : " +
                        session.size_fields[i] + (i == session.size_field ? "_" : ""));
      // The blank line comes only with a message, so the box grows by two lines when a size is
      // refused.
      if (!session.message.empty()) lines.push_back(""), lines.push_back(session.message);
      draw_box(lines);
      break;
    }
    case ASKING_CLOSE:
      // Only a refusal is shown here, for when saving fails and the question stays open; the line
      // is blank otherwise.
      draw_box({"Le niveau a des changements non enregistrés.", "", "O : enregistrer puis quitter",
                "N : quitter sans enregistrer", "Échap : revenir au niveau", "",
                session.message_is_refusal ? session.message : ""});
      break;
    case TEST_PLAYING:
      draw_box({"Partie d'essai en cours dans la fenêtre du jeu", "", "Échap dans le jeu pour revenir ici"});
      break;
    case CHECKING:
      draw_box({"Vérification en cours...", "", "le joueur automatique essaie de finir le niveau"});
      break;
    case EDITING:
      if (session.findings_shown) {
        std::vector<std::string> lines = {"Vérification (C ou Échap : fermer ; les briques coupées sont encadrées)"};
        lines.insert(lines.end(), session.findings.begin(), session.findings.end());
        lines.push_back(session.message);
        draw_box(lines, int(lines.size()) - 1);
      }
      break;
  }
}

// Rebuilds first, since the game's drawing reads the tables show_level fills, then paints from
// back to front. The outlines come after the overlay, so that the bricks they frame can still be
// found under the findings box.
void draw_frame(EditorSession& session, int x, int y) {
  if (session.level_changed) show_level(session);
  platform_clear_screen(0, 0, 0);
  draw_backdrop();
  draw_bricks();
  draw_ball_and_paddle();
  sprite3d_begin_scene();
  sprite3d_draw(SPRITE3D_GRID, 0, 0, GRID_OPACITY);
  sprite3d_end_scene();
  draw_ghost(session, x, y);
  draw_overlay(session);
  draw_outlines(session);
  draw_panel(session, x, y);
  platform_flip();
}

// ---- what the player does

void changed(EditorSession& session) {
  // To be called after each edit of the level. It asks for a rebuild at the next frame and drops
  // findings that no longer fit the level. It also clears the message, so a caller with something
  // to say sets it afterwards.
  session.level_changed = true;
  session.findings.clear();
  session.findings_shown = false;
  session.message.clear();
  session.message_is_refusal = false;
}

void apply_history(EditorSession& session, bool forward) {
  // A stroke holds a copy of the level from before it began and records that when it ends; a step
  // through the history in between would mix the two.
  if (session.stroke) return;
  const bool done = forward ? redo(session.history, session.edited) : undo(session.history, session.edited);
  if (!done) {
    session.message = forward ? "rien à rétablir" : "rien à annuler";
    session.message_is_refusal = false;
    return;
  }
  changed(session);
  session.message = forward ? "rétabli" : "annulé";
}

void next_backdrop(EditorSession& session) {
  const std::vector<std::string> choices = backdrop_choices(session);
  const auto at = std::find(choices.begin(), choices.end(), session.edited.level.backdrop);
  // The choice after the present one, going round at the end: with three choices, index 2 leads to
  // 0. A name not among them starts at 0. The list must hold at least one entry, as choices[next]
  // is read without a check.
  const std::size_t next = at == choices.end() ? 0 : std::size_t(at - choices.begin() + 1) % choices.size();
  // The copy is taken before the edit, because remember_change records the state to go back to.
  const EditedLevel before = session.edited;
  session.edited.level.backdrop = choices[next];
  remember_change(session.history, before);
  changed(session);
  session.message = "fond : " + (choices[next].empty() ? std::string("aucun") : choices[next]);
}

// Shared by Escape and the window's close button. An unchanged level quits at once; otherwise the
// main loop goes on with the question open, and close_question_key decides.
void ask_to_close(EditorSession& session) {
  if (!level_is_modified(session)) {
    session.quit = true;
    return;
  }
  session.mode = ASKING_CLOSE;
  session.message.clear();
  session.message_is_refusal = false;
}

// Takes the main row and the keypad alike, by key code and not by the character typed; -1 for
// another key.
int digit_of(int code) {
  for (int d = 0; d < 10; ++d)
    if (code == MAIN_ROW_DIGIT_KEYS[d] || code == KEYPAD_DIGIT_KEYS[d]) return d;
  return -1;
}

void start_size_question(EditorSession& session) {
  const LevelDescription& level = session.edited.level;
  // The fields start from the present level's sizes, so Enter through all four makes an empty
  // level of the same shape.
  const int values[4] = {level.field_width, level.field_height, level.brick_width, level.brick_height};
  for (int i = 0; i < 4; ++i) session.size_fields[i] = std::to_string(values[i]);
  session.size_field = 0;
  session.message.clear();
  session.mode = ASKING_SIZE;
}

void answer_size_question(EditorSession& session) {
  int values[4] = {};
  const int limits[4] = {MAX_FIELD_SIDE, MAX_FIELD_SIDE, 127, 127};
  for (int i = 0; i < 4; ++i) {
    // size_question_key lets only digits in and adds none beyond four, so stoi has a number it can
    // read. An emptied field counts as 0, which the range check refuses.
    values[i] = session.size_fields[i].empty() ? 0 : std::stoi(session.size_fields[i]);
    if (values[i] < 1 || values[i] > limits[i]) {
      // Puts the cursor in the first field that is wrong and leaves the question open; the level
      // is not touched until all four have passed.
      session.size_field = i;
      session.message = std::string(SIZE_LABELS[i]) + " : de 1 à " + std::to_string(limits[i]);
      return;
    }
  }
  const EditedLevel before = session.edited;
  // empty_level builds a fresh level, so the backdrop is carried over by hand. The old level goes
  // into the history, so Ctrl+Z brings it back.
  const std::string backdrop = session.edited.level.backdrop;
  session.edited = empty_level(values[0], values[1], values[2], values[3]);
  session.edited.level.backdrop = backdrop;
  remember_change(session.history, before);
  session.mode = EDITING;
  changed(session);
  session.message = "nouveau niveau " + session.size_fields[0] + " x " + session.size_fields[1] + ", briques " +
                    session.size_fields[2] + " x " + session.size_fields[3];
}

void size_question_key(EditorSession& session, int code) {
  std::string& field = session.size_fields[session.size_field];
  const int digit = digit_of(code);
  if (code == KEY_ESCAPE) {
    session.mode = EDITING;
    session.message.clear();
  } else if (digit >= 0 && field.size() < 4) {
    // A fifth digit fails the size test and matches no later case, so it is dropped.
    field += char('0' + digit);
  } else if (code == KEY_BACKSPACE && !field.empty()) {
    field.pop_back();
  } else if (code == KEY_TAB || (code == KEY_ENTER && session.size_field < 3)) {
    // Tab goes round from the last field to the first; Enter only moves forward through the first
    // three.
    session.size_field = (session.size_field + 1) % 4;
  } else if (code == KEY_ENTER || code == KEY_PAD_ENTER) {
    // Reached by Enter on the last field, or by the keypad's Enter on whichever field is current.
    answer_size_question(session);
  }
}

void close_question_key(EditorSession& session, int code, int character) {
  if (code == KEY_ESCAPE) {
    session.mode = EDITING;
    session.message.clear();
  } else if (character == 'o') {
    // A save that fails does not quit: the question stays open and the changes are kept.
    if (save_level(session, false)) session.quit = true;
  } else if (character == 'n') {
    session.quit = true;
  }
}

void pick_type(EditorSession& session, int type) {
  // No range check here: the type indexes TYPE_NAMES and the brick pictures, so callers must pass
  // 1 to BRICK_TYPE_COUNT.
  session.type = type;
  session.message.clear();
}

void editing_key(EditorSession& session, int code, int character, int modifiers) {
  // Bit 1 is Ctrl and bit 2 is Shift. Letters are compared in lower case, with Shift looked at
  // apart.
  const bool ctrl = (modifiers & 1) != 0, shift = (modifiers & 2) != 0;
  if (ctrl) {
    if (character == 'z') apply_history(session, false);
    if (character == 'y') apply_history(session, true);
    if (character == 's') save_level(session, shift);
    if (character == 'n') start_size_question(session);
    if (character == 'l') {
      const std::string link = level_link(session);
      // With no link to give, what was copied before is left alone.
      if (!link.empty()) desktop_copy_text(link);
    }
    if (character == 'v') open_level_link(session, desktop_pasted_text());
    // Returns for all Ctrl keys, so that Ctrl+C, for one, does not go on to start a check as a
    // plain C would.
    return;
  }
  if (code == KEY_F1) {
    session.mode = FULL_HELP;
    return;
  }
  if (code == KEY_ESCAPE) {
    // The first Escape closes the findings box; only the next one asks to quit.
    if (session.findings_shown)
      session.findings_shown = false;
    else
      ask_to_close(session);
    return;
  }
  const int digit = digit_of(code);
  if (digit >= 1 && digit <= 9) pick_type(session, digit);
  if (character == 'a') pick_type(session, 10);
  if (character == 'b' && !shift) pick_type(session, 11);
  if (character == 'b' && shift) next_backdrop(session);
  // Not while a button is held, as the stroke is not yet in the history. The mode changes only
  // once the game has started, since run_child_frames waits for it to end.
  if (character == 't' && !session.stroke && start_test_play(session)) session.mode = TEST_PLAYING;
  if (character == 'c') {
    if (session.findings_shown)
      session.findings_shown = false;
    else if (!session.stroke && start_check(session))
      session.mode = CHECKING;
  }
}

void take_keys(EditorSession& session) {
  int character = 0, modifiers = 0;
  // Takes all waiting presses, 0 meaning none is left. The mode is looked at anew for each, so a
  // key pressed right after F1 already goes to the help page.
  for (int code; (code = keyboard_next_press(&character, &modifiers)) != 0;) {
    switch (session.mode) {
      case EDITING:
        editing_key(session, code, character, modifiers);
        break;
      case FULL_HELP:
        if (code == KEY_F1 || code == KEY_ESCAPE) session.mode = EDITING;
        break;
      case ASKING_SIZE:
        size_question_key(session, code);
        break;
      case ASKING_CLOSE:
        close_question_key(session, code, character);
        break;
      case TEST_PLAYING:
      case CHECKING:
        // The presses are still taken off the queue, so they do not all act at once when the other
        // program ends.
        break;  // the other program has the keys
    }
  }
}

void end_stroke(EditorSession& session) {
  // A whole drag becomes one step of undo, and a press that changed nothing leaves none. Without a
  // stroke open the call does nothing, so the main loop may repeat it each frame.
  if (session.stroke && session.stroke_changed) remember_change(session.history, session.stroke_before);
  session.stroke = false;
  session.stroke_changed = false;
}

// One place of the pointer's path, with the buttons as they were there.
void take_pointer_step(EditorSession& session, int x, int y, int left, int right) {
  if (!left && !right) {
    end_stroke(session);
    return;
  }
  const bool starting = !session.stroke;
  if (starting) {
    session.stroke = true;
    session.stroke_changed = false;
    // Copied before the first brick is touched; end_stroke hands this copy to the history.
    session.stroke_before = session.edited;
  }
  if (x < 0 || y < 0) return;
  if (y >= shown.view_height) {
    // The palette: a click picks a type.
    const int top = shown.view_height + PALETTE_TOP;
    // Only the press itself picks, so dragging off the level across the palette does not change
    // the type. The gaps between swatches pick nothing: type 1 covers 8 to 39, type 2 starts at
    // 56.
    for (int type = 1; type <= BRICK_TYPE_COUNT; ++type)
      if (starting && left && x >= palette_x(type) && x < palette_x(type) + 32 && y >= top && y < top + 16)
        pick_type(session, type);
    return;
  }
  bool done = false;
  if (right) {
    done = erase_at(session.edited, x, y);
    session.last_x = session.last_y = -1;
  } else if (shift_held()) {
    std::string refusal;
    // One brick for each press: dragging with Shift held places no more, where without the grid
    // they would land a pixel apart.
    if (starting) {
      done = place_exact(session.edited, x, y, session.type, refusal);
      if (!done) session.message = refusal, session.message_is_refusal = true;
    }
  } else {
    // Between two places the pointer was seen at, every cell on the straight way is painted, a
    // pixel at a time.
    const int from_x = starting || session.last_x < 0 ? x : session.last_x;
    const int from_y = starting || session.last_y < 0 ? y : session.last_y;
    // The longer of the two distances, so no pixel step is skipped. From 10,10 to 16,13 there are
    // 6 steps, and step 2 is at 12,11. A pointer that has not moved gives 0 steps and one pass,
    // which the tests below keep from dividing by 0.
    const int steps = std::max(std::abs(x - from_x), std::abs(y - from_y));
    int last_column = -1, last_row = -1;
    for (int i = 0; i <= steps; ++i) {
      int column = 0, row = 0;
      const int at_x = steps == 0 ? x : from_x + (x - from_x) * i / steps;
      const int at_y = steps == 0 ? y : from_y + (y - from_y) * i / steps;
      // Many steps fall in the same cell, which is painted once as the line goes through; places
      // outside the grid are passed over.
      if (!cell_under(session.edited, at_x, at_y, column, row) || (column == last_column && row == last_row)) continue;
      last_column = column;
      last_row = row;
      if (paint_cell(session.edited, column, row, session.type)) done = true;
    }
  }
  session.last_x = x;
  session.last_y = y;
  // changed() clears the message, so it is called only after a real edit; a refusal from
  // place_exact stays to be read.
  if (done) {
    session.stroke_changed = true;
    changed(session);
  }
}

// The wheel, then the pointer's whole path since the last reading in the order it came: a stroke
// starts where its button went down, and a release and the next press make two strokes, however
// soon they follow each other.
void take_mouse(EditorSession& session, int wheel) {
  // Goes round in both directions. The count is added before the second remainder because C++
  // gives a negative one for a negative number: with 11 types, type 1 and a wheel of 1 give -1,
  // then 10, then type 11.
  if (wheel != 0)
    pick_type(session, ((session.type - 1 - wheel) % BRICK_TYPE_COUNT + BRICK_TYPE_COUNT) % BRICK_TYPE_COUNT + 1);
  for (const DesktopPointerStep& step : desktop_pointer_steps())
    take_pointer_step(session, step.x, step.y, step.left, step.right);
}

void make_palette() {
  for (int type = 1; type <= BRICK_TYPE_COUNT; ++type) {
    sprite_create(SPRITE_PALETTE + type, 32, 16);
    sprite_paint_picture(SPRITE_PALETTE + type, game.brick_picture[type], 0, 0);
  }
  make_frame(SPRITE_CHOSEN, SPRITE3D_CHOSEN, 42, 26, 255, 220, 60);
  make_frame(SPRITE_STEEL_MARK, SPRITE3D_STEEL_MARK, 38, 22, 235, 235, 245);
}

void run_child_frames(EditorSession& session) {
  if (session.mode != TEST_PLAYING && session.mode != CHECKING) return;
  // Asked once a frame, so the window goes on being drawn while the game or the check runs.
  if (child_finished(session)) session.mode = EDITING;
}

}  // namespace

#ifndef PAVOLTA_LOCALE_FROM_PROGRAM
#define PAVOLTA_LOCALE_FROM_PROGRAM "../../share/locale"
#endif

int main(int argument_count, char** arguments) {
  tool_words_begin(PAVOLTA_LOCALE_FROM_PROGRAM);
  if (argument_count != 2) {
    std::fputs(_("usage: pavolta-levels edit LEVEL.zor|LEVEL.txt\n"), stderr);
    return 2;
  }
  EditorSession session;
  std::string error;
  // Before any window is opened, so a level that cannot be read ends with a line on standard error
  // and status 1.
  if (!open_level(session, arguments[1], error)) {
    std::fprintf(stderr, "%s: %s\n", arguments[1], error.c_str());
    return 1;
  }
  platform_init_mouse();
  if (!platform_init_keyboard() || !platform_init_sprites() || !platform_init_sprites3d()) {
    std::fputs(_("pavolta-levels edit: no display to open a window on\n"), stderr);
    return 1;
  }
  register_assets();
  const LevelDescription& level = session.edited.level;
  const std::string title = "Éditeur de niveaux Pavolta : " + file_name(session.level_path);
  platform_open_window(std::max(level.field_width, MIN_SCREEN_WIDTH), screen_view_height(level) + PANEL_HEIGHT,
                       title.c_str());
  fit_screen(session);
  // The game's ball and paddle, as start-up makes them.
  sprite_create(SPRITE_SMALL_PADDLE, 48, 16);
  sprite_create(SPRITE_BALL, 32, 32);
  sprite_paint_picture(SPRITE_BALL, game.ball_picture, 1, 1);
  sprite3d_create(SPRITE3D_SMALL_PADDLE, SPRITE_SMALL_PADDLE);
  sprite3d_create(SPRITE3D_BALL, SPRITE_BALL);
  make_palette();
  std::printf(_("%s: editing\n"), session.level_path.c_str());
  // Into a pipe the line would otherwise wait in the buffer until the editor ends.
  std::fflush(stdout);

  while (!session.quit) {
    keyboard_snapshot();
    mouse_read_desktop();
    const int x = desktop_pointer_x(), y = desktop_pointer_y();
    // Before the keys, so that presses in the frame where the other program ends already count as
    // editing.
    run_child_frames(session);
    // Before the mouse, so that a type picked by key is used for the strokes read in the same
    // frame.
    take_keys(session);
    // While the game or the check runs, a request to close is passed over; it would replace the
    // mode that run_child_frames waits in.
    if (platform_close_asked() && session.mode != TEST_PLAYING && session.mode != CHECKING) ask_to_close(session);
    // Leaving the editing mode with a button held, by F1 for one, closes the stroke, so that what
    // was painted so far can be undone.
    if (session.mode == EDITING)
      take_mouse(session, desktop_wheel());
    else
      end_stroke(session);
    draw_frame(session, x, y);
  }
  stop_child(session);
  platform_exit(0);
}
