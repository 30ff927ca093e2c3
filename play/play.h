// Play mechanics: paddle, ball, brick hits, ball loss and level end, capsules, missiles, atoms.
#pragma once

// ---- paddle
void update_paddle();
// The paddle step: pointer, the pending paddle bounce, clamp, drawing x and y.
void clamp_paddle();
// Holds paddle_x inside the field and puts a resting ball on the paddle.
void draw_paddle();
// Repaints the paddle sprite (armed or plain), draws it translucent and records its width.
int paddle_sprite();
// The small or the big paddle sprite, by big_paddle_bounces.

// ---- ball
void update_ball();
// The ball step: move, paddle / atom / brick contacts, edges, level end, capsule, loss.
void paddle_bounce();
// The ball's answer to a paddle contact; run from the paddle step.
void draw_ball();
// The ball of ball_kind, translucent.
int ball_sprite();
// The sprite of the current ball kind.

// ---- brick hits
void hit_bricks();
// The first brick the ball touches (lowest index) is hit; at most one per frame.
void remove_brick(int k);
// Parks brick k beyond the bottom, counts it off unless indestructible, sound 3.

// ---- ball loss and level end
void level_complete_test();
// Requests the next level once no breakable brick stands.
void handle_ball_loss();
// Clears the power-ups and requests the reload of this level.
void clear_power_ups();
// Big paddle, autopilot, free paddle, piercing ball, missiles and slow mode end; the small paddle gets its plain
// picture.

// ---- capsules
void release_capsule(int k);
// The release roll for brick k.
void capsule_step();
// Applies a pending catch, then the capsule falls, is drawn and tested against the paddle.
void count_down_at_paddle_bounce();
// Lowers the piercing ball, big paddle, free paddle and autopilot by one bounce, with their sounds.
void count_down_at_brick_contact(int k);
// Counts brick k off the slow mode while the delay is 50; the last one reads the speed file again.
void chime_step();
// The reminder chimes of the autopilot and the free paddle.

// ---- missiles
void missile_step();
// Fires or flies the missile: bricks and atoms in its way, the top limit, then 20 pixels up.

// ---- atoms
void atom_step_all();
// Animation, paddle contacts, entries, drift and drawing of the six atoms.
void test_ball_against_atoms();
// Stores the ball's contact with every atom, idle ones too.
void handle_atom_hits();
// Counts the stored ball contacts; the fifth destroys the atom and throws the ball back.
void remove_atom(int i);
// Atom i goes idle, out of sight, with sound 17: touched by the paddle, the ball's fifth contact or a missile.
