// The replay runner: the game's start-up and passes on the headless twin, with the device reads
// answered by the recording, and the figures gathered pass by pass.
#include "tools/replay/replay_run.h"

#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/software/software.h"
#include "present/present.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"

namespace {

constexpr std::size_t RECORD_LIMIT = 4096;  // the bench's records are trimmed past this

std::string hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", (unsigned long long)value);
  return text;
}

std::string one_line(const std::string& text) {
  std::string line;
  for (char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
  return line;
}

LevelFigures& current_level(ReplayReport& report, bool title) {
  const int number = title ? 0 : game.level_number;
  if (report.levels.empty() || report.levels.back().level_number != number) {
    LevelFigures figures;
    figures.level_number = number;
    figures.level_file = title ? "" : game.level_file_name;
    report.levels.push_back(figures);
  }
  return report.levels.back();
}

// The figures whose final frame is the frame shown last, not digested yet: the replay works a
// frame out only when it prints its digest.
struct Undigested {
  int level = -1;  // index in the report's levels, -1 for none
};

void digest_final_frame(ReplayReport& report, Undigested& undigested) {
  if (undigested.level < 0) return;
  report.levels[std::size_t(undigested.level)].final_digest = frame_digest();
  undigested.level = -1;
}

// One pass, and what it showed: a frame, or a level (re)load after a lost ball.
void run_one_pass(ReplayReport& report, int digest_every, Undigested& undigested) {
  HeadlessBench& b = bench();
  const bool title = game.loop_entry == TITLE_LOOP || game.title_shown == 0;  // the first pass shows the title
  // Levels change only in passes that show nothing, so a frame of another level can only come
  // after a pass like that: the frame shown last, still there, is the final one of its level.
  if (undigested.level >= 0 && (undigested.level != int(report.levels.size()) - 1 ||
                                report.levels.back().level_number != (title ? 0 : game.level_number)))
    digest_final_frame(report, undigested);
  const int flips_before = b.flips, level_before = game.level_number;
  const std::size_t sounds_before = b.sounds.size();
  run_pass_frame();
  // Only a lost ball asks for the level it is on again from a play frame (the title's start asks
  // for level 1 the same way): the game's own request, which a silenced game makes too.
  const bool ball_lost = !title && game.restart_code == RESTART_SAME_LEVEL;
  if (restart_requested()) begin_level();
  report.sounds += (long long)(b.sounds.size() - sounds_before);
  report.sounds_digest = add_sounds(report.sounds_digest, sounds_before);
  if (b.flips != flips_before) {
    LevelFigures& level = current_level(report, title);
    level.frames += 1;
    report.frames += 1;
    undigested.level = int(report.levels.size()) - 1;
    if (digest_every > 0 && report.frames % digest_every == 0) {
      digest_final_frame(report, undigested);
      report.digests.push_back(level.final_digest);
    }
  } else if (ball_lost && game.level_number == level_before) {
    current_level(report, false).balls_lost += 1;
  }
  for (auto* record : {&b.waits, &b.random_requests})
    if (record->size() > RECORD_LIMIT) record->clear();
  if (b.sounds.size() > RECORD_LIMIT) b.sounds.clear();
  if (b.texts.size() > RECORD_LIMIT) b.texts.clear();
}

}  // namespace

uint64_t frame_digest() { return surface_digest(shown_frame()); }

uint64_t add_sounds(uint64_t digest, std::size_t first_record) {
  const auto& sounds = bench().sounds;
  for (std::size_t i = first_record; i < sounds.size(); ++i) {
    const int32_t pair[2] = {sounds[i].frame, sounds[i].number};
    digest = digest_bytes(pair, sizeof pair, digest);
  }
  return digest;
}

ReplayReport replay_recording(const std::string& bytes, int digest_every, const ReplayStops& stops) {
  ReplayReport report;
  headless_reset();
  reset_game_state();
  if (!replay_begin_bytes(bytes, report.message)) {
    report.refused = true;
    report.ending = "refused";
    return report;
  }
  // Nobody sees the frames: each is worked out only if its digest is printed.
  set_compose_mode(COMPOSE_WHEN_LOOKED_AT);
  bench().draw_text = stops.draw_text;
  Undigested undigested;
  try {
    start_up();
    for (;;) {
      const long long frames_before = report.frames;
      run_one_pass(report, digest_every, undigested);
      if (report.frames == frames_before) continue;
      if (report.frames == stops.keep) copy_surface(report.kept_frame, shown_frame());
      if (report.frames == stops.until) break;
    }
  } catch (const HeadlessExit&) {
  } catch (const HeadlessStuck&) {
    report.message = "the game waited on input the recording does not hold";
  }
  digest_final_frame(report, undigested);
  for (const BoxRecord& box : bench().boxes) report.boxes.push_back(box.title + " | " + one_line(box.text));
  report.recorded_version = replay_header().game_version;
  const ReplayEnd& end = replay_end();
  if (stops.until > 0 && report.frames == stops.until && !end.ended) {
    report.ending = "stopped at frame " + std::to_string(stops.until);
  } else if (end.refused) {
    report.refused = true;
    report.message = end.message;
    report.ending = "stopped";
  } else if (end.ran_out) {
    report.ending = "end of the recording";
    if (!end.message.empty()) report.message = end.message;
  } else {
    report.ending = "the game ended";
  }
  recording_reset();
  return report;
}

std::string report_text(const ReplayReport& report, int digest_every) {
  std::string text;
  for (const LevelFigures& level : report.levels) {
    if (level.level_number == 0)
      text += "title: " + std::to_string(level.frames) + " frames";
    else
      text += "level " + std::to_string(level.level_number) + " (" + level.level_file +
              "): " + std::to_string(level.frames) + " frames, " + std::to_string(level.balls_lost) +
              (level.balls_lost == 1 ? " ball lost" : " balls lost");
    text += ", final frame " + hex(level.final_digest) + "\n";
  }
  for (std::size_t i = 0; i < report.digests.size(); ++i)
    text += "frame " + std::to_string((long long)(i + 1) * digest_every) + ": " + hex(report.digests[i]) + "\n";
  for (const std::string& box : report.boxes) text += "box: " + box + "\n";
  text += "sounds: " + std::to_string(report.sounds) + " played, digest " + hex(report.sounds_digest) + "\n";
  text += "end: " + report.ending + " after " + std::to_string(report.frames) + " frames";
  if (!report.message.empty()) text += " (" + one_line(report.message) + ")";
  return text + "\n";
}
