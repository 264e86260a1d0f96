// The emitter list the trace panel and the detail editor's trace section
// share, without a display or a server: the list filled from a trace
// part's entities with the last one shown, several parts making the form
// insensitive, entity counts refused by kind, entities deleted by the
// selected positions and recorded, and the refusals of adding entities and
// of the interactive toggle.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "derived/derived_road.h"
#include "flow/emitters.h"
#include "flow/trace_dlog.h"
#include "model/part_attr.h"
#include "record_capture.h"
#include "test_parts.h"

namespace {

// What the fake interfaces were asked to show.
struct Shown {
  std::vector<std::string> list;
  int selected = -1;
  int sensitive = -1;
  int emit_from = -1, count1 = -1, count2 = -1;
  int interactive = 0;
};
Shown Seen[2];
std::map<int, std::vector<int>> Selection;  // list code -> selected part numbers

template <int Ui>
void install(Trace_ui_hooks *h) {
  h->exists = [] { return 1; };
  h->list_fill = [](int n, char *const *texts) {
    Seen[Ui].list.assign(texts, texts + n);
    Seen[Ui].selected = -1;
  };
  // Selecting an entry shows it, as the editor's list callback does.
  h->list_select = [](int position) {
    Seen[Ui].selected = position;
    trace_emitattr_refresh(position, Ui == TRACE_UI_EDITOR ? TRACE_LIST_EDITOR : TRACE_LIST_MAIN);
  };
  h->emitter_form_sensitive = [](int on) { Seen[Ui].sensitive = on; };
  h->show_entity = [](int from, int c1, int c2) {
    Seen[Ui].emit_from = from, Seen[Ui].count1 = c1, Seen[Ui].count2 = c2;
  };
  h->interactive = [] { return Seen[Ui].interactive; };
  h->set_interactive = [](int on) { Seen[Ui].interactive = on; };
  if (Ui == TRACE_UI_PANEL) h->list_fill = nullptr, h->list_select = nullptr;  // the panel has no list
}

int fake_selection(int code, int *count, int **internal, int **numbers) {
  const std::vector<int> &sel = Selection[code];
  *count = (int)sel.size();
  *internal = nullptr;
  *numbers = nullptr;
  if (sel.empty()) return 0;
  *numbers = static_cast<int *>(malloc(sizeof(int) * sel.size()));
  for (size_t k = 0; k < sel.size(); k++) (*numbers)[k] = sel[k];
  return 1;
}

class TraceEmitterList : public testing::Test {
 protected:
  void SetUp() override {
    qtest::clear_parts();
    Derived_road_calls = Derived_road_hooks{};
    Derived_road_calls.redraw = [] {};
    Derived_road_calls.make_part = [](int) {};
    Emitter_entity_counter = Emitter_detail_entity_counter = 1;
    saved_selection_ = part_selected_parts_windep;
    part_selected_parts_windep = fake_selection;
    saved_ui_[0] = Trace_ui[0];
    saved_ui_[1] = Trace_ui[1];
    install<TRACE_UI_PANEL>(&Trace_ui[TRACE_UI_PANEL]);
    install<TRACE_UI_EDITOR>(&Trace_ui[TRACE_UI_EDITOR]);
    Seen[0] = Seen[1] = Shown{};
    Selection.clear();
  }
  void TearDown() override {
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
    part_selected_parts_windep = saved_selection_;
    Trace_ui[0] = saved_ui_[0];
    Trace_ui[1] = saved_ui_[1];
    trace_emit_fields_windep = nullptr;
    Derived_road_calls = Derived_road_real_calls;
    qtest::clear_parts();
  }
  // Trace part `number` of one new group: points at x = 0, 1, ... (n of
  // them), then a rake of 5 points; its traces none.
  static Part_rec *trace_part(int number, int points) {
    Part_rec *p = qtest::add_part({number, 0, PART_TRACE, "t", -1, {}, false});
    int pos = -1;
    char name[EMITTER_NAME_LEN] = "";
    EXPECT_EQ(new_emitter(&pos, name), 1);
    for (int k = 0; k < points; k++) {
      const float v[3] = {(float)k, 0, 0};
      EXPECT_EQ(add_bydetailto_emitter(pos, EMIT_POINT, 1, 1, v), 1);
    }
    const float rake[6] = {0, 0, 0, 1, 1, 1};
    EXPECT_EQ(add_bydetailto_emitter(pos, EMIT_RAKE, 5, 1, rake), 1);
    resize_part_array(Part_cross[number], PA_EMITTERS, 1, 0);
    p->emitter_group_ids[0] = Last_emitter_group->id;
    p->emitter_group_count = 1;
    return p;
  }
  // The error text a call showed ("" none).
  template <typename F>
  static std::string error_of(F f) {
    testing::internal::CaptureStderr();
    f();
    const std::string err = testing::internal::GetCapturedStderr();
    const size_t at = err.rfind("ERROR: ");
    if (at == std::string::npos) return "";
    std::string msg = err.substr(at + 7);
    if (!msg.empty() && msg.back() == '\n') msg.pop_back();
    return msg;
  }

  int (*saved_selection_)(int, int *, int **, int **) = nullptr;
  Trace_ui_hooks saved_ui_[2];
};

TEST_F(TraceEmitterList, OnePartListsItsEntitiesAndShowsTheLast) {
  trace_part(3, 2);
  Selection[TRACE_LIST_EDITOR] = {3};
  const int numbers[1] = {3};
  trace_emitterlist_refresh(1, numbers);
  ASSERT_EQ(Seen[TRACE_UI_EDITOR].list.size(), 3u);
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].list[0], "Cursor at 0.000000 0.000000 0.000000");
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].list[1], "Cursor at 1.000000 0.000000 0.000000");
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].list[2],
            "Line at 0.000000 0.000000 0.000000    1.000000 1.000000 1.000000  5 emitters");
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].selected, 2);
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].sensitive, 1);
  // The last entity, a rake, is shown as "Line" with its count.
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].emit_from, 1);
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].count1, 5);
  // Entity 0 is a point: "Cursor".
  trace_emitattr_refresh(0, TRACE_LIST_EDITOR);
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].emit_from, 0);

  // The panel shows the last entity of the main list's one trace part.
  Selection[TRACE_LIST_MAIN] = {3};
  trace_emitter_list_show(TRACE_UI_PANEL, 1, numbers);
  EXPECT_EQ(Seen[TRACE_UI_PANEL].emit_from, 1);
  EXPECT_EQ(Seen[TRACE_UI_PANEL].count1, 5);
}

TEST_F(TraceEmitterList, SeveralPartsOrNoGroupShowNoEntity) {
  trace_part(3, 1);
  trace_part(4, 1);
  qtest::add_part({5, 0, PART_TRACE, "no group", -1, {}, false});
  const int both[2] = {3, 4};
  Seen[TRACE_UI_EDITOR].interactive = 1;
  trace_emitterlist_refresh(2, both);
  EXPECT_TRUE(Seen[TRACE_UI_EDITOR].list.empty());
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].sensitive, 0);
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].emit_from, -1);
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].interactive, 0) << "no entity: the toggle goes off";
  const int lone = 5;
  EXPECT_EQ(error_of([&] { trace_emitterlist_refresh(1, &lone); }),
            "Could not get list of emitters for this part.");
  // The defaults list nothing and keep the form usable.
  const int defaults = -1;
  trace_emitterlist_refresh(1, &defaults);
  EXPECT_TRUE(Seen[TRACE_UI_EDITOR].list.empty());
  EXPECT_EQ(Seen[TRACE_UI_EDITOR].sensitive, 1);
}

TEST_F(TraceEmitterList, CountChangesAreRefusedByKind) {
  trace_part(3, 1);  // entity 0 a point, 1 a rake
  qtest::add_part({7, 0, PART_MODEL, "group", -1, {}, true});
  Selection[TRACE_LIST_EDITOR] = {3};
  Emitter_group_rec *g = nullptr;
  ASSERT_EQ(find_emitter(part_by_number(3)->emitter_group_ids[0], &g, nullptr), 1);
  struct Case {
    bool surface;  // the rake made a surface rake
    int entity, kind, count1, count2;
    const char *message;  // "" none
  };
  static const Case cases[] = {
      {false, 1, EMIT_RAKE, 1, 0, "Must specify 2 or more points to emit from a line."},
      {false, 1, EMIT_NET, 4, 4, ""},  // the plane form's fields do not fit a rake
      {true, 1, EMIT_RAKE, 9, 0, "Emitters created using Pick Surface can not be changed."},
      {false, 0, EMIT_PART, 99, 0, ""},  // a point has no part
      {false, 5, EMIT_RAKE, 9, 0, ""},   // no such entity
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    g->entities->next->kind = c.surface ? EMIT_SURF_RAKE : EMIT_RAKE;
    EXPECT_EQ(error_of([&] { trace_emitter_chng(c.entity, c.kind, c.count1, c.count2); }),
              c.message);
    EXPECT_EQ(g->entities->next->count1, 5);
    EXPECT_EQ(g->entities->count1, 1);
  }
  // The part id of a part entity must name an existing part, not a group.
  g->entities->kind = EMIT_PART;
  g->entities->count1 = 3;
  EXPECT_EQ(error_of([] { trace_emitter_chng(0, EMIT_PART, 42, 0); }),
            "Specified part to emit from does not exist.");
  EXPECT_EQ(error_of([] { trace_emitter_chng(0, EMIT_PART, 7, 0); }),
            "Grouped parts cannot be used as emitters.");
  EXPECT_EQ(g->entities->count1, 3);
  // Two parts selected: nothing happens.
  Selection[TRACE_LIST_EDITOR] = {3, 7};
  EXPECT_EQ(error_of([] { trace_emitter_chng(1, EMIT_RAKE, 1, 0); }), "");
}

TEST_F(TraceEmitterList, DeleteTakesTheSelectedPositionsAndRecordsThem) {
  trace_part(3, 3);  // points 0, 1, 2 and the rake 3
  trace_part(4, 1);
  Selection[TRACE_LIST_MAIN] = {3, 4};
  const int positions[2] = {3, 0};
  EXPECT_EQ(error_of([&] { trace_emit_delete(2, positions, TRACE_LIST_MAIN); }),
            "Can't delete emitters from more than one part or a part group.");
  EXPECT_EQ(get_number_emitters_in_part(3), 4);

  Selection[TRACE_LIST_MAIN] = {3};
  const std::vector<std::string> lines = qtest::split_lines(
      qtest::recorded_lines([&] { trace_emit_delete(2, positions, TRACE_LIST_MAIN); }));
  ASSERT_EQ(get_number_emitters_in_part(3), 2);
  int kind = 0, n = 0, m = 0;
  ASSERT_EQ(emitter_entity_detail(3, 0, &kind, &n, &m, 0), 1);
  EXPECT_EQ(kind, EMIT_POINT);
  const std::vector<std::string> tail = {"ptrace: select_emitter_begin", " 0 3",
                                         "ptrace: select_emitter_end", "ptrace: delete_emitter"};
  ASSERT_GE(lines.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), tail);
  // The panel shows the part's last entity afterwards, a point.
  EXPECT_EQ(Seen[TRACE_UI_PANEL].emit_from, 0);
  // A position past the end deletes nothing more.
  const int beyond = 9;
  EXPECT_EQ(error_of([&] { trace_emit_delete(1, &beyond, TRACE_LIST_MAIN); }),
            "Error deleting emitter from part.");
}

TEST_F(TraceEmitterList, AddAndInteractiveRefusals) {
  trace_part(3, 1);
  trace_part(4, 1);
  qtest::add_part({6, 0, PART_MODEL, "block", -1, {}, false});
  trace_emit_fields_windep = [](int, int *from, int *c1, int *c2) {
    *from = 0, *c1 = *c2 = 0;
    return 1;
  };
  EXPECT_EQ(error_of([] { trace_create_add_emitter(); }),
            "Please select a particle trace part to add another emitter to.");
  Selection[TRACE_LIST_EDITOR] = {6};
  EXPECT_EQ(error_of([] { trace_create_add_emitter(); }),
            "Please select a particle trace part to add another emitter to.");
  EXPECT_EQ(get_number_emitters_in_part(3), 2);

  struct Case {
    std::vector<int> selection;
    const char *message;
  };
  static const Case cases[] = {
      {{}, "Please select an existing trace part to make interactive."},
      {{3, 4}, "Please select only one trace part to make interactive."},
      {{6}, "Only particle trace parts can be made interactive."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    Selection[TRACE_LIST_MAIN] = c.selection;
    Seen[TRACE_UI_PANEL].interactive = 1;
    Seen[TRACE_UI_EDITOR].interactive = 0;
    EXPECT_EQ(error_of([] { trace_interactive_emitter(TRACE_LIST_MAIN, -1, 0); }), c.message);
    // Nothing runs: both toggles show it.
    EXPECT_EQ(Seen[TRACE_UI_PANEL].interactive, 0);
    EXPECT_EQ(Seen[TRACE_UI_EDITOR].interactive, 0);
  }
  // A part whose last entity is a part emitter is refused by the engine.
  Emitter_group_rec *g = nullptr;
  ASSERT_EQ(find_emitter(part_by_number(3)->emitter_group_ids[0], &g, nullptr), 1);
  g->entities->next->kind = EMIT_PART;
  Selection[TRACE_LIST_MAIN] = {3};
  Seen[TRACE_UI_PANEL].interactive = 1;
  EXPECT_EQ(error_of([] { trace_interactive_emitter(TRACE_LIST_MAIN, -1, 0); }),
            "Interactive emitter can not be a part emitter element.");
  EXPECT_EQ(Seen[TRACE_UI_PANEL].interactive, 0);
}

}  // namespace
