// Roads on a model read through the File menu (see journey_geom.h).
// (GoogleTest before the X headers, whose macros clash with its names)
#include <gtest/gtest.h>

#include "journey_geom.h"

#include <Xm/MessageB.h>

#include <cstdlib>
#include <sstream>

#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "data/ui/data_windep.h"
#include "data/ui/plot3d_dialog.h"
#include "harness.h"
#include "model/part_table.h"
#include "palette/ui/color_panel.h"
#include "query/ui/qintr_probequery_intf.h"
#include "state/ui/backup_dialog.h"
#include "state/ui/context_dialog.h"
#include "ui/command_dialog.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/mainwin_state.h"
#include "ui/message_window.h"
#include "ui/prompt.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace qtest {

// Drives the client's dialogs with the pointer and keys to load models, colour and probe parts,
// and save state, then reads back what the client holds or wrote. A dialog step typically opens a
// menu entry, waits until the dialog is up, fills its fields, clicks, and requires that no X
// toolkit error was noted. Loading goes in two stages, first a reader dialog and then a part
// loader, so the load functions build on the read functions. The assertions leave only the
// function they stand in, so a caller must check for a fatal failure before going on. The
// functions at the end turn part records and VRML or OBJ text into plain counts and lists for
// comparison.
void JourneyModelRoad::read_case(const std::string &dir, const std::string &file) {
  menu("File", {"Data (Reader)..."});
  ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "the Data Reader is not up";
  choose(Fileselect_format_optmen, "Case");
  type_into(Fileselect_path_text, dir, false);
  type_into(Fileselect_geom_text, file, false);
  click(Fileselect_okay_but);
  ASSERT_EQ(xt_take_error(), "");
  ASSERT_TRUE(wait_for([] { return up(File_genericdata_dialog); })) << "the part loader is not up";
}

void JourneyModelRoad::load_model(const std::string &dir, const std::string &file) {
  read_case(dir, file);
  // A failed assertion in read_case returns only from read_case. Without this check the clicks
  // below would go to a part loader that never came up.
  if (HasFatalFailure()) return;
  click(showing(File_genericdata_dialog, "DataGenericLoadAll"));
  ASSERT_EQ(xt_take_error(), "");
  // The absence of a toolkit error does not show that anything was loaded, so the part count is
  // checked too.
  ASSERT_GT(Num_p_loaded, 0);
  click(showing(File_genericdata_dialog, "DataGenericUnstClose"));
  ASSERT_TRUE(wait_for([] { return !up(File_genericdata_dialog); }));
}

// Stops once the grid and solution are read, with the part loader still up and no part created.
// load_plot3d carries on from there.
void JourneyModelRoad::read_plot3d(const std::string &dir, const std::string &grid,
                                   const std::string &solution) {
  menu("File", {"Data (Reader)..."});
  ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "the Data Reader is not up";
  choose(Fileselect_format_optmen, "PLOT3D");
  type_into(Fileselect_path_text, dir, false);
  type_into(Fileselect_geom_text, grid, false);
  type_into(Fileselect_result_text, solution, false);
  click(Fileselect_okay_but);
  ASSERT_EQ(xt_take_error(), "");
  // The pointer is tested first because the dialog may not have been created yet while the wait is
  // polling.
  ASSERT_TRUE(wait_for([] { return File_plot3ddata_dialog && up(File_plot3ddata_dialog); }))
      << "the PLOT3D part loader is not up";
  click(File_plot3dread_but);
  ASSERT_EQ(xt_take_error(), "");
  // The creation form becoming sensitive is taken as the sign that the read gave something to make
  // parts from.
  ASSERT_TRUE(wait_for([] { return XtIsSensitive(File_plot3dcreatby_form); })) << "nothing read";
}

void JourneyModelRoad::load_plot3d(const std::string &dir, const std::string &grid,
                                   const std::string &solution) {
  read_plot3d(dir, grid, solution);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // One zone is chosen at once; several are chosen with the pointer.
  const int zones = (int)xm_list_items(File_plot3dzones_list).size();
  ASSERT_GE(zones, 1);
  if (zones > 1) click_rows(File_plot3dzones_list, 1, zones);
  click(showing(File_plot3ddata_dialog, "Plot3dCreate"));
  ASSERT_EQ(xt_take_error(), "");
  // Num_p_loaded is the total, not the number just added, so this holds only when no part was
  // loaded before the call.
  ASSERT_EQ(Num_p_loaded, zones) << "one part a zone";
  click(showing(File_plot3ddata_dialog, "Plot3dClose"));
  ASSERT_TRUE(wait_for([] { return !up(File_plot3ddata_dialog); }));
}

void JourneyModelRoad::select_all_parts() {
  // The row count is taken before the menu is used, and the selection must then match it.
  const int rows = (int)xm_list_items(Main_part_list).size();
  menu("Edit", {"Part", "Select All"});
  ASSERT_EQ((int)main_list_selected_numbers().size(), rows);
}

void JourneyModelRoad::colour_by(const std::string &variable) {
  feature(0);
  ASSERT_TRUE(wait_for([] { return Featintr_colvar_list && up(Featintr_colvar_list); }));
  ASSERT_TRUE(click_row_ending(Featintr_colvar_list, variable));
  // The search for the update button starts two parents above the list, since the button is not
  // inside the list itself.
  click(showing(XtParent(XtParent(Featintr_colvar_list)), "PartIntrClrUpdtButton"));
  ASSERT_EQ(xt_take_error(), "");
}

// Leaves the probe set to pick with the 'p' key but does no picking. The caller still has to put
// the pointer on the graphics area and type the key.
void JourneyModelRoad::probe_with_the_p_key(const std::string &variable) {
  feature(PROBE_PANEL_FEATURE);
  ASSERT_TRUE(wait_for([] { return Featintr_probeq_form && up(Featintr_probeq_form); }));
  ASSERT_TRUE(click_row_ending(Featintr_probeqvar_list, variable));
  choose(Featintr_probeqaction_optmen, "Surface Pick");
  ASSERT_EQ(xt_take_error(), "");
  // The method menu is looked up only after the action is chosen, so the one used is the one
  // showing at that moment.
  choose(showing(Featintr_probeq_form, "QIntrProbeQMethodOptionMenu"), "Pick (Use 'p')");
  ASSERT_EQ(xt_take_error(), "");
}

// Call this before the click that brings the prompt up. That click may not return while the client
// waits for an answer, so the reply has to be waiting in the event loop already.
void JourneyModelRoad::okay_prompt_when_up() {
  meanwhile([] { return Main_prompt_dialog && up(Main_prompt_dialog); }, [] {
    // XtNameToWidget follows the dotted names level by level from the dialog, so a change to a
    // widget name on this path breaks the lookup.
    click(XtNameToWidget(Main_prompt_dialog, "olpf.olpfo.Okay"));
  });
}

// Like okay_prompt_when_up, to be set up before the action that raises the warning. The button is
// fetched by its role in the Motif message box, so its label does not matter.
void JourneyModelRoad::okay_warning_when_up() {
  meanwhile([] { return Warn_dialog && up(Warn_dialog); }, [] {
    click(XmMessageBoxGetChild(Warn_dialog, XmDIALOG_OK_BUTTON));
  });
}

Widget JourneyModelRoad::button_labelled(Widget root, const std::string &label) {
  // The label must match in full, and only widgets that show are considered. Of several matches
  // the first is returned.
  const std::vector<Widget> found =
      showing_widgets(root, [&label](Widget w) { return xm_label_text(w) == label; });
  return found.empty() ? nullptr : found.front();
}

void JourneyModelRoad::expect_same_scene(const Pixels &want, const Pixels &got,
                                         const std::string &what) {
  const long off = pixels_off(want, got, 16);
  // pixels_off gives -1 for pictures that cannot be compared, which would pass the upper limit
  // below, so the lower limit is needed as well.
  EXPECT_GE(off, 0) << what << ": the pictures cannot be compared";
  // The allowance grows with the picture: 1000 x 800 pixels may have 400 that differ.
  EXPECT_LE(off, (long)want.w * want.h / 2000) << what << ": " << off << " pixels differ";
}

long JourneyModelRoad::shown_pixels(const Pixels &p) {
  if (!p.ok()) return 0;
  // The corner pixel stands for the background, so the count means something only if nothing is
  // drawn there. bg points into p's own pixels, and any difference at all from it counts.
  const unsigned char *bg = p.at(0, 0);
  return count_pixels(p, 0, 0, 1, 1, [bg](const unsigned char *c) {
    return c[0] != bg[0] || c[1] != bg[1] || c[2] != bg[2];
  });
}

std::string JourneyModelRoad::messages() { return text_of(Main_textport); }

void JourneyModelRoad::save_context_from_menu(const std::string &context) {
  menu("File", {"Save", "Context..."});
  ASSERT_TRUE(wait_for([] { return up(Context_save_dialog); })) << "the context dialog is not up";
  type_into(Context_filename_text, context, false);
  click(showing(Context_save_dialog, "ContextSaveOk"));
  ASSERT_EQ(xt_take_error(), "");
  ASSERT_TRUE(wait_for([] { return !up(Context_save_dialog); })) << "the context dialog stays up";
}

void JourneyModelRoad::save_full_backup_from_menu(const std::string &info, const std::string &folder) {
  menu("File", {"Save", "Full Backup..."});
  ASSERT_TRUE(wait_for([] { return up(Bkup_save_dialog); })) << "the backup dialog is not up";
  type_into(Bkup_saveinfofile_text, info, false);
  type_into(Bkup_savebendfile_text, folder, false);
  click(showing(Bkup_save_dialog, "BkupSaveOk"));
  ASSERT_EQ(xt_take_error(), "");
  ASSERT_TRUE(wait_for([] { return !up(Bkup_save_dialog); })) << "the backup dialog stays up";
}

void JourneyModelRoad::command_line(const std::string &line) {
  menu("File", {"Command..."});
  ASSERT_TRUE(wait_for([] { return up(Command_dialog); })) << "the Command dialog is not up";
  // Return is left on here, unlike in the file dialogs, because it is what submits the line. The
  // error check comes before the dialog is dismissed.
  type_into(Cmd_entry_text, line);
  ASSERT_EQ(xt_take_error(), "") << line;
  click(Cmd_dismiss_but);
  ASSERT_TRUE(wait_for([] { return !up(Command_dialog); })) << "the Command dialog stays up";
}

Part_counts part_counts(const Part_rec *p) {
  Part_counts c;
  c.name = p->name;
  c.number = p->number;
  c.nodes = p->node_count;
  for (int e = 0; e < p->element_count; e++)
    c.elements += p->elem_offsets[e + 1] - p->elem_offsets[e] >= 2;
  return c;
}

std::vector<Part_counts> shown_part_counts() {
  std::vector<Part_counts> out;
  for (int i = 0; i < Num_p_loaded; i++)
    if (!parts[i]->group) out.push_back(part_counts(parts[i]));
  return out;
}

// The numbers of text between from and to, commas taken as blanks.
static std::vector<float> numbers_between(const std::string &text, size_t from, size_t to) {
  std::string part = text.substr(from, to - from);
  for (char &c : part)
    if (c == ',') c = ' ';
  std::istringstream in(part);
  std::vector<float> v;
  std::string w;
  while (in >> w) v.push_back(strtof(w.c_str(), nullptr));
  return v;
}

// Scans for each "Shape {" and finds the fields by searching onward from it. It relies on the
// exact spelling and spacing of the written text and is no general VRML parser.
std::vector<Vrml_shape> vrml_shapes(const std::string &text) {
  std::vector<Vrml_shape> out;
  for (size_t at = text.find("Shape {"); at != std::string::npos; at = text.find("Shape {", at + 1)) {
    Vrml_shape s;
    // The part number is read from the comment after the shape's opening: "Shape { # 12" gives 12.
    s.part = atoi(text.c_str() + text.find('#', at) + 1);
    const size_t end = text.find("} # end Shape", at);
    const size_t geometry = text.find("geometry ", at);
    s.faces = text.compare(geometry, 23, "geometry IndexedFaceSet") == 0;
    const size_t colour = text.find("color [", at);
    // Colours are optional. Comparing with the shape's end keeps a shape without them from taking
    // those of the next shape.
    if (colour < end) s.colours = numbers_between(text, colour + 7, text.find(']', colour));
    const size_t point = text.find("point [", at);
    s.points = numbers_between(text, point + 7, text.find(']', point));
    const size_t index = text.find("coordIndex [", at);
    // Collects indices until a -1 closes the entry: "0, 1, 2, -1, 2, 3, -1" gives {0, 1, 2} and
    // {2, 3}. Indices with no -1 after them are not kept.
    std::vector<int> entry;
    for (float v : numbers_between(text, index + 12, text.find(']', index))) {
      // Comparing floats for equality works here because -1 is held exactly.
      if (v == -1) {
        s.entries.push_back(entry);
        entry.clear();
      } else {
        entry.push_back((int)v);
      }
    }
    out.push_back(s);
  }
  return out;
}

std::vector<std::string> vrml_groups(const std::string &text) {
  static const std::string head = "    Group {  # time step = ";
  std::vector<std::string> out;
  for (size_t at = text.find(head); at != std::string::npos;) {
    // A group runs up to the next heading, and the last one to the end of the text with whatever
    // follows it. Text before the first heading is dropped.
    const size_t next = text.find(head, at + 1);
    out.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return out;
}

Obj_counts obj_counts(const std::string &text) {
  Obj_counts c;
  std::istringstream in(text);
  std::string l;
  int group = 0;
  while (std::getline(in, l)) {
    // The blank after the letter matters: it keeps "vn" and "vt" lines out of the vertex count.
    if (l.rfind("v ", 0) == 0)
      c.vertices++;
    else if (l.rfind("g Part_", 0) == 0)
      group = atoi(l.c_str() + 7);
    else if (l.rfind("f ", 0) == 0 || l.rfind("l ", 0) == 0)
      c.elements[group]++;
  }
  return c;
}

}  // namespace qtest
