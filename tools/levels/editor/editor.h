// The level editor's session: the level being edited with its history, where it is kept, what
// the window shows at the moment, and the other programs it runs (the game for a test, the level
// tool for a check). The window and its drawing are editor.cpp's; files and programs editor_files.cpp's.
#pragma once

#include <string>
#include <vector>

#include "tools/levels/editor/level_edits.h"

enum EditorMode { EDITING, FULL_HELP, ASKING_SIZE, ASKING_CLOSE, TEST_PLAYING, CHECKING };

struct EditorSession {
  std::string level_path;   // the ".zor" saved to
  std::string text_path;    // the level text beside it
  bool keeps_text = false;  // the text is saved with the level: it came from text, or was asked for
  bool text_kept = false;   // the text as it was before the first save is kept as "NAME.txt~"
  EditedLevel edited;
  EditHistory history;
  std::string saved_image;    // the file image last read or saved; a change shows while the level differs
  bool level_changed = true;  // the bricks' sprites and the backdrop need making again

  int type = 1;         // the palette's brick type, 1..11
  bool stroke = false;  // a button is held: what it paints or erases is one step of the history
  EditedLevel stroke_before;
  bool stroke_changed = false;
  int last_x = -1, last_y = -1;  // the pointer at the stroke's last reading

  EditorMode mode = EDITING;
  std::string message;  // the last thing said in the status line
  bool message_is_refusal = false;
  std::vector<std::string> findings;  // the last check's, shown until the level changes
  bool findings_shown = false;
  std::string size_fields[4];  // Ctrl+N: field width and height, brick width and height
  int size_field = 0;

  long long child = 0;         // the game of a test play, or the level tool of a check
  std::string scratch_folder;  // where that child's level lies
  bool quit = false;
};

// ---- files (editor_files.cpp)
// Reads a ".zor" (or a level text, then saved as the ".zor" beside it); a missing file starts an empty
// 800 x 600 level with 32 x 16 bricks. False with the reason when the game or the text form refuses it.
bool open_level(EditorSession& session, const std::string& path, std::string& error);
// True while the level differs from its file as last read or saved.
bool level_is_modified(const EditorSession& session);
// Saves through a temporary file renamed over the old one, the text too when kept or asked; says how it went in
// the session's message. Nothing is written of a level the game would refuse: the message is then the game's.
bool save_level(EditorSession& session, bool with_text);
// Ctrl+L: the level's link, for the clipboard; "" for a level with a picture of its own, which has none. The status
// line says which.
std::string level_link(EditorSession& session);
// Ctrl+V: the level a pasted link carries, in place of the one edited (undone as any change); the loader's
// refusal or the link's otherwise.
void open_level_link(EditorSession& session, const std::string& text);
// Where the game would find a backdrop this level names; "" for none.
std::string backdrop_path(const EditorSession& session, const std::string& name);
// The pictures beside the level, then the bundled ones, then "" for none.
std::vector<std::string> backdrop_choices(const EditorSession& session);
// A program of the game's (the game, the level tool) where this install keeps it; "" when it is not there.
std::string program_beside(const std::string& name);
// Runs the game (or the level tool's check) on a copy of the level in a scratch folder; false with the message said.
bool start_test_play(EditorSession& session);
bool start_check(EditorSession& session);
// True once the running program has ended; a check's findings are then in the session.
bool child_finished(EditorSession& session);
// Ends the running program, if any, and removes its scratch folder.
void stop_child(EditorSession& session);
