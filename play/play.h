// Play mechanics: paddle, ball, brick hits, ball loss and level end, capsules, missiles, atoms.
#pragma once

// ---- paddle
// The paddle step: pointer, the pending paddle bounce, clamp, drawing x and y.
void update_paddle();
// Holds paddle_x inside the field and puts a resting ball on the paddle.
void clamp_paddle();
// Repaints the paddle sprite (armed or plain), draws it translucent and records its width.
void draw_paddle();
// The small or the big paddle sprite, by big_paddle_bounces.
int paddle_sprite();

// ---- ball
// The ball step: move, paddle / atom / brick contacts, edges, level end, capsule, loss.
void update_ball();
// The ball's answer to a paddle contact; run from the paddle step.
void paddle_bounce();
// The ball of ball_kind, translucent.
void draw_ball();
// The sprite of the current ball kind.
int ball_sprite();

// ---- brick hits
// The first brick the ball touches (lowest index) is hit; at most one per frame.
void hit_bricks();
// Parks brick k beyond the bottom, counts it off unless indestructible, sound 3.
void remove_brick(int k);

// ---- ball loss and level end
// Requests the next level once no breakable brick stands.
void level_complete_test();
// Clears the power-ups and requests the reload of this level.
void handle_ball_loss();
// Big paddle, autopilot, free paddle, piercing ball, missiles and slow mode end; the small paddle gets its plain
// picture.
void clear_power_ups();

// ---- capsules
// The release roll for brick k.
void release_capsule(int k);
// Applies a pending catch, then the capsule falls, is drawn and tested against the paddle.
void capsule_step();
// Lowers the piercing ball, big paddle, free paddle and autopilot by one bounce, with their sounds.
void count_down_at_paddle_bounce();
// Counts brick k off the slow mode while the delay is 50; the last one reads the speed file again.
void count_down_at_brick_contact(int k);
// The reminder chimes of the autopilot and the free paddle.
void chime_step();

// ---- missiles
// Fires or flies the missile: bricks and atoms in its way, the top limit, then 20 pixels up.
void missile_step();

// ---- atoms
// Animation, paddle contacts, entries, drift and drawing of the six atoms.
void atom_step_all();
// Stores the ball's contact with every atom, idle ones too.
void test_ball_against_atoms();
// Counts the stored ball contacts; the fifth destroys the atom and throws the ball back.
void handle_atom_hits();
// Atom i goes idle, out of sight, with sound 17: touched by the paddle, the ball's fifth contact or a missile.
void remove_atom(int i);
