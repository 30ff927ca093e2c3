// The command line: --help and --version answer at once, --levels lists the level sets or
// chooses one, --record and --replay set up a recorded game; anything else is refused with the
// usage.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "shell/files/game_files.h"
#include "shell/state/game_state.h"

// Sorts the arguments into two outcomes: a return lets the game go on, and platform_exit ends it
// with 0 after an answer, 1 when a recording or replay cannot be set up, or 2 when the request is
// not understood. A level set is taken off the front and the rest is handled by a second call, so
// --levels has to come before --record or --replay. Whatever matches no form falls through to the
// usage text at the end.
void answer_command_line(int argument_count, char** arguments) {
  if (argument_count <= 1) return;
  const std::string argument = arguments[1];
  if (argument == "--levels") {
    if (argument_count == 2) {
      list_level_sets();
      // The lines below count on this call not returning: with two arguments, arguments[2] is the
      // null pointer that ends the list.
      platform_exit(0);
    }
    find_game_files();
    game.level_set_folder = find_level_set(arguments[2]);
    // An empty folder name is the sign that no set was found.
    if (game.level_set_folder.empty()) {
      std::fprintf(stderr, "pavolta : aucun jeu de niveaux « %s » (pavolta --levels les liste)\n", arguments[2]);
      platform_exit(2);
    }
    // For "pavolta --levels JEU --record F" the count drops from 5 to 3, JEU lands in the unused
    // program-name slot and --record becomes arguments[1]. With nothing after the set the count is
    // 1 and the call returns at once.
    answer_command_line(argument_count - 2, arguments + 2);  // what follows the set, e.g. --record
    return;
  }
  if (argument_count == 2 && argument == "--version") {
    std::printf("pavolta %s\n", PAVOLTA_VERSION);
    std::fflush(stdout);
    platform_exit(0);
  }
  // A replay with --record beside it, either way round: a game taken over from the replay is recorded there.
  if (argument_count == 5 && ((argument == "--replay" && std::string(arguments[3]) == "--record") ||
                              (argument == "--record" && std::string(arguments[3]) == "--replay"))) {
    // With --replay first, the file to play is arguments[2] and the one to write is arguments[4];
    // with --record first they swap.
    const bool replay_first = argument == "--replay";
    // The replay is opened first, so when it fails the program ends before the second file is set
    // up.
    if (platform_replay_from(arguments[replay_first ? 2 : 4]) == 0) platform_exit(1);
    platform_take_over_to(arguments[replay_first ? 4 : 2]);
    return;
  }
  if (argument_count == 3 && (argument == "--record" || argument == "--replay")) {
    const char* file = arguments[2];
    // Either says why on its own when it cannot go on.
    const int ready = argument == "--record" ? platform_record_to(file) : platform_replay_from(file);
    if (ready == 0) platform_exit(1);
    return;
  }
  // This one flag picks the stream, the error line and the exit code: help that was asked for goes
  // to stdout with 0, a refusal to stderr with 2. An option with the wrong number of arguments,
  // such as --record alone, is refused here too.
  const bool asked = argument_count == 2 && (argument == "--help" || argument == "-h");
  std::FILE* out = asked ? stdout : stderr;
  if (!asked) std::fprintf(out, "pavolta : argument inconnu « %s »\n", argument.c_str());
  const std::string settings = player_settings_folder();
  const std::string players = player_levels_folder();
  const std::string installed = installed_data_folder();
  // The eight %s take the arguments in order: the installed folder, the player's folder, then
  // three pairs of settings folder and file name. Each pair is printed with nothing between, which
  // is why the settings placeholder carries its own slash and the other two do not.
  std::fprintf(
      out,
      "Utilisation : pavolta [--help | --version | --levels [JEU]] [--record FICHIER | --replay FICHIER [--record "
      "SUITE]]\n"
      "Casse-briques : la souris guide la raquette, le bouton gauche lance la balle,\n"
      "Espace commence la partie, Échap la termine, Page préc./Page suiv. règlent la vitesse.\n"
      "Sans souris : les touches de part et d'autre de S (Q et D en AZERTY, A et D en QWERTY)\n"
      "guident la raquette, Espace lance la balle et tire ; M coupe ou rend tout le son.\n"
      "Manette : stick gauche ou croix pour la raquette, bouton du bas (A, croix) pour lancer et\n"
      "tirer, Start = Espace, bouton de gauche (X, carré) = C, bouton du haut (Y, triangle) = P,\n"
      "gâchettes hautes = Page préc./suiv., Back tenu une seconde = Échap ; débrancher la manette\n"
      "met le jeu en pause.\n"
      "\n"
      "Le jeu lit nivo1.zor, nivo2.zor, ... dans le dossier courant s'il y trouve nivo1.zor,\n"
      "sinon à côté du programme, sinon dans ses dossiers :\n"
      "  niveaux installés   %s\n"
      "  vos niveaux         %s  (un nivoN.zor y remplace celui du jeu)\n"
      "  réglage de vitesse  %s%s\n"
      "  niveau atteint      %s%s  (le titre propose d'y reprendre)\n"
      "  son coupé (M)       %s%s\n"
      "($XDG_DATA_HOME/pavolta/ et $XDG_CONFIG_HOME/pavolta/, par défaut sous ~/.local/share et ~/.config)\n"
      "\n"
      "  --help             affiche cette aide\n"
      "  --version          affiche la version\n"
      "  --levels           liste les jeux de niveaux\n"
      "  --levels JEU       joue le jeu de niveaux JEU (son nom, ou le dossier de ses niveaux)\n"
      "  --record FICHIER   joue en gardant la partie dans FICHIER\n"
      "  --replay FICHIER   rejoue la partie gardée dans FICHIER ; pendant la lecture, K ou Pause la met\n"
      "                     en pause, virgule et point reculent et avancent d'une image (virgule tenue :\n"
      "                     à l'envers), [ et ] (ou - et +) vont de 1/4 à 8 fois plus vite, Origine revient\n"
      "                     au début, un clic sur la frise du bas va à cette image, H montre la main (ce\n"
      "                     que la partie garde de l'image), F1 l'aide, Échap termine ; T vous rend la main\n"
      "  --replay FICHIER --record SUITE   la partie reprise avec T est gardée dans SUITE (sinon dans\n"
      "                     partie-reprise-N.pavrec du dossier courant, dit à l'écran)\n"
      "Une partie gardée se rejoue aussi sans fenêtre, en chiffres : pavolta-replay FICHIER\n",
      installed.empty() ? "(inconnu)" : installed.c_str(), players.empty() ? "(inconnu)" : players.c_str(),
      settings.empty() ? "(inconnu)/" : settings.c_str(), SPEED_FILE_NAME,
      settings.empty() ? "(inconnu)/" : settings.c_str(), REPRISE_FILE_NAME,
      settings.empty() ? "(inconnu)/" : settings.c_str(), SOUND_FILE_NAME);
  std::fflush(out);
  platform_exit(asked ? 0 : 2);
}
