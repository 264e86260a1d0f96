// Emitter groups on disk (see emitter_file.h).
#include "flow/emitter_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "derived/derived_road.h"
#include "flow/surf_emitter.h"
#include "base/whole_file.h"
#include "render/active.h"

// Writes and reads the chain of emitter groups with their entities and picked points, in two
// layouts built from the same record functions. The archive section, reached through
// emitters_bkup, puts a 1 before a group or entity and a 0 after the last, and keeps ids, serials
// and the counters as they are. The emitter file has no such markers: the reader follows the next
// flags inside the records and gives fresh ids and serials, so a file can be added to groups
// already present. Groups are built off the chain, checked or renumbered, and only then passed to
// link_emitter_group. copy_emitters uses the same build, link and show steps without a file.
#define SECTION_VERSION 10.0f

namespace {

// ---- records, field by field ------------------------------------------------------

bool put_group(FILE *fp, const Emitter_group_rec *g, bool next) {
  // Pointers go out as 0/1 flags. The next flag comes from the caller rather than from g->next,
  // because save_emitters may write a selection whose last group still has a successor in memory.
  const int words[2] = {next ? 1 : 0, g->prev ? 1 : 0};
  char name[EMITTER_NAME_LEN] = {0};
  memcpy(name, g->name, EMITTER_NAME_LEN - 1);
  const int tail[4] = {g->id, 0, 0, 0};
  const int flags[3] = {g->display_list, g->visible, g->entities ? 1 : 0};
  return bkup_put_ints(fp, words, 2) && fwrite(name, 1, sizeof name, fp) == sizeof name &&
         bkup_put_ints(fp, tail, 3) && bkup_put_floats(fp, g->colour, 3) &&
         bkup_put_ints(fp, flags, 3);
}

// Reads a group record into g; *next and *entities tell whether another
// group and entities follow.
bool get_group(FILE *fp, Emitter_group_rec *g, int *next, int *entities) {
  // Reads the fields in exactly the order put_group wrote them. The flag for a previous group and
  // the last two tail words are read only to keep the stream in step; linking is left to the
  // caller.
  int words[2], tail[3], flags[3];
  if (!bkup_get_ints(fp, words, 2) || fread(g->name, 1, EMITTER_NAME_LEN, fp) != EMITTER_NAME_LEN ||
      !bkup_get_ints(fp, tail, 3) || !bkup_get_floats(fp, g->colour, 3) ||
      !bkup_get_ints(fp, flags, 3))
    return false;
  // The name is a fixed-width field from disk, so its last byte is forced to NUL whatever was
  // read.
  g->name[EMITTER_NAME_LEN - 1] = '\0';
  g->id = tail[0];
  g->display_list = flags[0];
  g->visible = flags[1] == 1 ? 1 : 0;
  *next = words[0];
  *entities = flags[2];
  // Written as a negated range test so that a NaN, for which both comparisons are false, is
  // refused as well.
  for (float c : g->colour)
    if (!(c >= 0.0f && c <= 1.0f)) return false;
  return true;
}

// Three ints, the twelve floats of p in one run, three ints; the last int tells get_entity whether
// an element list follows this record.
bool put_entity(FILE *fp, const Emitter_entity_rec *e) {
  const int head[3] = {e->next ? 1 : 0, e->kind, e->serial};
  const int tail[3] = {e->count1, e->count2, e->elements ? 1 : 0};
  return bkup_put_ints(fp, head, 3) && bkup_put_floats(fp, &e->p[0][0], 12) &&
         bkup_put_ints(fp, tail, 3);
}

// The surface kinds are tested as one range, so they must stay contiguous from EMIT_SURF_POINT to
// EMIT_SURF_NET. get_entity relies on this check when it later takes anything from EMIT_SURF_POINT
// upwards as a surface kind.
bool known_kind(int kind) {
  return kind == EMIT_POINT || kind == EMIT_RAKE || kind == EMIT_NET || kind == EMIT_PART ||
         (kind >= EMIT_SURF_POINT && kind <= EMIT_SURF_NET);
}

// Reads an entity record and, when it has one, its element list; false for
// a short read, an unknown kind, or element data that does not hold.
bool get_entity(FILE *fp, Emitter_entity_rec *e, int *next) {
  // The entity is filled in place and nothing is released here on failure. Callers append it to
  // its group first, so free_group disposes of a half-read one.
  int head[3], tail[3];
  if (!bkup_get_ints(fp, head, 3) || !bkup_get_floats(fp, &e->p[0][0], 12) ||
      !bkup_get_ints(fp, tail, 3))
    return false;
  *next = head[0];
  e->kind = head[1];
  e->serial = head[2];
  e->count1 = tail[0];
  e->count2 = tail[1];
  if (!known_kind(e->kind)) return false;
  const bool surface = e->kind >= EMIT_SURF_POINT;
  if (tail[2] == 0) return true;
  if (!surface) return false;  // only surface entities carry picked points
  int list[2];
  if (!bkup_get_ints(fp, list, 2)) return false;
  const int count = list[0];
  // The bound is checked before the count sizes an allocation.
  if (count < 0 || count > EMITTER_MAX_LIST_POINTS) return false;
  e->elements = static_cast<Emitter_element_list_rec *>(calloc(1, sizeof(Emitter_element_list_rec)));
  if (!e->elements) return false;
  if (count > 0) {
    e->elements->points = static_cast<float(*)[3]>(calloc((size_t)count, sizeof(float[3])));
    if (!e->elements->points) return false;
  }
  // Set only once the points are allocated, so a list never claims points it has no memory for.
  // With a count of 0, points stays null and the stream must hold just the closing 0.
  e->elements->count = count;
  return emitter_get_points(fp, e->elements->points, count);
}

// The point count goes ahead of the chunks so the reader can allocate once and then hold the chunk
// stream to that total.
bool put_element_list(FILE *fp, const Emitter_element_list_rec *l) {
  const int list[2] = {l->count, l->points ? 1 : 0};
  return bkup_put_ints(fp, list, 2) && emitter_put_points(fp, l->points, l->count);
}

// A group and its entities as the emitter file holds them (no markers).
bool put_file_group(FILE *fp, const Emitter_group_rec *g, bool next) {
  if (!put_group(fp, g, next)) {
    printf("Problem writing emitter to file.\n");
    return false;
  }
  for (const Emitter_entity_rec *e = g->entities; e; e = e->next) {
    if (!put_entity(fp, e)) {
      printf("Problem writing entity emitter to file.\n");
      return false;
    }
    if (e->elements && !put_element_list(fp, e->elements)) {
      printf("Problem writing entity emitter to file.\n");
      return false;
    }
  }
  return true;
}

// Zeroed memory matters: the null links, entities and elements let free_group take a record at any
// stage of being built.
Emitter_group_rec *new_group() {
  return static_cast<Emitter_group_rec *>(calloc(1, sizeof(Emitter_group_rec)));
}
Emitter_entity_rec *new_entity() {
  return static_cast<Emitter_entity_rec *>(calloc(1, sizeof(Emitter_entity_rec)));
}

// Frees the entities before the record that leads to them. The group must not be in the global
// chain, since nothing is unlinked here.
void free_group(Emitter_group_rec *g) {
  if (!g) return;
  free_emitter_entities(g->entities);
  free(g);
}

// Drops the list number that came from a file before building, then passes on whatever number the
// group holds after the build, so the build has to come first. An invisible group is built but not
// made active.
void show_group(Emitter_group_rec *g) {
  g->display_list = 0;
  build_emitter_object(g);
  if (g->visible == 1) active_emitter(g->id, g->display_list);
}

// Appends to g's chain after *last.
void append(Emitter_group_rec *g, Emitter_entity_rec **last, Emitter_entity_rec *e) {
  // *last is null for an empty chain, in which case e becomes the head; otherwise it goes behind
  // the current tail. Keeping the tail preserves file order without walking the chain.
  e->next = nullptr;
  (*last ? (*last)->next : g->entities) = e;
  *last = e;
}

// ---- the archive section --------------------------------------------------------------

bool fail_section() {
  // errno separates a failed system call from data that was read but refused; this works because
  // emitters_bkup clears errno before it starts.
  fprintf(stderr, "emitters_bkup: %s\n", errno ? strerror(errno) : "bad section data");
  return false;
}

// After the version, counters and pick request, a single group with two entities comes out as 1,
// group, 1, entity, 1, entity, 0, 0: the first 0 ends the entities, the second the groups.
bool save_section(FILE *fp) {
  const Surf_pick_request_rec &r = Surf_pick_request;
  const int words[9] = {Emitter_entity_counter, Emitter_detail_entity_counter, Surf_emitter_num,
                        r.exists, r.count, r.part, r.armed, r.counts[0], r.counts[1]};
  if (!bkup_put_float(fp, SECTION_VERSION) || !bkup_put_ints(fp, words, 9) ||
      !bkup_put_ints(fp, r.parents, MAX_PART_NUMBER))
    return false;
  for (const Emitter_group_rec *g = First_emitter_group; g; g = g->next) {
    if (!bkup_put_int(fp, 1) || !put_group(fp, g, g->next != nullptr)) return false;
    for (const Emitter_entity_rec *e = g->entities; e; e = e->next)
      if (!bkup_put_int(fp, 1) || !put_entity(fp, e) ||
          (e->elements && !put_element_list(fp, e->elements)))
        return false;
    if (!bkup_put_int(fp, 0)) return false;
  }
  return bkup_put_int(fp, 0);
}

// Ids of the groups read are 1..99 and distinct; entity ids distinct
// within their group.
bool group_holds(const Emitter_group_rec *g) {
  // Must run before g is linked, otherwise g would meet its own id in the global chain and be
  // refused.
  if (g->id < 1 || g->id > EMITTER_MAX_ID) return false;
  for (const Emitter_group_rec *h = First_emitter_group; h; h = h->next)
    if (h->id == g->id) return false;
  for (const Emitter_entity_rec *e = g->entities; e; e = e->next)
    for (const Emitter_entity_rec *f = e->next; f; f = f->next)
      if (f->serial == e->serial) return false;
  return true;
}

bool restore_section(FILE *fp) {
  float version;
  int words[9];
  // Read into a temporary so that a short read or a refused counter leaves the live pick request
  // untouched.
  std::vector<int> parents(MAX_PART_NUMBER);
  if (!bkup_get_float(fp, &version) || !bkup_get_ints(fp, words, 9) ||
      !bkup_get_ints(fp, parents.data(), MAX_PART_NUMBER))
    return false;
  // The entity counters start at 1, and words[4] becomes the number of parents in use, so it may
  // not exceed the array's size.
  if (words[0] < 1 || words[1] < 1 || words[4] < 0 || words[4] > MAX_PART_NUMBER) return false;
  Emitter_entity_counter = words[0];
  Emitter_detail_entity_counter = words[1];
  Surf_emitter_num = words[2];
  Surf_pick_request_rec &r = Surf_pick_request;
  r.exists = words[3];
  r.count = words[4];
  r.part = words[5];
  r.armed = words[6];
  r.counts[0] = words[7];
  r.counts[1] = words[8];
  memcpy(r.parents, parents.data(), sizeof r.parents);
  int marker;
  if (!bkup_get_int(fp, &marker)) return false;
  while (marker != 0) {
    if (marker != 1) return false;
    Emitter_group_rec *g = new_group();
    if (!g) return false;
    int next = 0, entities = 0;
    bool ok = get_group(fp, g, &next, &entities);
    Emitter_entity_rec *last = nullptr;
    int m = 0;
    // The assignment inside the condition makes a failed marker read end the loop with ok false,
    // while a 0 marker ends it with ok still true.
    while (ok && (ok = bkup_get_int(fp, &m)) && m != 0) {
      Emitter_entity_rec *e = m == 1 ? new_entity() : nullptr;
      // Receives the record's next flag but is not used: in the archive the markers decide where
      // the chain ends.
      int more;
      if (!e) {
        ok = false;
        break;
      }
      append(g, &last, e);
      ok = get_entity(fp, e, &more);
    }
    // Besides the id and serial checks, the group's entities flag must agree with what was
    // actually read: a group flagged as having none may not bring any, and the reverse.
    if (!ok || !group_holds(g) || (entities == 0) != (g->entities == nullptr)) {
      free_group(g);
      return false;
    }
    link_emitter_group(g);
    if (!bkup_get_int(fp, &marker)) return false;
    // The group's next flag and the marker after it state the same thing twice; a mismatch means
    // the stream is out of step.
    if ((next != 0) != (marker != 0)) return false;
  }
  return true;
}

// The head moves on before the group is deactivated and freed, so the chain never starts at a
// freed record. The id is needed by dea_emitter, hence the free comes last.
void reset_section() {
  while (First_emitter_group) {
    Emitter_group_rec *g = First_emitter_group;
    First_emitter_group = g->next;
    dea_emitter(g->id);
    free_group(g);
  }
  Last_emitter_group = nullptr;
  Emitter_entity_counter = Emitter_detail_entity_counter = 1;
}

}  // namespace

// Points go out in chunks, each a word count followed by that many floats, and a 0 closes the
// list. Two points that fit one chunk give 6, six floats, 0; no points give just 0.
bool emitter_put_points(FILE *fp, const float (*points)[3], int n) {
  float words[EMITTER_CHUNK_WORDS];
  int held = 0;
  for (int k = 0; k < n; k++) {
    // True when fewer than three words are free, so a point is never split across chunks; the
    // reader depends on this when it demands multiples of 3.
    if (held + 4 > EMITTER_CHUNK_WORDS + 1) {
      if (!bkup_put_int(fp, held) || !bkup_put_floats(fp, words, held)) return false;
      held = 0;
    }
    for (int c = 0; c < 3; c++) words[held++] = points[k][c];
  }
  if (held > 0 && (!bkup_put_int(fp, held) || !bkup_put_floats(fp, words, held))) return false;
  return bkup_put_int(fp, 0);
}

// points must have room for n. The list holds only if the closing 0 arrives exactly when n points
// are filled: with n = 2, a chunk of 6 then 0 succeeds, while a chunk of 3 then 0 fails.
bool emitter_get_points(FILE *fp, float (*points)[3], int n) {
  int filled = 0, words = 0;
  for (;;) {
    if (!bkup_get_int(fp, &words)) return false;
    if (words == 0) return filled == n;
    // Checked before the floats are read, so a chunk can overrun neither the chunk limit nor the
    // space left in points.
    if (words < 0 || words > EMITTER_CHUNK_WORDS || words % 3 != 0 || words / 3 > n - filled)
      return false;
    if (!bkup_get_floats(fp, &points[filled][0], words)) return false;
    filled += words / 3;
  }
}

// Returns 1 or -1. A null stream counts as failure for save and restore; reset does not use the
// stream, and other modes succeed without doing anything.
int emitters_bkup(FILE *fp, int mode) {
  errno = 0;
  switch (mode) {
    case BKUP_SAVE:
      return fp && save_section(fp) ? 1 : (fail_section(), -1);
    case BKUP_RESTORE:
      return fp && restore_section(fp) ? 1 : (fail_section(), -1);
    case BKUP_RESET:
      reset_section();
      return 1;
    default:
      return 1;
  }
}

// A negative count saves all groups; otherwise positions holds zero-based places in the chain.
// Returns before whole_file_commit leave the output uncommitted.
int save_emitters(const char *path, int count, const int *positions) {
  Whole_file w;
  FILE *fp = nullptr;
  if (!path || whole_file_open(&w, path) != 0 || !(fp = whole_file_stream(&w))) {
    printf("Couldn't open file %s.\n", path ? path : "");
    return -1;
  }
  if (count > 0 && !positions) return -1;
  if (!bkup_put_int(fp, EMITTER_FILE_VERSION)) {
    printf("Problem writing emitter to file.\n");
    return -1;
  }
  int k = 0, j = 0;
  for (const Emitter_group_rec *g = First_emitter_group; g; g = g->next, k++) {
    // One pass over the chain, so positions must be strictly ascending. With {0, 2} and three
    // groups, k = 0 is written with next set, k = 1 is skipped and k = 2 is written as the last.
    if (count >= 0 && (j >= count || positions[j] != k)) continue;
    const bool last = count >= 0 ? j + 1 == count : g->next == nullptr;
    if (count >= 0) j++;
    if (!put_file_group(fp, g, !last)) return -1;
  }
  // Selections left over were out of range, repeated or out of order: {2, 0} writes group 2 and
  // then never meets 0 again.
  if (count >= 0 && j < count) {
    printf("Problem writing emitter to file.\n");
    return -1;
  }
  if (whole_file_commit(&w) != 0) {
    printf("Problem writing emitter to file.\n");
    return -1;
  }
  return 1;
}

// Groups are added one at a time, so when a later one fails the earlier ones stay linked and
// shown, although the result is -1.
int restore_emitters(const char *path) {
  FILE *fp = read_stream_open(path, nullptr);
  if (!fp) {
    printf("Couldn't open file %s.\n", path ? path : "");
    return -1;
  }
  int version = 0, result = 1, read = 0;
  if (!bkup_get_int(fp, &version) || version != EMITTER_FILE_VERSION) {
    printf("Could not read emitter data\n");
    fclose(fp);
    return -1;
  }
  for (int next = 1; next;) {
    Emitter_group_rec *g = new_group();
    if (!g) {
      printf("Could not allocate emitter.\n");
      result = -1;
      break;
    }
    int entities = 0;
    if (!get_group(fp, g, &next, &entities)) {
      printf("Could not read emitter data\n");
      // No entity has been attached yet, so releasing the bare record is enough.
      free(g);
      result = -1;
      break;
    }
    Emitter_entity_rec *last = nullptr;
    // Starts from the group's entities flag, then get_entity replaces more with the next flag of
    // the record just read.
    for (int more = entities; more && result == 1;) {
      Emitter_entity_rec *e = new_entity();
      if (!e) {
        printf("Could not allocate entity emitter.\n");
        result = -1;
        break;
      }
      append(g, &last, e);
      if (!get_entity(fp, e, &more)) {
        printf("Problem reading entity emitter from file.\n");
        result = -1;
      }
    }
    // Asked for once per group, after the previous one has been linked.
    const int id = free_emitter_id();
    if (result == 1 && id < 0) {
      printf("Could not allocate emitter.\n");
      result = -1;
    }
    if (result != 1) {
      free_group(g);
      break;
    }
    g->id = id;
    // Serials from the file are cleared first so they cannot clash with the new ones. With the
    // counter at 7, three entities become 7, 8 and 9 and the counter ends at 10.
    for (Emitter_entity_rec *e = g->entities; e; e = e->next) e->serial = 0;
    for (Emitter_entity_rec *e = g->entities; e; e = e->next) {
      while (true) {
        bool used = false;
        for (const Emitter_entity_rec *f = g->entities; f; f = f->next)
          used = used || f->serial == Emitter_entity_counter;
        if (!used) break;
        Emitter_entity_counter++;
      }
      e->serial = Emitter_entity_counter++;
    }
    link_emitter_group(g);
    show_group(g);
    read++;
  }
  fclose(fp);
  // One redraw covers all groups added, including those read before a failure.
  if (read > 0) derived_redraw();
  return result;
}

// Merges the entities of the chosen groups into one new group. Positions are zero-based and,
// unlike in save_emitters, may come in any order or repeat, since the walk restarts at the head
// each time.
int copy_emitters(const char *name, int count, const int *positions) {
  if (!First_emitter_group) {
    printf("No emitters present !\n");
    return -1;
  }
  std::vector<Emitter_group_rec *> sources;
  for (int k = 0; k < count && positions; k++) {
    Emitter_group_rec *s = First_emitter_group;
    for (int i = 0; s && i < positions[k]; i++) s = s->next;
    if (positions[k] < 0 || !s) {
      printf("Problem finding emitter to copy.\n");
      return -1;
    }
    sources.push_back(s);
  }
  // Also reached when count is zero or negative or positions is null.
  if (sources.empty()) {
    printf("Problem finding emitter to copy.\n");
    return -1;
  }
  const int id = free_emitter_id();
  Emitter_group_rec *g = id > 0 ? new_group() : nullptr;
  if (!g) {
    printf("Could not allocate emitter.\n");
    return -1;
  }
  g->id = id;
  snprintf(g->name, sizeof g->name, "%.*s", EMITTER_NAME_LEN - 1, name ? name : "");
  // Colour and visibility come from the first source alone, so the order of positions matters
  // here.
  memcpy(g->colour, sources[0]->colour, sizeof g->colour);
  g->visible = sources[0]->visible;
  Emitter_entity_rec *last = nullptr;
  for (const Emitter_group_rec *s : sources)
    for (const Emitter_entity_rec *f = s->entities; f; f = f->next) {
      Emitter_entity_rec *e = new_entity();
      bool ok = e != nullptr;
      if (ok) {
        // Appended before its contents are copied, so the free_group on failure also reaches this
        // entity.
        append(g, &last, e);
        e->kind = f->kind;
        memcpy(e->p, f->p, sizeof e->p);
        e->count1 = f->count1;
        e->count2 = f->count2;
        e->serial = Emitter_entity_counter++;
      }
      if (ok && f->elements) {
        // The element list is duplicated rather than shared, so the copy and its source can be
        // freed independently.
        e->elements =
            static_cast<Emitter_element_list_rec *>(calloc(1, sizeof(Emitter_element_list_rec)));
        const int n = f->elements->count;
        ok = e->elements != nullptr;
        if (ok && n > 0) {
          e->elements->points = static_cast<float(*)[3]>(malloc((size_t)n * sizeof(float[3])));
          ok = e->elements->points != nullptr;
          if (ok) memcpy(e->elements->points, f->elements->points, (size_t)n * sizeof(float[3]));
        }
        if (ok) e->elements->count = n;
      }
      if (!ok) {
        printf("Could not allocate entity emitter.\n");
        free_group(g);
        return -1;
      }
    }
  link_emitter_group(g);
  show_group(g);
  derived_redraw();
  return 1;
}
