// The catalogue of the built-in pictures and sounds, stated here only: each picture's number by
// what it shows, every picture in registration order with its size, and every sound's format and
// length. The asset generator draws and synthesises from it, the game registers and names its
// pictures by it, and the tests hold the generated files against it.
#pragma once

// ---- picture numbers
constexpr int PICTURE_FIRST_BRICK = 1;        // brick types 1..7 are painted with pictures 1..7
constexpr int PICTURE_FIRST_LATE_BRICK = 19;  // brick types 8..11 with pictures 19..22
constexpr int PICTURE_PIERCING_BALL = 1108;   // grey
constexpr int PICTURE_TITLE_BALL = 1109;      // gold
constexpr int PICTURE_SPARE_BALL = 1110;      // magenta, never painted
constexpr int PICTURE_BALL = 1111;            // cyan
constexpr int PICTURE_SMALL_PADDLE = 2012;
constexpr int PICTURE_BIG_PADDLE = 2013;
constexpr int PICTURE_MISSILE = 3014;
constexpr int PICTURE_CAPSULE_BLEU = 3015;
constexpr int PICTURE_CAPSULE_JAUNE = 3016;
constexpr int PICTURE_CAPSULE_ROSE = 3017;
constexpr int PICTURE_CAPSULE_ROUGE = 3018;
constexpr int PICTURE_CAPSULE_OR = 3023;
constexpr int PICTURE_CAPSULE_VIOLET = 3024;
constexpr int PICTURE_SMALL_ARMED_PADDLE = 3025;
constexpr int PICTURE_BIG_ARMED_PADDLE = 3026;
constexpr int PICTURE_FIRST_ATOM_FRAME = 4027;  // animation frames 1..15 are 4027..4041
constexpr int ATOM_FRAME_COUNT = 15;
constexpr int PICTURE_FIRST_ATOM_HIT = 4043;  // hit stages 1..5 are 4043..4047
constexpr int ATOM_HIT_STAGE_COUNT = 5;       // the fifth ball contact bursts the atom

// The capsule pictures by capsule kind 1..6 (bleu, jaune, rose, rouge, or, violet); 0 for none.
constexpr int PICTURE_OF_CAPSULE[7] = {0,
                                       PICTURE_CAPSULE_BLEU,
                                       PICTURE_CAPSULE_JAUNE,
                                       PICTURE_CAPSULE_ROSE,
                                       PICTURE_CAPSULE_ROUGE,
                                       PICTURE_CAPSULE_OR,
                                       PICTURE_CAPSULE_VIOLET};

// ---- the pictures, in registration order
struct PictureSpec {
  int number;
  int width, height;  // pixels
};

constexpr PictureSpec PICTURE_SPECS[] = {
    {1, 32, 16},
    {2, 32, 16},
    {3, 32, 16},
    {4, 32, 16},
    {5, 32, 16},
    {6, 32, 16},
    {7, 32, 16},
    {19, 32, 16},
    {20, 32, 16},
    {21, 32, 16},
    {22, 32, 16},
    {PICTURE_PIERCING_BALL, 32, 32},
    {PICTURE_TITLE_BALL, 32, 32},
    {PICTURE_SPARE_BALL, 32, 32},
    {PICTURE_BALL, 32, 32},
    {PICTURE_SMALL_PADDLE, 48, 16},
    {PICTURE_BIG_PADDLE, 96, 16},
    {PICTURE_MISSILE, 16, 16},
    {PICTURE_CAPSULE_BLEU, 32, 32},
    {PICTURE_CAPSULE_JAUNE, 32, 32},
    {PICTURE_CAPSULE_ROSE, 32, 32},
    {PICTURE_CAPSULE_ROUGE, 32, 32},
    {PICTURE_CAPSULE_OR, 32, 32},
    {PICTURE_CAPSULE_VIOLET, 32, 32},
    {PICTURE_SMALL_ARMED_PADDLE, 48, 16},
    {PICTURE_BIG_ARMED_PADDLE, 96, 16},
    {4027, 32, 32},
    {4028, 32, 32},
    {4029, 32, 32},
    {4030, 32, 32},
    {4031, 32, 32},
    {4032, 32, 32},
    {4033, 32, 32},
    {4034, 32, 32},
    {4035, 32, 32},
    {4036, 32, 32},
    {4037, 32, 32},
    {4038, 32, 32},
    {4039, 32, 32},
    {4040, 32, 32},
    {4041, 32, 32},
    {4043, 64, 64},
    {4044, 64, 64},
    {4045, 64, 64},
    {4046, 64, 64},
    {4047, 64, 64},
};
constexpr int PICTURE_SPEC_COUNT = sizeof PICTURE_SPECS / sizeof PICTURE_SPECS[0];

// ---- the sounds, 1 to 17 in order
struct SoundSpec {
  int number;
  int rate;        // samples per second
  int bits;        // 8 (unsigned) or 16 (signed)
  int hundredths;  // length in hundredths of a second
};

constexpr SoundSpec SOUND_SPECS[] = {
    {1, 22050, 8, 80},   {2, 11025, 8, 25},   {3, 22050, 16, 22},  {4, 22050, 8, 22},  {5, 22050, 8, 56},
    {6, 22050, 8, 39},   {7, 22050, 8, 17},   {8, 22050, 16, 40},  {9, 22050, 16, 78}, {10, 22050, 8, 130},
    {11, 22050, 8, 69},  {12, 22050, 8, 11},  {13, 11025, 8, 314}, {14, 22050, 8, 30}, {15, 22050, 16, 145},
    {16, 22050, 16, 96}, {17, 22050, 16, 23},
};
constexpr int SOUND_SPEC_COUNT = sizeof SOUND_SPECS / sizeof SOUND_SPECS[0];
