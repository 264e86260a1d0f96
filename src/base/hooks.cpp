// Owns the hook table Hooks.  Filled only by the init functions that
// src/app calls at start-up; run by the layers that own each cascade.
#include "base/hooks.h"

#include <cstdio>

Hook_table Hooks = {
    {"case_removed", {}, 0},
    {"part_deleted", {}, 0},
    {"part_changed", {}, 0},
    {"reset", {}, 0},
    nullptr,
};

int hook_add(Hook_slot *slot, Hook_fn fn) {
  if (!slot || !fn) return -1;
  for (int i = 0; i < slot->count; i++)
    if (slot->fn[i] == fn) return 0;
  if (slot->count >= HOOK_MAX_FNS) {
    fprintf(stderr, "hook %s: no room for another function\n", slot->name);
    return -1;
  }
  slot->fn[slot->count++] = fn;
  return 0;
}

void hook_run(const Hook_slot *slot, int arg) {
  if (!slot) return;
  for (int i = 0; i < slot->count; i++) slot->fn[i](arg);
}

void redraw_all() {
  if (Hooks.redraw) Hooks.redraw();
}
