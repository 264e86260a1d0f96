// The effects of deleting variables (see var_delete.h).  Works on the part
// table and on the defaults of each part type through the part subsystem's
// attribute access; nothing is kept between calls.
#include "variables/var_delete.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/ccp.h"
#include "client/conect.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/modatr.h"
#include "parts/part_apply.h"
#include "parts/part_delete.h"
#include "variables/var_dependency.h"

namespace {

// Slots compared as whole numbers.
int slot(const float *a, int s) { return our_rint(a[s]); }

// These types can be created from either a scalar or a vector, so an id match on their creation
// variable counts only together with SLOT_CREATE_VARTYPE.
bool is_iso_like(int type) {
  return type == PART_ISOSURFACE || type == PART_PROFILE || type == PART_ELEVATED;
}

// Folds types 5 and 6 onto 0 and 1 so that callers compare with 0, 1 and 4 alone; other values
// pass through, so a tensor stays 4.
int flat_kind(int type) { return type == 5 ? 0 : type == 6 ? 1 : type; }

// The client id of case c's server variable sid: the first row holding it,
// else sid unchanged.
int client_id(int c, int sid) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].server_id[c] == sid) return Variables[r].id;
  return sid;
}

// An id in a slot is not proof of use: the size-by, creation type and part type decide whether the
// slot counts for this kind. Node size-by 1 goes with a scalar, 2 and above with a vector. A part
// without attributes uses nothing.
bool part_uses(const Part_rec *p, int kind, int id) {
  const float *a = p->attributes;
  if (!a) return false;
  const int type = p->type;
  if (kind == 1) {
    if (slot(a, SLOT_DISPLACE_BY) == id) return true;
    if (slot(a, SLOT_NODE_SIZE_BY) >= 2 && slot(a, SLOT_NODE_VARIABLE) == id) return true;
    if (slot(a, SLOT_CREATE_VARIABLE) == id &&
        (!is_iso_like(type) || slot(a, SLOT_CREATE_VARTYPE) == 1))
      return true;
  } else if (kind == 0) {
    if (slot(a, SLOT_NODE_SIZE_BY) == 1 && slot(a, SLOT_NODE_VARIABLE) == id) return true;
    if (slot(a, SLOT_CREATE_VARIABLE) == id &&
        (type == PART_CONTOUR || (is_iso_like(type) && slot(a, SLOT_CREATE_VARTYPE) == 0)))
      return true;
  } else if (kind == 4) {
    if (type == PART_TENSOR && slot(a, SLOT_CREATE_VARIABLE) == id) return true;
  }
  // Colour is tested for every kind, because the part stores a palette and not the variable's id.
  return part_colour_uses_variable(a, kind, id);
}

// The last active variable of the table of a kind (0 scalar, 1 vector, 4
// tensor) other than id, or -1.
int last_active(int kind, int id) {
  // There is no early exit, so a later row replaces an earlier match. Leaving out id keeps the
  // variable being deleted from being chosen as its own replacement.
  int found = -1;
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    const Variable_rec &v = Variables[r];
    if (v.active && flat_kind(v.type) == kind && v.id != id) found = v.id;
  }
  return found;
}

// Moves the creation variable of a contour-like default off a deleted
// scalar or vector.
void move_creation_variable(float *a, int kind, int id) {
  // Both slots are reset first, so when no other active scalar or vector exists the default ends
  // with variable -1 and creation type 0.
  a[SLOT_CREATE_VARTYPE] = 0;
  a[SLOT_CREATE_VARIABLE] = -1;
  // The deleted variable's own kind is tried first. Deleting vector 7 when only scalars 3 and 5
  // remain active finds no vector, then takes 5, the later row, and stores creation type 0.
  const int first = kind == 1 ? 1 : 0, second = kind == 1 ? 0 : 1;
  int v = last_active(first, id);
  int k = first;
  if (v < 0) {
    v = last_active(second, id);
    k = second;
  }
  if (v >= 0) {
    a[SLOT_CREATE_VARTYPE] = (float)k;
    a[SLOT_CREATE_VARIABLE] = (float)v;
  }
}

// Part number -1 addresses the defaults of a type; the last argument is 0 to read them and 1 to
// store them. A type whose defaults cannot be read is skipped.
void clean_defaults(int kind, int id) {
  static const int types[] = {PART_MODEL,    PART_EXTRACT, PART_BOUNDARY, PART_CONTOUR,
                              PART_ISOSURFACE, PART_CLIP,  PART_DISCRETE, PART_TRACE,
                              PART_PROFILE,  PART_ELEVATED, PART_ARROW,   PART_TENSOR};
  for (int type : types) {
    float a[PART_ATTR_SLOTS];
    if (part_attributes(-1, type, a, nullptr, nullptr, nullptr, 0) < 0) continue;
    const bool made_from = slot(a, SLOT_CREATE_VARIABLE) == id;
    if (made_from) {
      if (type == PART_CONTOUR && (kind == 0 || kind == 1)) {
        move_creation_variable(a, kind, id);
      } else if (is_iso_like(type) && ((kind == 1 && slot(a, SLOT_CREATE_VARTYPE) == 1) ||
                                       (kind == 0 && slot(a, SLOT_CREATE_VARTYPE) == 0))) {
        move_creation_variable(a, kind, id);
      } else if ((type == PART_TRACE || type == PART_ARROW) && kind == 1) {
        // The replacement here must be a vector too, so there is no fall back to scalars; -1 is
        // stored when none is left.
        a[SLOT_CREATE_VARIABLE] = (float)last_active(1, id);
      } else if (type == PART_TENSOR && kind == 4) {
        a[SLOT_CREATE_VARIABLE] = (float)last_active(4, id);
      }
    }
    if (part_colour_uses_variable(a, kind, id)) a[SLOT_COLORBY_PALETTE] = a[SLOT_COLORBY_SUBPALETTE] = 0;
    // Only the size-by and node type are cleared. The old id may stay in SLOT_NODE_VARIABLE, since
    // it is consulted only while size-by is nonzero.
    if (type != PART_TENSOR && slot(a, SLOT_NODE_VARIABLE) == id &&
        ((slot(a, SLOT_NODE_SIZE_BY) == 1 && kind == 0) ||
         (slot(a, SLOT_NODE_SIZE_BY) >= 2 && kind == 1)))
      a[SLOT_NODE_SIZE_BY] = a[SLOT_NODE_TYPE] = 0;
    if (kind == 1 && slot(a, SLOT_DISPLACE_BY) == id) {
      a[SLOT_DISPLACE_BY] = -1.0f;
      a[SLOT_DISPLACE_FACTOR] = 1.0f;
    }
    part_attributes(-1, type, a, nullptr, nullptr, nullptr, 1);
  }
}

}  // namespace

// The kind is ignored: the palette key and component are turned back into a variable id and that
// alone is compared. A key of 0 or less means no palette variable.
bool part_colour_uses_variable(const float *attributes, int, int id) {
  const int key = slot(attributes, SLOT_COLORBY_PALETTE);
  const int component = slot(attributes, SLOT_COLORBY_SUBPALETTE);
  if (key <= 0) return false;
  return from_palette_get_variable(key, component) == id;
}

// Collects the chosen variables, adds what the servers report as depending on them, then looks for
// a part using one of them. Returns 1 when no part does, else 0. ids and kinds must each have room
// for VAR_DELETE_MAX entries.
int var_not_used(int count, const int *rows, int *affected, int *nvars, int *ids, int *kinds) {
  *affected = 0;
  *nvars = 0;
  // Keeps each id once, so a dependent reported by several cases, or also chosen by the user, is
  // not repeated. Once the arrays are full, further ids are ignored.
  auto enter = [&](int id, int kind) {
    for (int k = 0; k < *nvars; k++)
      if (ids[k] == id) return;
    if (*nvars >= VAR_DELETE_MAX) return;
    ids[*nvars] = id;
    kinds[*nvars] = flat_kind(kind);
    (*nvars)++;
  };
  std::vector<int> chosen;
  for (int k = 0; k < count; k++) {
    // Rows arrive counted from 1, so row 1 is Variables[0]; inactive or out-of-range rows are
    // passed over.
    int r = rows[k] - 1;
    if (!Variables || r < 0 || r >= Var_avail_cnt || !Variables[r].active) continue;
    chosen.push_back(r);
    enter(Variables[r].id, Variables[r].type);
  }
  for (int c = 0; c < MAX_CASES; c++) {
    if (!Case_info[c].active || !Online[c + 1] || ccbroken(Isockt[c])) continue;
    std::vector<int> sids, skinds;
    // Each server knows a variable by its own id, and -1 means that this case lacks it, so the
    // request is built anew per case.
    for (int r : chosen)
      if (Variables[r].server_id[c] != -1) {
        sids.push_back(Variables[r].server_id[c]);
        skinds.push_back(flat_kind(Variables[r].type));
      }
    if (sids.empty()) continue;
    const int ch = Isockt[c];
    int n = 0;
    if (ccsstr(ch, "var depend list", 0) != 0 || ccsint(ch, (int)sids.size()) != 0 ||
        ccsinn(ch, sids.data(), (int)sids.size()) != 0 ||
        ccsinn(ch, skinds.data(), (int)skinds.size()) != 0 || ccrint(ch, 1, &n) != 0)
      continue;
    // The arrays come whatever the count; at most VAR_DELETE_ANSWER kept
    // (a longer one is drained by the receive and dropped).
    std::vector<int> got(VAR_DELETE_ANSWER), gkinds(VAR_DELETE_ANSWER);
    int ni = 0, nk = 0;
    const int a = ccrinn(ch, 1, got.data(), VAR_DELETE_ANSWER, &ni);
    // Both arrays are received before either result is tested, so the second does not stay unread
    // in the channel when the first fails.
    const int b = ccrinn(ch, 1, gkinds.data(), VAR_DELETE_ANSWER, &nk);
    if (a != 0 || b != 0) continue;
    // Entries of kind DEPEND_PART are not variables and are left out; the others are server ids,
    // translated to client ids before being entered.
    for (int k = 0; k < ni && k < nk; k++)
      if (gkinds[k] != DEPEND_PART) enter(client_id(c, got[k]), gkinds[k]);
  }
  for (int v = 0; v < *nvars && !*affected; v++)
    for (int i = 0; i < Num_p_loaded && parts[i]; i++) {
      // Groups are not examined themselves; their id slots are never compared.
      if (parts[i]->group) continue;
      if (part_uses(parts[i], kinds[v], ids[v])) {
        *affected = 1;
        break;
      }
    }
  set_dependency_to_variables(*nvars, ids, kinds);
  update_var_part_dependency();
  return *affected ? 0 : 1;
}

// Works in stages: note what each part needs, delete, modify the survivors, then clean the
// defaults. Separating the scan from the deletions keeps the walk over the part table undisturbed.
// Returns 1 when at least one part was deleted, else 0.
int modify_parts_delete_variable(int kind, int id, int, int) {
  struct Mark {
    int number;
    bool remove;
    int change;  // 1 node size-by, 2 colour-by, 4 displacement
    bool copy;
  };
  // Parts are remembered by number, not pointer, and looked up again before use, since a deletion
  // may have removed them meanwhile.
  std::vector<Mark> marks;
  for (int i = 0; i < Num_p_loaded && parts[i]; i++) {
    const Part_rec *p = parts[i];
    if (p->group || !p->attributes) continue;
    const float *a = p->attributes;
    const int type = p->type;
    const bool from = slot(a, SLOT_CREATE_VARIABLE) == id;
    const int vt = slot(a, SLOT_CREATE_VARTYPE);
    bool remove = false;
    int change = 0;
    if (kind == 0) {
      // A profile made from the scalar goes as an isosurface or an
      // elevated surface does: it could not be made again.
      remove = from && (type == PART_CONTOUR || (is_iso_like(type) && vt == 0));
      if (slot(a, SLOT_NODE_SIZE_BY) == 1 && slot(a, SLOT_NODE_VARIABLE) == id) change |= 1;
    } else if (kind == 4) {
      remove = from && type == PART_TENSOR;
    } else if (kind == 1) {
      remove = from && (type == PART_CONTOUR || type == PART_TRACE || type == PART_ARROW ||
                        (is_iso_like(type) && vt == 1));
      if (slot(a, SLOT_NODE_SIZE_BY) >= 2 && slot(a, SLOT_NODE_VARIABLE) == id) change |= 1;
      if (slot(a, SLOT_DISPLACE_BY) == id) change |= 4;
    }
    if (part_colour_uses_variable(a, kind, id)) change |= 2;
    if (remove || change) marks.push_back({p->number, remove, change, p->copy_of != 0});
  }
  int deleted = 0;
  // Pass 0 deletes the copies and pass 1 the other parts, so a copy goes before the part it was
  // made from.
  for (int pass = 0; pass < 2; pass++)
    for (const Mark &m : marks) {
      if (!m.remove || m.copy != (pass == 0) || !part_by_number(m.number)) continue;
      int rc = delete_part(m.number);
      if (rc == -1) printf("Error deleting a part from modify_parts_delete_variable!\n");
      if (rc == 1) deleted = 1;
    }
  // The list is refreshed once after all deletions, and only if one succeeded.
  if (deleted && Part_apply_windep.mainprt_list_refresh) Part_apply_windep.mainprt_list_refresh();
  for (const Mark &m : marks) {
    // Parts marked for removal are never modified, even when their deletion failed.
    if (m.remove || !m.change || !part_by_number(m.number)) continue;
    Part_rec *p = part_by_number(m.number);
    float a[PART_ATTR_SLOTS];
    char desc[PART_NAME_TEXT] = "";
    char *creation = nullptr;
    if (part_attributes(m.number, p->type, a, nullptr, desc, &creation, 0) < 0) {
      printf("Error modifying a part in modify_parts_delete_variable!\n");
      continue;
    }
    // The bits combine: a change of 3 clears both node sizing and colouring, and a single modatr
    // call then applies them together.
    if (m.change & 1) a[SLOT_NODE_SIZE_BY] = a[SLOT_NODE_TYPE] = 0;
    if (m.change & 2) a[SLOT_COLORBY_PALETTE] = a[SLOT_COLORBY_SUBPALETTE] = 0;
    if (m.change & 4) {
      a[SLOT_DISPLACE_BY] = -1.0f;
      a[SLOT_DISPLACE_FACTOR] = 1.0f;
    }
    if (modatr(m.number, a, desc, creation) < 0)
      printf("Error modifying a part in modify_parts_delete_variable!\n");
    free(creation);
  }
  // The defaults are cleaned even when no part was marked, so that parts created later do not
  // start from the deleted variable.
  clean_defaults(kind, id);
  return deleted;
}
