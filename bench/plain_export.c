/* The strip export written the plain way, in C, as the yardstick of the
 * whole process `spftool export FILE OUT.bmp` (export_process.sh): the
 * sprite file read with Allegro's packed-file reader, every frame of the
 * strip composed one after another, each object turned in a rotation
 * square of its own and stretched into the frame, and the strip written by
 * Allegro's save_bmp. It writes the same picture as spftool does. */
#include <allegro.h>
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#define FRAMES 256
#define MAX_OBJECTS 255

typedef struct {
  short x[FRAMES], y[FRAMES];
  unsigned char angle[FRAMES], stretch[FRAMES], visible[FRAMES], flip[FRAMES];
  BITMAP *picture; /* NULL without one */
} Object;

static Object objects[MAX_OBJECTS];
static int count;
static int corners[4]; /* the export rectangle: x1, y1, x2, y2 */

static int fail(const char *what) {
  fprintf(stderr, "plain_export: %s\n", what);
  return 1;
}

static int get16(PACKFILE *f) { return (short)pack_igetw(f); }

static void skip(PACKFILE *f, int n) { pack_fseek(f, n); }

/* The stream: the object count, the export rectangle, the frames' names,
 * then each object's name, path, frame records and picture. Whatever
 * follows the last object is left unread. */
static int readdocument(const char *path) {
  PACKFILE *f = pack_fopen(path, "rp");
  int i, frame, x, y;
  if (!f) return 0;
  count = pack_igetl(f);
  if (count < 0 || count > MAX_OBJECTS) return 0;
  for (i = 0; i < 4; i++) corners[i] = pack_igetl(f);
  for (frame = 0; frame < FRAMES; frame++) skip(f, pack_getc(f));
  for (i = 0; i < count; i++) {
    Object *o = &objects[i];
    skip(f, pack_getc(f));
    skip(f, pack_igetw(f));
    for (frame = 0; frame < FRAMES; frame++) {
      o->x[frame] = get16(f);
      o->y[frame] = get16(f);
      o->angle[frame] = pack_getc(f);
      o->stretch[frame] = pack_getc(f);
      o->visible[frame] = pack_getc(f);
      o->flip[frame] = pack_getc(f);
    }
    if (pack_getc(f) == 0) continue;
    {
      const int w = pack_igetl(f), h = pack_igetl(f);
      o->picture = create_bitmap(w, h);
      if (!o->picture) return 0;
      for (y = h - 1; y >= 0; y--)
        for (x = 0; x < w; x++) {
          const int r = pack_getc(f), g = pack_getc(f), b = pack_getc(f);
          putpixel(o->picture, x, y, makecol(r, g, b));
        }
    }
  }
  pack_fclose(f);
  return 1;
}

/* The object turned about its centre in a square as wide as its diagonal,
 * the square then stretched and centred on the object's position; sizes in
 * extended precision, truncated. */
static int placeobject(BITMAP *target, const Object *o, int frame, int originx, int originy) {
  const int w = o->picture->w, h = o->picture->h;
  const int side = (int)sqrtl((long double)w * w + (long double)h * h);
  const long double s = (long double)o->stretch[frame] / 100;
  const int size = (int)(side * s);
  const int left = (int)(o->x[frame] - side * 0.5L * s), top = (int)(o->y[frame] - side * 0.5L * s);
  BITMAP *square = create_bitmap(side, side);
  if (!square) return 0;
  clear_to_color(square, bitmap_mask_color(square));
  if (o->flip[frame])
    rotate_sprite_v_flip(square, o->picture, side / 2 - w / 2, side / 2 - h / 2, itofix(o->angle[frame]));
  else
    rotate_sprite(square, o->picture, side / 2 - w / 2, side / 2 - h / 2, itofix(o->angle[frame]));
  if (size > 0) stretch_sprite(target, square, originx + left, originy + top, size, size);
  destroy_bitmap(square);
  return 1;
}

int main(int argc, char **argv) {
  int left, top, w, h, frame, i;
  BITMAP *strip, *cell;
  if (argc != 3) return fail("usage: plain_export FILE.spf OUT.bmp");
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return fail("Allegro cannot start");
  set_color_depth(32);
  if (!readdocument(argv[1])) return fail("the sprite file cannot be read");
  left = MIN(corners[0], corners[2]);
  top = MIN(corners[1], corners[3]);
  w = abs(corners[0] - corners[2]);
  h = abs(corners[1] - corners[3]);
  strip = create_bitmap(FRAMES * w, h);
  cell = create_bitmap(w, h);
  if (!strip || !cell) return fail("there is not enough memory");
  for (frame = 0; frame < FRAMES; frame++) {
    clear_to_color(cell, makecol(0, 0, 0));
    for (i = 0; i < count; i++)
      if (objects[i].picture && objects[i].visible[frame] && !placeobject(cell, &objects[i], frame, -left, -top))
        return fail("there is not enough memory");
    blit(cell, strip, 0, 0, frame * w, 0, w, h);
  }
  if (save_bmp(argv[2], strip, NULL) != 0) return fail("the strip cannot be written");
  return 0;
}
