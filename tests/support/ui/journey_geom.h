// Roads on a model read through the File menu: the model read and loaded
// through the real dialogs, its parts selected, coloured and deleted with
// the pointer, and the geometry files such a road writes read back by the
// test's own readers (VRML shapes and Wavefront counts), to be compared
// with the client's parts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "journey.h"

struct Part_rec;

namespace qtest {

class JourneyModelRoad : public JourneyTest {
 protected:
  // File > Data (Reader): the Case format, the folder and file typed, Okay;
  // the part loader opens on the file's parts.
  void read_case(const std::string &dir, const std::string &file);
  // As read_case, then every part built with Load All and the loader closed.
  void load_model(const std::string &dir, const std::string &file);
  // File > Data (Reader): the PLOT3D format, the folder, grid and solution
  // typed, Okay; in the PLOT3D part loader its settings as the server judged
  // them, Read Specified File: the loader shows the zones to build.
  void read_plot3d(const std::string &dir, const std::string &grid, const std::string &solution);
  // As read_plot3d, then every zone chosen, Create And Load Structured
  // Part, Close.
  void load_plot3d(const std::string &dir, const std::string &grid, const std::string &solution);
  // Every row of the main part list selected with Edit > Part > Select All.
  void select_all_parts();
  // The selected parts coloured by variable from the Colour panel (which
  // activates it).
  void colour_by(const std::string &variable);
  // The Probe panel up with variable picked in its list, the action
  // Surface Pick and the request method Pick (the p key) chosen.
  void probe_with_the_p_key(const std::string &variable);
  // The prompt the next click brings up answered with its Okay.
  static void okay_prompt_when_up();
  // The Warning question the next click brings up answered with its Okay.
  static void okay_warning_when_up();
  // The first showing button under root labelled label (nullptr: none).
  static Widget button_labelled(Widget root, const std::string &label);
  // Pictures of the same scene: at most one pixel in 2000 off by more than
  // 16 levels (smoothed edges); adds a failure naming what otherwise.
  static void expect_same_scene(const Pixels &want, const Pixels &got, const std::string &what);
  // Pixels of p that are not its background (its top-left corner's colour).
  static long shown_pixels(const Pixels &p);
  // The message window's text.
  static std::string messages();
  // File > Save > Context...: the file named, Okay, the dialog gone.
  static void save_context_from_menu(const std::string &context);
  // File > Save > Full Backup...: the information file and the server's
  // folder named, Okay, the dialog gone.
  static void save_full_backup_from_menu(const std::string &info, const std::string &folder);
  // A line typed into File > Command...'s entry with Return, the dialog
  // dismissed.
  static void command_line(const std::string &line);
};

// What the client shows of a part: its nodes, and its elements that a
// scene writer draws (two nodes or more).
struct Part_counts {
  std::string name;
  int number = 0, nodes = 0, elements = 0;
};
Part_counts part_counts(const Part_rec *p);
// Every part of the part table that is not a group, in table order.
std::vector<Part_counts> shown_part_counts();

// One shape of a VRML file: its part number, its points, colours and the
// entries of its index list (each ended by -1).
struct Vrml_shape {
  int part = 0;
  bool faces = false;
  std::vector<float> points, colours;
  std::vector<std::vector<int>> entries;
};
// Every shape of text (a whole file or one of its groups), in file order.
std::vector<Vrml_shape> vrml_shapes(const std::string &text);
// The text of each time-step group of a VRML file ("Group {  # time step
// = k"), in file order.
std::vector<std::string> vrml_groups(const std::string &text);

// A Wavefront OBJ file counted: its "v" lines, and each group's ("g
// Part_N") "f" and "l" lines by part number.
struct Obj_counts {
  int vertices = 0;
  std::map<int, int> elements;
};
Obj_counts obj_counts(const std::string &text);

}  // namespace qtest
