// VRML scene writer (see vrml_scene.h).  Owns the state of the one file it
// writes at a time: open between the first and the last call of a
// sequence, the box of every point written so far and the groups written.
#include "output/vrml_scene.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/screen.h"
#include "base/whole_file.h"
#include "client/version.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/viewports.h"
#include "output/vrml_buffer.h"
#include "output/vrml_shapes.h"
#include "render/active.h"

namespace {

// Writes VRML text group by group into one file that may stay open across calls. vrml_disobj opens
// it on the first call that has active parts, then adds a group whose parts go through write_part
// to the shape writers. Those widen the box in S, from which write_trailer derives viewpoints and
// speed, so the trailer has to follow the last group. complete_file then commits the file, called
// for the step that equals count or by vrml_disobj_finish.
struct Vrml_file_state {
  int open = 0;          // 1 while a file is being written
  Whole_file file;       // the file, written beside its name until complete
  FILE *fp = nullptr;    // stream over it
  int first_step = 0;    // step number of the first call of the file
  int first_point = 1;   // 1 until the first point went into the box
  float box_min[3] = {-10, -10, -10};
  float box_max[3] = {10, 10, 10};
  int step_counter = 0;  // 0 snapshot; groups written for a sequence
};
Vrml_file_state S;

// Mirror factors of slots 15..21.
const int Mirror_factor[7][3] = {{1, 1, -1}, {1, -1, 1},  {-1, 1, 1},  {-1, -1, 1},
                                 {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1}};

void write_header(const char *name, bool sequence) {
  FILE *fp = S.fp;
  time_t now = time(nullptr);
  char when[64] = "";
  ctime_r(&now, when);
  when[strcspn(when, "\n")] = '\0';
  fprintf(fp, "#VRML V2.0 utf8\n");
  fprintf(fp, "WorldInfo {\n  title \"%s\"\n  info \"Written %s by Quivane %s\"\n}\n\n", name, when,
          QUIVANE_VERSION_STRING);
  fprintf(fp, "Background {\n  skyColor %g %g %g\n}\n", baccol[0], baccol[1], baccol[2]);
  // The trailer's ROUTE addresses the switch as TRANSIENT, so a sequence has to name it here.
  fprintf(fp, sequence ? "DEF TRANSIENT Switch { \n" : "Switch { \n");
  fprintf(fp, "  whichChoice 0\n\n  choice [\n");
}

void write_trailer() {
  FILE *fp = S.fp;
  fprintf(fp, "  ] # End for Switch choice\n} # End for Switch statement \n\n");
  const float *m = S.box_min, *M = S.box_max;
  float c[3];
  for (int k = 0; k < 3; k++) c[k] = (float)(((double)m[k] + (double)M[k]) * 0.5);
  // Each view backs off by twice the larger of the two extents it faces. With the starting box of
  // -10 to 10 the extents are 20 and the centre 0, so the front view stands at z = 40 and the
  // speed is 60 / 15 = 4.
  const float dx = M[0] - m[0], dy = M[1] - m[1], dz = M[2] - m[2];
  const float f = 2.0f;
  const float half_pi = 1.570795f;
  struct View {
    float x, y, z;
    const char *orientation;
    float angle;
    const char *description, *close;
  } views[6] = {
      {c[0], c[1], c[2] + f * std::max(dx, dy), "  orientation 0 1 0 0\n", 0, "front", "}\n"},
      {c[0] + f * std::max(dy, dz), c[1], c[2], "  orientation 0 1 0 %f\n", half_pi, "right", "}\n"},
      {c[0], c[1], c[2] - f * std::max(dx, dy), "  orientation 0 1 0 3.14159\n", 0, "back", "}\n"},
      {c[0] - f * std::max(dy, dz), c[1], c[2], "  orientation 0 1 0 %f\n", -half_pi, "left", "}\n"},
      {c[0], c[1] + f * std::max(dx, dz), c[2], "  orientation 1 0 0 %f\n", -half_pi, "top", "}\n"},
      {c[0], c[1] - f * std::max(dx, dz), c[2], "  orientation 1 0 0 %f\n", half_pi, "bottom", "}\n\n"},
  };
  for (const View &v : views) {
    fprintf(fp, "Viewpoint {\n  position  %f %f %f\n", v.x, v.y, v.z);
    // The orientation string is itself the format; those of front and back hold no conversion, so
    // their angle is ignored.
    fprintf(fp, v.orientation, v.angle);
    fprintf(fp, "  description \"%s\"\n%s", v.description, v.close);
  }
  const float speed = (float)(((double)dx + (double)dy + (double)dz) / 15.0);
  fprintf(fp, "NavigationInfo {\n  type [\"EXAMINE\" \"ANY\"]\n  speed %g\n}\n\n", speed);
  // A snapshot keeps the counter at 0 and has no TRANSIENT or TOUCH node for the routes to join.
  if (S.step_counter != 0) {
    fprintf(fp,
            "DEF Cycle Script {\n  eventOut  SFInt32   selection\n  eventOut  MFString  outString\n"
            "  eventIn   SFTime    inTime\n  field     SFInt32   current   0\n"
            "  url       \"vrmlscript:function inTime(value) {\n");
    // Choices count from 0: with three groups the test is against 2, and clicks show 1, 2, then 0
    // again.
    fprintf(fp, "    current = (current == %d) ? 0 : current+1;\n", S.step_counter - 1);
    fprintf(fp,
            "    selection = current;\n    outString[0] = selection;\n    outString[1] = value;\n"
            "    } \"\n  directOutput      FALSE\n}\n\n");
    fprintf(fp, "ROUTE Cycle.selection TO TRANSIENT.set_whichChoice\nROUTE TOUCH.touchTime TO Cycle.inTime\n\n");
  }
}

// Writes the trailer and puts the file under its name; the writer is idle
// afterwards.  1, or -1 when the file could not be written.
int complete_file() {
  write_trailer();
  // Tested before the commit, so that a file with failed writes is discarded instead of put under
  // its name.
  const bool ok = !ferror(S.fp);
  S.fp = nullptr;
  int result = ok && whole_file_commit(&S.file) == 0 ? 1 : -1;
  if (!ok) whole_file_discard(&S.file);
  if (result < 0) fprintf(stderr, "E>vrml_disobj: writing VRML output file `%s'.\n", S.file.target.c_str());
  // Cleared on failure too, so the next call opens a new file instead of using the null stream.
  S.open = 0;
  return result;
}

// The part at index i inside its transform, itself and its mirror copies.
void write_part(int i) {
  const Part_rec *p = parts[i];
  FILE *fp = S.fp;
  fprintf(fp, "        DEF Part%04d Transform {\n          # scale 1 1 1\n          # rotate 0 0 0\n"
              "          # translate 0 0 0\n          children [\n", p->number);
  const float *a = p->attributes;
  const float ambient[3] = {a[SLOT_LIGHT_DIFF], a[SLOT_LIGHT_DIFF], a[SLOT_LIGHT_DIFF]};
  const float diffuse[3] = {a[SLOT_RGB_R], a[SLOT_RGB_G], a[SLOT_RGB_B]};
  const float specular[3] = {a[SLOT_LIGHT_HINT], a[SLOT_LIGHT_HINT], a[SLOT_LIGHT_HINT]};
  const float emissive[3] = {0, 0, 0};
  // The shape writers print the material from Vrml_info, so it is stored before the loop.
  // Shininess 50 becomes 0.5, opaqueness 0.75 gives transparency 0.25.
  store_vrml_info(ambient, diffuse, specular, emissive, a[SLOT_LIGHT_SHIN] / 100.0f,
                  1.0f - a[SLOT_OPAQUENESS]);
  const bool solid = p->solid_built != 0;
  // Pass -1 is the part itself; pass m from 0 reads slot SLOT_MIRROR_Z + m and row m of
  // Mirror_factor, so slot order and table must agree. Pass 3 negates x and y.
  for (int m = -1; m < 7; m++) {
    if (m >= 0 && our_rint(a[SLOT_MIRROR_Z + m]) == 0) continue;
    const int *f = m < 0 ? nullptr : Mirror_factor[m];
    const int fx = f ? f[0] : 1, fy = f ? f[1] : 1, fz = f ? f[2] : 1;
    if (solid)
      add_vrml_solid_object(fp, i, fx, fy, fz, S.box_min, S.box_max, &S.first_point);
    else
      add_vrml_line_object(fp, i, fx, fy, fz, S.box_min, S.box_max, &S.first_point);
  }
  fprintf(fp, "          ] # End for Transform children\n        } # End for Transform Part%04d\n",
          p->number);
}

}  // namespace

int vrml_disobj_open() { return S.open; }

int vrml_disobj_finish() {
  if (!S.open) return 0;
  vrml_info_dealloc();
  return complete_file();
}

int vrml_disobj(const char *name, int step, int count) {
  // False for a snapshot and for a sequence's last call alike; if no earlier call opened the file,
  // that last step is written as a snapshot.
  const bool sequence = step != count;
  if (Num_active_objects <= 0) {
    fprintf(stderr, "N>  No VRML file output due to no active parts.\n");
    // The last call of a sequence still completes what the file holds.
    if (!sequence && S.open) return vrml_disobj_finish();
    return 1;
  }
  if (!S.open) {
    FILE *fp = nullptr;
    if (whole_file_open(&S.file, name) == 0) fp = whole_file_stream(&S.file);
    if (!fp) {
      disperr(whole_file_failure_text(&S.file, name, errno).c_str());
      whole_file_discard(&S.file);
      vrml_info_dealloc();
      return -1;
    }
    S.fp = fp;
    S.open = 1;
    S.first_step = step;
    S.first_point = 1;
    // The first group's first point replaces this box; if no point is ever written it stays, and
    // the viewpoints still get a distance.
    for (int k = 0; k < 3; k++) {
      S.box_min[k] = -10;
      S.box_max[k] = 10;
    }
    S.step_counter = sequence ? 1 : 0;
    write_header(name, sequence);
  } else {
    // Later groups widen the box instead of restarting it, so the viewpoints take in the earlier
    // steps as well.
    S.first_point = 0;
    S.step_counter++;
  }
  FILE *fp = S.fp;
  fprintf(fp, "    Group {  # time step = %d\n      children [\n", step);
  // USE needs an earlier DEF, so the first group written defines the sensor. Its step can be above
  // 1 when earlier calls had no active parts.
  if (S.step_counter != 0)
    fprintf(fp, step == S.first_step ? "        DEF TOUCH TouchSensor { }\n" : "        USE TOUCH\n");
  for (int k = 0; k < Num_active_objects; k++) {
    const int i = Active_objects[k];
    if (i < 0 || i >= Num_p_loaded || !parts[i] || !parts[i]->attributes) continue;
    write_part(i);
  }
  fprintf(fp, "      ] # End for Group children\n    } # End for Group; time step = %d\n\n", step);
  vrml_info_dealloc();
  if (sequence) return 1;
  return complete_file();
}
