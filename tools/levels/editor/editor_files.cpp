// The level editor's files and the programs it runs: opening a level (or its text), saving it
// through a temporary file renamed over the old one, the backdrops it may use, and the game or
// the level tool started on a copy of the level in a scratch folder.
#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"
#include "platform/software/level_link.h"
#include "platform/software/software.h"
#include "shell/files/game_files.h"
#include "tools/files/whole_file.h"
#include "tools/levels/editor/editor.h"
#include "tools/levels/level_tool.h"
#include "tools/words/tool_words.h"

#ifndef EDITOR_TO_PROGRAMS
// A path relative to the editor's own folder, joined after it in program_beside; the value "."
// makes that lookup try the editor's folder again.
#define EDITOR_TO_PROGRAMS "."
#endif
#ifndef EDITOR_TO_GAME
#define EDITOR_TO_GAME "."
#endif
#ifndef EDITOR_TO_DATA
#define EDITOR_TO_DATA "."
#endif

namespace fs = std::filesystem;

namespace {

constexpr int NEW_FIELD_WIDTH = 800, NEW_FIELD_HEIGHT = 600, NEW_BRICK_WIDTH = 32, NEW_BRICK_HEIGHT = 16;

std::string folder_of(const std::string& path) {
  // A bare "nivo3.zor" has an empty parent; "." stands in for it, since callers append "/" and
  // would otherwise end up at the root of the file system.
  const std::string folder = fs::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

bool regular_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool is_picture_name(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
  return extension == ".jpg" || extension == ".jpeg" || extension == ".bmp";
}

// The game's own levels and backdrops, found from the editor's folder as the game finds them from its own.
std::string bundled_folder() { return bundled_folder_of(program_folder(), EDITOR_TO_DATA); }

std::vector<std::string> pictures_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives the end iterator instead of an
  // exception, so the list comes back empty.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (is_picture_name(entry.path()) && regular_file(entry.path())) names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order; sorting gives the same list each time.
  std::sort(names.begin(), names.end());
  return names;
}

// What a failed write means to a level maker.
std::string reason_of(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:  // no quotas on Windows
#endif
    case EFBIG:
      return "le disque est plein";
    case EACCES:
    case EPERM:
      return "le dossier est en lecture seule";
    case EROFS:
      return "le disque est en lecture seule";
    case ENOENT:
    case ENOTDIR:
      return "le dossier n'existe plus";
    case EISDIR:
      return "c'est un dossier";
    default:
      return std::strerror(error);
  }
}

// A save killed midway leaves its temporary files beside the level; the next save takes them away.
void remove_leftovers(const std::string& folder, const std::vector<std::string>& file_names) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    for (const std::string& file_name : file_names)
      if (is_stale_temporary(name, file_name)) fs::remove(entry.path(), error);
  }
}

std::string with_extension(const std::string& path, const char* extension) {
  return fs::path(path).replace_extension(extension).string();
}

// A copy of the level for the game or the check, with a link beside it, under the backdrop's own
// name, to the picture the editor found, so that it is the same picture wherever the copy lies
// (the game takes no backdrop from outside a level's folder).
bool write_scratch_copy(EditorSession& session, std::string& level_copy) {
  const std::string folder = make_scratch_folder("pavolta-essai");
  if (folder.empty()) return false;
  session.scratch_folder = folder;
  const LevelDescription& copy = session.edited.level;
  const std::string found = copy.backdrop.empty() ? "" : backdrop_path(session, copy.backdrop);
  std::error_code error;
  if (!found.empty() && fs::exists(found, error)) {
    const fs::path link = fs::path(folder) / copy.backdrop;
    fs::create_directories(link.parent_path(), error);
    fs::create_symlink(fs::absolute(found).lexically_normal(), link, error);
  }
  level_copy = folder + "/nivo1.zor";
  return write_whole_file(level_copy, write_level(copy));
}

void remove_scratch(EditorSession& session) {
  std::error_code error;
  if (!session.scratch_folder.empty()) fs::remove_all(session.scratch_folder, error);
  // Clearing the path makes a second call do nothing.
  session.scratch_folder.clear();
}

// The game's refusal of the level as it stands, "" when it would play it.
std::string game_refusal(const EditorSession& session, std::string& image) {
  image = write_level(session.edited.level);
  return parse_level(image, fs::path(session.level_path).filename().string(), 0, true).refusal;
}

}  // namespace

bool open_level(EditorSession& session, const std::string& path, std::string& error) {
  const bool from_text = fs::path(path).extension() == ".txt";
  session.level_path = from_text ? with_extension(path, ".zor") : path;
  session.text_path = from_text ? path : with_extension(path, ".txt");
  session.keeps_text = from_text || regular_file(session.text_path);
  LevelDescription level;
  std::error_code exists_error;
  if (!fs::exists(path, exists_error)) {
    session.edited = empty_level(NEW_FIELD_WIDTH, NEW_FIELD_HEIGHT, NEW_BRICK_WIDTH, NEW_BRICK_HEIGHT);
    // Nothing is lost by closing a new level left empty.
    session.saved_image = write_level(session.edited.level);
    session.message = "nouveau niveau : " + fs::path(session.level_path).filename().string();
    return true;
  }
  if (from_text) {
    bool ok = false;
    const std::string text = read_whole_file(path, ok);
    if (!ok) error = _("cannot be read");
    if (!ok || !compile_text(text, level, error, fs::path(session.level_path).filename().string())) return false;
    session.edited = edited_from(level);
    session.saved_image = regular_file(session.level_path) ? read_whole_file(session.level_path, ok) : "";
    if (!ok) session.saved_image.clear();
  } else {
    std::string bytes;
    const ParsedLevel parsed = read_level_file(path, bytes);
    if (!parsed.refusal.empty()) {
      error = parsed.refusal;
      return false;
    }
    session.edited = edited_from(parsed.level);
    session.saved_image = bytes;
  }
  // A level from someone else may name a backdrop the game leaves aside: the editor shows none
  // either, and says why.
  const std::string refusal = backdrop_name_refusal(session.edited.level.backdrop);
  if (!refusal.empty()) {
    session.message = refusal;
    session.message_is_refusal = true;
    std::fprintf(stderr, "%s: %s\n", printable_text(session.level_path).c_str(), refusal.c_str());
  }
  return true;
}

bool level_is_modified(const EditorSession& session) {
  // Compares whole images, so undoing back to the saved state makes the level unmodified again.
  // Each call writes the level out in memory.
  return write_level(session.edited.level) != session.saved_image;
}

// Says in the status line and on standard output that the save did not happen, and why.
bool not_saved(EditorSession& session, const std::string& why) {
  session.message_is_refusal = true;
  session.message = why;
  std::printf(_("%s: not saved: %s\n"), session.level_path.c_str(), why.c_str());
  std::fflush(stdout);
  return false;
}

bool save_level(EditorSession& session, bool with_text) {
  std::string image;
  const std::string refusal = game_refusal(session, image);
  session.message_is_refusal = !refusal.empty();
  if (!refusal.empty()) {
    session.message = "ERREUR : " + refusal;
    std::printf(_("%s: refused: %s\n"), session.level_path.c_str(), refusal.c_str());
    std::fflush(stdout);
    return false;
  }
  // Asked once, the text is saved from then on, even when this save does not go through.
  session.keeps_text = session.keeps_text || with_text;
  const bool keeps_text = session.keeps_text;
  const std::string name = fs::path(session.level_path).filename().string();
  const std::string text_name = fs::path(session.text_path).filename().string();
  const std::string kept = session.text_path + "~";
  remove_leftovers(folder_of(session.level_path), {name, text_name, text_name + "~"});
  // Both files are written beside the old ones before either is renamed, so a save that cannot
  // write one of them changes neither: the level and its text never disagree.
  const std::string unchanged = " ; rien n'a été modifié";
  PendingFile level_file, text_file;
  int error = 0;
  if (!write_pending(session.level_path, image, level_file, error))
    return not_saved(session, "impossible d'enregistrer " + name + " : " + reason_of(error) + unchanged);
  if (keeps_text) {
    // The text is written anew from the level, so a hand-written one (its comments, its layout)
    // is kept beside it, once, the first time the editor replaces it.
    const std::string text = dump_text(session.edited.level, image);
    bool old_ok = false;
    const std::string old_text = read_whole_file(session.text_path, old_ok);
    std::error_code kept_error;
    if (old_ok && old_text != text && !session.text_kept && !fs::exists(kept, kept_error)) {
      if (!write_whole_file(kept, old_text, &error)) {
        drop_pending(level_file);
        return not_saved(
            session, "impossible de garder l'ancien texte dans " + text_name + "~ : " + reason_of(error) + unchanged);
      }
      session.text_kept = true;
    }
    if (!write_pending(session.text_path, text, text_file, error)) {
      drop_pending(level_file);
      return not_saved(session, "impossible d'enregistrer " + text_name + " : " + reason_of(error) + unchanged);
    }
  }
  if (!put_in_place(level_file, error)) {
    drop_pending(text_file);
    return not_saved(session, "impossible d'enregistrer " + name + " : " + reason_of(error) + unchanged);
  }
  session.saved_image = image;
  if (keeps_text && !put_in_place(text_file, error))
    return not_saved(session,
                     name + " enregistré, mais impossible d'enregistrer " + text_name + " : " + reason_of(error));
  session.message_is_refusal = false;
  session.message = "enregistré : " + name + (keeps_text ? " et " + text_name : "");
  std::printf(_("%s: saved\n"), session.level_path.c_str());
  std::fflush(stdout);
  return true;
}

std::string backdrop_path(const EditorSession& session, const std::string& name) {
  return find_backdrop(session.level_path, name, bundled_folder());
}

std::vector<std::string> backdrop_choices(const EditorSession& session) {
  std::vector<std::string> choices = pictures_in(folder_of(session.level_path));
  const std::string bundled = bundled_folder();
  // A bundled picture with the same name as one beside the level is left out, so each name appears
  // once.
  if (!bundled.empty())
    for (const std::string& name : pictures_in(bundled))
      if (std::find(choices.begin(), choices.end(), name) == choices.end()) choices.push_back(name);
  choices.push_back("");
  return choices;
}

std::string program_beside(const std::string& name) {
  const std::string program = program_folder();
  if (program.empty()) return "";
  for (const std::string& folder : {program, program + "/" + EDITOR_TO_PROGRAMS, program + "/" + EDITOR_TO_GAME}) {
    const std::string path = runnable_program(folder + "/" + name);
    if (!path.empty()) return path;
  }
  return "";
}

// Expects no program to be running, since the child and the scratch folder are overwritten. The
// level is judged first, so a refused one starts nothing.
bool start_test_play(EditorSession& session) {
  std::string image;
  const std::string refusal = game_refusal(session, image);
  // Set ahead so that each early return below shows its message as a refusal; it is reset once the
  // game has started.
  session.message_is_refusal = true;
  if (!refusal.empty()) {
    session.message = "ERREUR : " + refusal;
    return false;
  }
  const std::string game_program = program_beside("pavolta");
  std::string level_copy;
  if (game_program.empty()) {
    session.message = "le jeu (pavolta) est introuvable";
    return false;
  }
  if (!write_scratch_copy(session, level_copy)) {
    session.message = "impossible de préparer la partie d'essai";
    remove_scratch(session);
    return false;
  }
  // The game plays a folder of levels at the speed kept there: the player's own setting, when
  // there is one, so that the test plays as the game will.
  std::error_code copy_error;
  // The first file that copies ends the loop; a failed copy moves on to the one beside the game.
  // With neither, the game starts without a speed file.
  for (const std::string& speed : {player_settings_folder() + SPEED_FILE_NAME,
                                   fs::path(game_program).parent_path().string() + "/" + SPEED_FILE_NAME})
    if (regular_file(speed) && fs::copy_file(speed, session.scratch_folder + "/" + SPEED_FILE_NAME, copy_error)) break;
  session.child = start_program(game_program, {}, session.scratch_folder, "");
  if (session.child == 0) {
    session.message = "impossible de lancer le jeu";
    remove_scratch(session);
    return false;
  }
  session.message_is_refusal = false;
  session.message = "partie d'essai : Échap dans le jeu pour revenir";
  return true;
}

bool start_check(EditorSession& session) {
  session.message_is_refusal = true;
  const std::string tool = program_beside("pavolta-levels");
  std::string level_copy;
  if (tool.empty()) {
    session.message = "l'outil pavolta-levels est introuvable";
    return false;
  }
  if (!write_scratch_copy(session, level_copy)) {
    session.message = "impossible de préparer la vérification";
    remove_scratch(session);
    return false;
  }
  // The level's bare name is enough because the child changes into the scratch folder first. Its
  // standard output goes to the file "check" there, which child_finished reads.
  session.child =
      start_program(tool, {"check", "nivo1.zor"}, session.scratch_folder, session.scratch_folder + "/check");
  if (session.child == 0) {
    session.message = "impossible de lancer la vérification";
    remove_scratch(session);
    return false;
  }
  session.message_is_refusal = false;
  session.message = "vérification en cours...";
  return true;
}

bool child_finished(EditorSession& session) {
  if (session.child == 0) return true;
  int status = 0;
  if (!program_ended(session.child, status)) return false;
  session.child = 0;
  if (session.mode == CHECKING) {
    bool ok = false;
    const std::string output = read_whole_file(session.scratch_folder + "/check", ok);
    session.findings.clear();
    std::size_t start = 0;
    while (start < output.size()) {
      std::size_t end = output.find('\n', start);
      if (end == std::string::npos) end = output.size();
      std::string line = output.substr(start, end - start);
      if (line.rfind("nivo1.zor: ", 0) == 0) line.erase(0, 11);
      if (!line.empty()) session.findings.push_back(line);
      start = end + 1;
    }
    const bool cleared = status == 0;
    session.message_is_refusal = !cleared;
    session.message = cleared ? "vérifié : le joueur automatique finit le niveau"
                              : "vérifié : le joueur automatique ne peut pas finir ce niveau";
    session.findings_shown = true;
    for (const std::string& line : session.findings)
      std::printf(_("%s: check: %s\n"), session.level_path.c_str(), line.c_str());
    std::printf(_("%s: checked\n"), session.level_path.c_str());
    std::fflush(stdout);
  } else {
    session.message_is_refusal = false;
    session.message = "retour de la partie d'essai";
    std::printf(_("%s: test play ended\n"), session.level_path.c_str());
    std::fflush(stdout);
  }
  remove_scratch(session);
  return true;
}

void stop_child(EditorSession& session) {
  if (session.child != 0) {
    stop_program(session.child);
    session.child = 0;
  }
  remove_scratch(session);
}

std::string level_link(EditorSession& session) {
  const std::string image = write_level(session.edited.level);
  const std::string& backdrop = session.edited.level.backdrop;
  session.message_is_refusal = !backdrop.empty() && !is_game_backdrop(backdrop, bundled_folder());
  if (session.message_is_refusal) {
    session.message =
        "pas de lien : le fond " + backdrop + " n'est pas un des fonds du jeu (une image ne tient pas dans un lien)";
    return "";
  }
  const std::string link = make_level_link(LEVEL_LINK_SITE, fs::path(session.level_path).stem().string(), image);
  session.message = "lien du niveau copié (" + std::to_string(link.size()) + " caractères)";
  return link;
}

void open_level_link(EditorSession& session, const std::string& text) {
  std::string bytes, name, refusal;
  if (read_level_link(text, bytes, name, refusal)) refusal = parse_level(bytes, "nivo1.zor", 0, true).refusal;
  if (!refusal.empty()) {
    session.message_is_refusal = true;
    session.message = "lien refusé : " + refusal;
    return;
  }
  const EditedLevel before = session.edited;
  session.edited = edited_from(parse_level(bytes, "nivo1.zor", 0, true).level);
  remember_change(session.history, before);
  session.level_changed = true;
  session.findings.clear();
  session.findings_shown = false;
  session.message_is_refusal = false;
  session.message = "niveau ouvert du lien" + (name.empty() ? std::string() : " : " + name);
}
