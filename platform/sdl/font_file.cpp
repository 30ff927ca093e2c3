// The desktop's font: the system's sans-serif, as fontconfig names it.
#include <fontconfig/fontconfig.h>

#include "platform/sdl/text_lines.h"

// Returns the file path of fontconfig's best match, or an empty string when it yields none.
std::string default_font_file() {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!pattern) return file;
  // FcFontMatch needs both substitutions first: configuration rules, then defaults for whatever is
  // still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    // The path points into the match, so it is copied before this frees it.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}
