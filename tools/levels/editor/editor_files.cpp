// The level editor's files and the programs it runs: opening a level (or its text), saving it
// through a temporary file renamed over the old one, the backdrops it may use, and the game or
// the level tool started on a copy of the level in a scratch folder.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/platform.h"
#include "platform/software/level_link.h"
#include "shell/files/game_files.h"
#include "tools/levels/editor/editor.h"
#include "tools/levels/level_tool.h"
#include "tools/words/tool_words.h"

#ifndef EDITOR_TO_PROGRAMS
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
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (is_picture_name(entry.path()) && regular_file(entry.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Written whole to a new file beside the old one, handed to the disk, then renamed over it: a
// save cut short leaves the old file as it was.
bool write_replacing(const std::string& path, const std::string& bytes) {
  std::string temporary = folder_of(path) + "/." + fs::path(path).filename().string() + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0)
      ok = false;
    else
      done += std::size_t(written);
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

std::string with_extension(const std::string& path, const char* extension) {
  return fs::path(path).replace_extension(extension).string();
}

// A copy of the level for the game or the check, with a link beside it, under the backdrop's own
// name, to the picture the editor found, so that it is the same picture wherever the copy lies
// (the game takes no backdrop from outside a level's folder).
bool write_scratch_copy(EditorSession& session, std::string& level_copy) {
  std::string folder = (fs::temp_directory_path() / "pavolta-essai-XXXXXX").string();
  if (!mkdtemp(folder.data())) return false;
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
  session.scratch_folder.clear();
}

// The game's refusal of the level as it stands, "" when it would play it.
std::string game_refusal(const EditorSession& session, std::string& image) {
  image = write_level(session.edited.level);
  return parse_level(image, fs::path(session.level_path).filename().string(), 0, true).refusal;
}

pid_t start_program(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                    const std::string& output) {
  std::vector<char*> argv;
  std::vector<std::string> owned = arguments;
  owned.insert(owned.begin(), program);
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid < 0 ? 0 : pid;
  if (chdir(folder.c_str()) != 0) _exit(127);
  if (!output.empty()) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) dup2(fd, 1);
  }
  execv(program.c_str(), argv.data());
  _exit(127);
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
  return write_level(session.edited.level) != session.saved_image;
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
  session.keeps_text = session.keeps_text || with_text;
  const std::string name = fs::path(session.level_path).filename().string();
  if (!write_replacing(session.level_path, image)) {
    session.message_is_refusal = true;
    session.message = "impossible d'écrire " + session.level_path;
    return false;
  }
  session.saved_image = image;
  session.message = "enregistré : " + name;
  if (session.keeps_text) {
    // The text is written anew from the level, so a hand-written one (its comments, its layout)
    // is kept beside it, once, the first time the editor replaces it.
    const std::string text = dump_text(session.edited.level, image);
    bool old_ok = false;
    const std::string old_text = read_whole_file(session.text_path, old_ok);
    const std::string kept = session.text_path + "~";
    std::error_code kept_error;
    if (old_ok && old_text != text && !session.text_kept && !fs::exists(kept, kept_error)) {
      write_replacing(kept, old_text);
      session.text_kept = true;
    }
    if (write_replacing(session.text_path, text)) {
      session.message += " et " + fs::path(session.text_path).filename().string();
    } else {
      session.message_is_refusal = true;
      session.message = name + " enregistré, mais impossible d'écrire " + session.text_path;
    }
  }
  std::printf(_("%s: saved\n"), session.level_path.c_str());
  std::fflush(stdout);
  return !session.message_is_refusal;
}

std::string backdrop_path(const EditorSession& session, const std::string& name) {
  return find_backdrop(session.level_path, name, bundled_folder());
}

std::vector<std::string> backdrop_choices(const EditorSession& session) {
  std::vector<std::string> choices = pictures_in(folder_of(session.level_path));
  const std::string bundled = bundled_folder();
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
    const std::string path = folder + "/" + name;
    if (regular_file(path) && access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

bool start_test_play(EditorSession& session) {
  std::string image;
  const std::string refusal = game_refusal(session, image);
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
  if (waitpid(session.child, &status, WNOHANG) != session.child) return false;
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
    const bool cleared = WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
    kill(session.child, SIGTERM);
    waitpid(session.child, nullptr, 0);
    session.child = 0;
  }
  remove_scratch(session);
}

void copy_level_link(EditorSession& session) {
  const std::string image = write_level(session.edited.level);
  const std::string& backdrop = session.edited.level.backdrop;
  session.message_is_refusal = !backdrop.empty() && !is_game_backdrop(backdrop, bundled_folder());
  if (session.message_is_refusal) {
    session.message =
        "pas de lien : le fond " + backdrop + " n'est pas un des fonds du jeu (une image ne tient pas dans un lien)";
    return;
  }
  const std::string link = make_level_link(LEVEL_LINK_SITE, fs::path(session.level_path).stem().string(), image);
  desktop_copy_text(link);
  session.message = "lien du niveau copié (" + std::to_string(link.size()) + " caractères)";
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
