// The actions of the developer "test:" keywords that reach the folders above
// the client: rendering and view settings asked on the terminal, the
// requests that need the part list or the case files, and the developer
// reports and dumps. The interpreter (client/testcmd) matches the lines and
// calls these; test_lines_install puts them into its rows.
#include "app/test_lines.h"

#include <GL/gl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim/timeset.h"
#include "base/ccp.h"
#include "base/hooks.h"
#include "base/screen.h"
#include "client/cases.h"
#include "client/cmd_tables.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "client/testcmd.h"
#include "data/pbuild.h"
#include "model/annotation.h"
#include "model/case_files.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "output/wavefront.h"
#include "parts/periodic.h"
#include "query/query_report.h"
#include "render/display.h"
#include "render/display_list.h"
#include "render/display_toggles.h"
#include "render/disobj.h"
#include "render/hidden_line.h"
#include "render/solid.h"
#include "render/transparent.h"
#include "variables/var_bkup.h"
#include "variables/var_table.h"
#include "variables/var_time.h"
#include "render/redraw.h"
#include "derived/clip.h"
#include "variables/variables_dlog.h"
#include "view/frames.h"
#include "view/view_matrix.h"
#include "view/viewer_state.h"
#include "view/viewports.h"
#include "base/whole_file.h"

namespace {

// The parts of the main part list: its selected parts, or every listed
// part when none is selected.
std::vector<int> main_list_parts() {
  // Both arrays are filled through the hook and belong to this function afterwards. While the hook
  // is unset the pointers stay null and the result is an empty list, so callers have to cope with
  // no parts at all.
  std::vector<int> out;
  int count = 0, *internal = nullptr, *numbers = nullptr;
  if (part_selected_parts_windep) part_selected_parts_windep(0, &count, &internal, &numbers);
  if (numbers)
    for (int i = 0; i < count; i++) out.push_back(numbers[i]);
  // Only the part numbers are used. Both arrays are still released here, and freeing a null
  // pointer does nothing.
  free(internal);
  free(numbers);
  return out;
}

// Turns a part number into its record by way of Part_cross, which holds the row in parts for each
// number and a negative value for a number without a row. The range test has to come first because
// the number, typed or taken from a list, indexes Part_cross directly.
Part_rec *part_by_number(int number) {
  if (number < 0 || number >= MAX_PART_NUMBER || Part_cross[number] < 0) return nullptr;
  return parts[Part_cross[number]];
}

// Sends the number of parts followed by the part numbers in one integer array: parts 3 and 7 go
// out as 2, 3, 7. An empty list counts as done, while a negative result of the request becomes -1.
int order_2d(const char *) {
  std::vector<int> list = main_list_parts();
  if (list.empty()) return 1;  // nothing listed: nothing to send
  std::vector<int> values;
  values.push_back((int)list.size());
  values.insert(values.end(), list.begin(), list.end());
  return test_request_ints("order 2d part", values.data(), (int)values.size()) < 0 ? -1 : 1;
}

// "reload time": every case read from a case file rereads its time steps.
int reload_time(const char *) {
  for (int c = 0; c < MAX_CASES; c++) {
    // Online is indexed one higher than the other per-case arrays, so case c is looked up at c +
    // 1.
    if (!Case_info[c].active || Data_format[c] != 10 || Online[c + 1] != 1) continue;
    const int ch = Isockt[c];
    const char *name = Data_geom_file[c];
    int reply = 0;
    // The request goes out as the 16 characters of the keyword, then the file name without its
    // terminating zero, then one integer is read back. The || chain keeps that order and stops at
    // the first failing call, in which case the function returns before the client's own time sets
    // are touched.
    if (ccsstr(ch, "reload case time", 16) != 0 || ccsstr(ch, name, (int)strlen(name)) != 0 ||
        ccrint(ch, 1, &reply) != 0)
      return -1;
  }
  // The client's time sets are dropped and fetched again after the loop, when each selected case
  // has answered. Doing this earlier would fetch steps from before the reread.
  free_the_timesets();
  get_time_steps(0);
  redraw_all();
  return 1;
}

// Passes the typed number on unchanged; an error is reported only when no number could be read.
int painfull_read(const char *) {
  int mode = 0;
  if (!test_prompt_int("Enter 1 for slow read with comments allowed, 0 for fast read): ", &mode))
    return placom_bad_value("painfull_read");
  send_painfull_read(mode);
  return 1;
}

// Shared by the two rem_shared_bord keywords, which pass 1 or 0 from test_lines_install.
int shared_borders(int on) {
  Shared_border_removal = on;
  return 1;
}

// The message is printed before the flag is flipped, so it tests the old value: a flag that is set
// prints "off" and then becomes 0.
int reverse_normal(const char *) {
  fprintf(stderr, "Turning reverse normals %s\r\n", Reverse_normal ? "off" : "on");
  Reverse_normal = !Reverse_normal;
  return 1;
}

// Shows the current value, then stores the typed one. The global is written only after the prompt
// has succeeded, and any integer is accepted.
int skip_geometry(const char *) {
  fprintf(stderr, "current skip value = %d\n", Skip_geometry);
  int v = Skip_geometry;
  if (!test_prompt_int("Enter new value: ", &v)) return placom_bad_value("skip geometry");
  Skip_geometry = v;
  return 1;
}

// The value is read into a local and must be above zero, so a refused entry leaves
// Anim_aspect_ratio as it was.
int aspect_ratio(const char *) {
  fprintf(stderr, "The current aspect ratio = %f\r\n", Anim_aspect_ratio);
  float v = Anim_aspect_ratio;
  if (!test_prompt_float("Enter new aspect ratio: ", &v) || v <= 0)
    return placom_bad_value("aspect_ratio");
  Anim_aspect_ratio = v;
  return 1;
}

// Accepts 0 to 4; a number outside that range is refused before the global changes.
int curve_clip_tool(const char *) {
  int v = Curve_clip_tool;
  if (!test_prompt_int("Enter curve clip tool value: ", &v) || v < 0 || v > 4)
    return placom_bad_value("curve_clip_tool");
  Curve_clip_tool = v;
  return 1;
}

// Serves one_light with 0 and two_lights with 1. The toggle takes its value by address, hence the
// local copy.
int lights(int two) {
  int v = two;
  toggle_two_lights(&v, 1);
  fprintf(stderr, two ? "you are now using two light sources!\r\n" : "you are now using one light source!\r\n");
  return 1;
}

// Serves both wireframe keywords: 1 draws with lines, 0 with hollow polygons. The same argument
// picks the message.
int wireframe(int lines) {
  int v = lines;
  toggle_wireframe_mode(&v, 1);
  fprintf(stderr, lines ? "you are now using lines in wireframe mode!\r\n"
                        : "you are now using hollow polygons in wireframe mode!\r\n");
  return 1;
}

int performance(int on) {
  int v = on;
  toggle_performance_mode(&v, 1);
  fprintf(stderr, "you have turned performance mode %s!\r\n", on ? "ON" : "OFF");
  return 1;
}

// The resolution must be at least 1; zero and negative numbers are refused before the display
// function is called.
int point_cull(const char *) {
  int v = 0;
  if (!test_prompt_int("Enter resolution value: ", &v) || v < 1) return placom_bad_value("point_cull");
  point_display_distribution(&v, 1);
  return 1;
}

// Reads the present toggle, bias and factor with a last argument of 0 and writes them back with 1.
// All three prompts must succeed before the write, so an entry broken off halfway changes nothing.
// What the messages call the offset is held in factor.
int poly_offset(const char *) {
  int toggle = 0;
  float bias = 0, factor = 0;
  sleazy_hidden_line_values(&toggle, &bias, &factor, 0);
  fprintf(stderr, "The Sleazy hidden line toggle is set to %d\r\n", toggle);
  if (!test_prompt_int("Enter new toggle value: ", &toggle)) return placom_bad_value("poly_offset");
  fprintf(stderr, "current offset = %f, bias = %f\r\n", factor, bias);
  if (!test_prompt_float("Enter new offset and bias: ", &factor) || !test_prompt_float("", &bias))
    return placom_bad_value("poly_offset");
  sleazy_hidden_line_values(&toggle, &bias, &factor, 1);
  redraw_all();
  return 1;
}

// Asks for an angle strictly between 0 and 90 degrees, so both ends are refused. As with the
// hidden line values, a last argument of 0 reads the setting and 1 writes it.
int field_of_view(const char *) {
  float angle = 0;
  perspective_angle(&angle, 0);
  fprintf(stderr, "The current field of view angle = %f\r\n", angle);
  if (!test_prompt_float("Enter new angle: ", &angle) || angle <= 0 || angle >= 90)
    return placom_bad_value("field_of_view");
  perspective_angle(&angle, 1);
  // The viewport is adjusted after the new angle is stored and before the redraw, so that the
  // picture is drawn with both changes in place.
  fix_up_viewport(1);
  redraw_all();
  return 1;
}

// Three colour components in 0..1 asked on the terminal.
bool ask_rgb(float rgb[3]) {
  const char *text = "Enter r,g,b (0.0 to 1.0 range): ";
  // The prompt text is given for the first component only. Reading stops at the first missing or
  // out-of-range number, which can leave rgb partly filled, so callers must not use it after a
  // false result.
  for (int c = 0; c < 3; c++)
    if (!test_prompt_float(c ? "" : text, &rgb[c]) || rgb[c] < 0 || rgb[c] > 1) return false;
  return true;
}

// Gives one colour to all five tool shapes: plane, cylinder, cone, sphere and revolution tool.
int tools_color(const char *) {
  float c[3];
  if (!ask_rgb(c)) return placom_bad_value("tools_color");
  set_plane_color(c[0], c[1], c[2]);
  set_cylinder_color(c[0], c[1], c[2]);
  set_cone_color(c[0], c[1], c[2]);
  set_sphere_color(c[0], c[1], c[2]);
  set_revtool_color(c[0], c[1], c[2]);
  return 1;
}

int frames_colour(const char *) {
  float c[3];
  if (!ask_rgb(c)) return placom_bad_value("frames_color");
  frames_color(&c[0], &c[1], &c[2], 1);
  return 1;
}

int line_color(const char *) {
  float c[3];
  if (!ask_rgb(c)) return placom_bad_value("line_color");
  set_line_color(c[0], c[1], c[2]);
  return 1;
}

// The accepted range 0 to 5 matches the six choices printed here; a new layout needs both the text
// and the range check extended.
int standard_viewport(const char *) {
  fprintf(stderr,
          "Standard viewport configurations\r\n"
          "   one viewport                  = 0\r\n"
          "   two vertical                  = 1\r\n"
          "   two horizontal                = 2\r\n"
          "   four quad                     = 3\r\n"
          "   four with three on the side   = 4\r\n"
          "   four with three on the bottom = 5\r\n");
  int v = 0;
  if (!test_prompt_int(" Enter configuration: ", &v) || v < 0 || v > 5)
    return placom_bad_value("standard viewport");
  standard_viewport_layout(v);
  return 1;
}

// Loads the 256-entry colour ramp as a one-dimensional texture into the GL context that is current
// at the time of the call, and sets Texture_toggle.
int texture_setup(const char *) {
  unsigned char ramp[TEST_RAMP_ENTRIES * 3];
  test_texture_ramp(ramp);
  Texture_toggle = 1;
  // An alignment of 1 tells GL that the RGB triples are packed without padding at the end of a
  // row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Only level 0 is loaded below. The GL default for this filter expects mipmaps, and without them
  // the texture would be incomplete and have no effect, so a filter without mipmaps is set.
  glTexParameterf(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameterf(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexImage1D(GL_TEXTURE_1D, 0, 3, TEST_RAMP_ENTRIES, 0, GL_RGB, GL_UNSIGNED_BYTE, ramp);
  return 1;
}

int clip_plane2(const char *) {
  int on = 0;
  if (!test_prompt_int("second clip plane on = 1, or off = 0: ", &on)) return placom_bad_value("clip_plane2");
  // Any nonzero answer is stored as 1. Switching off ends here without asking for a part.
  Plane2_clipp_toggle = on ? 1 : 0;
  if (!on) return 1;
  int number = 0, flag = 0;
  if (!test_prompt_int("Enter part number for second clip plane: ", &number) ||
      !test_prompt_int("1 to turn on, 0 to turn off: ", &flag))
    return placom_bad_value("clip_plane2");
  // The flag is stored by the part's row, not by its number. A number that is out of range or has
  // no row is passed over without a message, and the line still counts as done.
  if (number >= 0 && number < MAX_PART_NUMBER && Part_cross[number] >= 0)
    morvel2_array[Part_cross[number]] = flag;
  return 1;
}

// ---- reports

int part_info(const char *) {
  for (int r = 0; r < Num_p_loaded; r++) {
    const Part_rec *p = parts[r];
    if (!p || p->group || p->copy_of || !p->attributes ||
        (int)p->attributes[SLOT_ELT_REP] == ELT_REP_NOT_LOADED)
      continue;
    int bars = 0, tri3 = 0, quad4 = 0, tri6 = 0, quad8 = 0, nsided = 0;
    for (int e = 0; p->elem_offsets && e < p->element_count; e++) {
      // An element's kind is judged by its node count alone, which is the distance between two
      // neighbouring offsets: offsets 0, 3, 7 give one tri3 and one quad4. This reads one offset
      // past the last element, so elem_offsets must hold element_count + 1 entries. Any other node
      // count is added to nsided.
      switch (p->elem_offsets[e + 1] - p->elem_offsets[e]) {
        case 2: bars++; break;
        case 3: tri3++; break;
        case 4: quad4++; break;
        case 6: tri6++; break;
        case 8: quad8++; break;
        default: nsided++;
      }
    }
    fprintf(stderr, "\npart %d\n   # nodes  = %d\n", p->number, p->node_count);
    const struct {
      const char *label;
      int n;
    } rows[] = {{"bars  ", bars}, {"tri3  ", tri3}, {"tri6  ", tri6},
                {"quad4 ", quad4}, {"quad8 ", quad8}, {"nsided", nsided}};
    // Kinds that do not occur in the part get no line.
    for (const auto &row : rows)
      if (row.n) fprintf(stderr, "   # %s = %d\n", row.label, row.n);
  }
  return 1;
}

int size_of_window(const char *) {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  // The corners are inclusive, hence the + 1: columns 0 to 799 make a width of 800. The ratio is
  // printed as 0 when the height is not positive, which avoids a division by zero.
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  fprintf(stderr, "The graphics window size is currently (WxH) = %d X %d\r\n", w, h);
  fprintf(stderr, "The aspect ratio (W/H) = %f\r\n", h > 0 ? (float)w / (float)h : 0.0f);
  return 1;
}

// "wave name": the displayed parts as name.mtl and name.obj; nothing
// without a name.
int wave(const char *value) {
  char name[1024] = "";
  // Takes the first word of the value, at most 1023 characters, so that it fits name with its
  // terminating zero. A blank value makes sscanf return something other than 1, and the line ends
  // as done.
  if (sscanf(value, "%1023s", name) != 1) return 1;
  if (wave_disobj(name) == -1) {
    printf("T> Error writing wavefront file:  %s\n\n", name);
    fflush(stdout);
    return -1;
  }
  printf("T> Wrote wavefront file:  %s\n\n", name);
  fflush(stdout);
  return 1;
}

// Asks for a file name and writes one line for each variable of type -1, which is how constants
// are marked in the variable table.
int dump_constants(const char *) {
  char name[1024];
  if (!test_prompt_word("Enter file name: ", name, (int)sizeof name))
    return placom_bad_value("dump_constants");
  int mode = 1, report = 0;
  // The file is opened only if chkfil answers 1. A refused name and a failed open both leave f
  // null and share the message below.
  FILE *f = chkfil(name, &mode, &report) == 1 ? save_stream_open(name, false, nullptr) : nullptr;
  if (!f) {
    fprintf(stderr, "Can not write to given filename - constants not saved!\r\n");
    return -1;
  }
  bool ok = true;
  for (int v = 0; v < Var_avail_cnt; v++)
    if (Variables[v].type == -1) ok = write_constant_line(f, v, "\r\n") && ok;
  // fclose is called first and therefore in every case. It also reports buffered data that could
  // not be written, so its result counts towards success.
  return fclose(f) == 0 && ok ? 1 : -1;
}

// Writes a text dump of the listed parts to a fixed file name. A part that is missing or is not a
// particle trace gets a remark in the file, and the dump goes on with the next one.
int trace_dump(const char *) {
  std::vector<int> list = main_list_parts();
  FILE *f = save_stream_open("p_trace_dump.file", false, nullptr);
  if (!f) {
    disperr("test: Could not write p_trace_dump.file.");
    return -1;
  }
  fprintf(f, "There are %d selected parts\r\n", (int)list.size());
  fprintf(stderr, "You are requesting a dump for %d parts\r\n", (int)list.size());
  fprintf(stderr, "The resulting file will be called p_trace_dump.file\r\n");
  for (int number : list) {
    fprintf(f, "Part %d\r\n", number);
    const Part_rec *p = part_by_number(number);
    if (!p || p->type != PART_TRACE) {
      fprintf(f, "This part is not a particle trace part\r\n");
      continue;
    }
    fprintf(f, "This part is a particle trace part\r\n");
    fprintf(f, "Part has %d number of traces\r\n", p->trace_count);
    // Nodes are counted from 1 and run on through all traces of the part: with traces of 3 and 2
    // points, the first uses nodes 1 to 3 and the second 4 and 5. For this reason node is not
    // reset in the trace loop.
    int node = 1;
    for (int t = 0; t < p->trace_count; t++) {
      const int n = p->trace_c ? p->trace_c[t] : 0;
      fprintf(f, "Trace %d has %d number of points\r\n", t + 1, n);
      // The second condition stops at the part's last node even when the trace lengths add up to
      // more than node_count.
      for (int k = 0; k < n && node <= p->node_count; k++, node++) {
        // Each point becomes one line: three coordinates, its time (0 when the part has no times),
        // then the scalars, then the vectors.
        fprintf(f, "%12.5e %12.5e %12.5e %12.5e ", p->coords[node][0], p->coords[node][1],
                p->coords[node][2], p->point_times ? p->point_times[node] : 0.0f);
        for (int v = 0; v < Var_avail_cnt; v++) {
          const int id = Variables[v].id;
          // The part's value arrays are indexed by the variable's id, not by its row in the table,
          // so the id is checked against Var_array_size first. Variables without values on this
          // part are left out, so the number of columns can differ between parts.
          if (id < 0 || id >= Var_array_size) continue;
          if (p->scalars && p->scalars[id]) fprintf(f, "%12.5e ", p->scalars[id][node]);
        }
        // A second pass over the same table puts the vector variables, three numbers each, after
        // all the scalar columns.
        for (int v = 0; v < Var_avail_cnt; v++) {
          const int id = Variables[v].id;
          if (id < 0 || id >= Var_array_size) continue;
          if (p->vectors && p->vectors[id])
            fprintf(f, "%12.5e %12.5e %12.5e ", p->vectors[id][node][0], p->vectors[id][node][1],
                    p->vectors[id][node][2]);
        }
        fprintf(f, "\r\n");
      }
    }
  }
  return fclose(f) == 0 ? 1 : -1;
}

// Makes a marker annotation for the typed variable number; a negative result from the call becomes
// -1.
int annotate_bars_new(const char *) {
  int v = 0;
  if (!test_prompt_int("Enter variable number: ", &v)) return placom_bad_value("annotate_bars_new");
  return make_new_marker_annotation(v) < 0 ? -1 : 1;
}

// Reads the marker's attributes, asks for seven of them in turn and writes the whole set back. The
// changes are made in a local copy, so a failed prompt leaves the marker as it was.
int annotate_bars_modify(const char *) {
  int slot = 0;
  if (!test_prompt_int("Enter marker number to modify: ", &slot) || slot < 0)
    return placom_bad_value("annotate_bars_modify");
  float a[MARKER_ATTRS] = {0};
  marker_attributes_one(slot, a, 0);
  static const char *const Prompts[] = {
      "Current minimum value = %f value = ", "Current maximum value = %f new value = ",
      "Current Red value = %f new value = ",  "Current Green value = %f new value = ",
      "Current Blue value = %f new value = ", "Current border visiblity = %f new value = ",
      "Current visibility = %f new visibility = "};
  // Runs in step with Prompts: entry i names the attribute that prompt i shows and replaces. Both
  // tables and the loop count of 7 must be changed together.
  static const int Slots[] = {MARKER_MIN, MARKER_MAX, MARKER_RGB, MARKER_RGB + 1,
                              MARKER_RGB + 2, MARKER_BORDER, MARKER_SHOWN};
  for (int i = 0; i < 7; i++) {
    char text[128];
    // The prompt itself is the format string, so each entry of Prompts must contain exactly one
    // %f.
    snprintf(text, sizeof text, Prompts[i], a[Slots[i]]);
    if (!test_prompt_float(text, &a[Slots[i]])) return placom_bad_value("annotate_bars_modify");
  }
  marker_attributes_one(slot, a, 1);
  return 1;
}

// "special 2d plot": a constant against the position of a plane clip
// (moved along its normal) or the radius of a cylinder clip, sampled n
// times into a curve file of this run's own, named on standard error; the
// clip returns to where it started.
int clip_sweep(const char *) {
  std::vector<int> list = main_list_parts();
  if (list.size() != 1) {
    fprintf(stderr, "Must have just one part selected (the clip plane)\r\n");
    return -1;
  }
  Part_rec *p = part_by_number(list[0]);
  // The tool becomes -1 for a missing part, a part that is not a clip or one without attributes,
  // so the single test below refuses all of these along with the other clip tools.
  const int tool = p && p->type == PART_CLIP && p->attributes ? (int)p->attributes[SLOT_CLIP_TOOL] : -1;
  if (tool != CLIP_TOOL_PLANE && tool != CLIP_TOOL_CYLINDER) {
    fprintf(stderr, "The selected part must be the clip plane or cylinder\r\n");
    return -1;
  }
  int row = -1, *rows = nullptr, count = 0;
  // Asks the variable list for its selection. Only the single row index is needed, so the array of
  // rows is freed at once.
  var_index_from_list(0, 5, Var_listbycase, &row, &rows, &count);
  free(rows);
  if (count != 1 || row < 0 || row >= Var_avail_cnt) {
    fprintf(stderr, "Must have one variable selected from the Variables Detail Editor.\r\n");
    return -1;
  }
  if (Variables[row].type != -1) {
    fprintf(stderr, "Must have a constant variable selected\r\n");
    return -1;
  }
  const bool cylinder = tool == CLIP_TOOL_CYLINDER;
  float change = 0;
  int n = 0;
  // At least two samples are required because the step below is the change divided by n - 1.
  if (!test_prompt_float(cylinder ? "Enter radius change: " : "Enter total translation change: ", &change) ||
      !test_prompt_int("Enter number of samples: ", &n) || n < 2)
    return placom_bad_value("special 2d plot");
  const char *tmp = getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/quivane_sweep_XXXXXX";
  // mkstemp creates the file and overwrites the X characters in path with the name it chose, so
  // path must be a writable buffer and later holds the real name.
  const int fd = mkstemp(&path[0]);
  FILE *f = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!f) {
    // If fdopen fails, no stream owns the descriptor and it has to be closed here.
    if (fd >= 0) close(fd);
    disperr("test: Could not write the curve file.");
    return -1;
  }
  const char *name = Variables[row].name;
  // The header ends with the sample count n, which must equal the number of value pairs the loop
  // below writes.
  fprintf(f, "1\r\n%s vs. %s\r\n%s\r\n%s\r\n1\r\n%d\r\n", cylinder ? "Radius" : "Distance", name,
          cylinder ? "Radius" : "Distance", name, n);
  float *a = p->attributes;
  // Nine floats starting at SLOT_TOOL_P1 are the three points that define the plane. They are
  // copied because the loop overwrites them and works out each new position from this copy.
  float start[9];
  memcpy(start, &a[SLOT_TOOL_P1], sizeof start);
  const float radius = a[SLOT_TOOL_RADIUS];
  // The plane's unit normal, along which it moves.
  float normal[3] = {0, 0, 0};
  // The normal is the cross product of the edges from the first point to the second and third.
  // Points (0,0,0), (1,0,0) and (0,1,0) give (0,0,1). If the three points lie on one line the
  // length is 0, the normal stays zero and the plane does not move.
  if (!cylinder) {
    const float u[3] = {start[3] - start[0], start[4] - start[1], start[5] - start[2]};
    const float w[3] = {start[6] - start[0], start[7] - start[1], start[8] - start[2]};
    normal[0] = u[1] * w[2] - u[2] * w[1];
    normal[1] = u[2] * w[0] - u[0] * w[2];
    normal[2] = u[0] * w[1] - u[1] * w[0];
    const float len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    for (float &c : normal) c = len > 0 ? c / len : 0;
  }
  // The n samples include both ends: a change of 10 with 5 samples gives steps of 2.5, at 0, 2.5,
  // 5, 7.5 and 10 for a plane. A cylinder starts from its present radius instead of 0.
  const float step = change / (float)(n - 1);
  float position = cylinder ? radius : 0;
  for (int k = 0; k < n; k++) {
    float value = 0;
    // Each pass samples first and moves afterwards, so the first pair belongs to the starting
    // position. The last pass leaves the loop before another move.
    what_are_constants(Variables[row].id, &value, 0);
    fprintf(f, "%f %f\r\n", std::fabs(position), value);
    position += step;
    if (k + 1 == n) break;
    if (cylinder) {
      a[SLOT_TOOL_RADIUS] = position;
    } else {
      // The index q % 3 applies the normal's x, y and z to each of the three points in turn.
      // Starting from the saved points instead of the last position keeps rounding errors from
      // adding up.
      for (int q = 0; q < 9; q++) a[SLOT_TOOL_P1 + q] = start[q] + position * normal[q % 3];
      setpln(&a[SLOT_TOOL_P1], &a[SLOT_TOOL_P1 + 3], &a[SLOT_TOOL_P1 + 6]);
    }
    // The clip is rebuilt before the next pass reads the constant, so that each value belongs to
    // the position written beside it.
    modify_clip_part(p->number);
    redraw_all();
  }
  memcpy(&a[SLOT_TOOL_P1], start, sizeof start);
  a[SLOT_TOOL_RADIUS] = radius;
  modify_clip_part(p->number);
  redraw_all();
  // The file must be closed before it is read back by name below, because until then part of it
  // may still sit in the stream's buffer.
  if (fclose(f) != 0) {
    disperr("test: Could not write the curve file.");
    return -1;
  }
  fprintf(stderr, "Curve file: %s\r\n", path.c_str());
  // The sweep comes back as a query curve.
  if (query_report_raw(0, nullptr, path.c_str(), 1) != 1) {
    disperr("test: Could not read the curve file back.");
    return -1;
  }
  return 1;
}

// Wall-clock time in seconds with microsecond resolution; old_time uses only the difference of two
// readings.
double seconds_now() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return tv.tv_sec + tv.tv_usec / 1e6;
}

// "old_time": 360 redraws, the model turned by 0 .. 359 degrees about x
// from where it stood; the view stays at the last turn.
int old_time(const char *) {
  const double start = seconds_now();
  float look_at[3], look_from[3], view[16], distance, angle;
  float scale[16], rotation[16], translation[16], combined[16];
  // The whole view state is read once with last arguments of 0, to be put back with 1 at the start
  // of every step.
  view_param(look_at, look_from, view, &distance, 0);
  ctm_transforms(scale, rotation, translation, 0);
  current_ctm(combined, 0);
  perspective_angle(&angle, 0);
  for (int step = 0; step < 360; step++) {
    // Restoring the starting state first makes each turn absolute: step 10 shows the model at 10
    // degrees from where it stood, not at the sum of all turns so far.
    ctm_transforms(scale, rotation, translation, 1);
    current_ctm(combined, 1);
    view_param(look_at, look_from, view, &distance, 1);
    perspective_angle(&angle, 1);
    float turned[16];
    // The rotated matrix becomes the current one just before drawing, replacing the combined
    // matrix restored above.
    rotvew((float)step, 0, 0, look_at, turned, view);
    current_ctm(turned, 1);
    display_all();
  }
  // The figure is the total for all 360 redraws, including the short time taken to read the view
  // state.
  fprintf(stderr, "time in seconds = %f\r\n", seconds_now() - start);
  Performance_alpha = 0;
  return 1;
}


}  // namespace

// Fills 256 triples, so rgb must have room for 768 bytes. The entries form four runs of 64; within
// a run one component moves in steps of 4 while the other two stay fixed. Entry 100 is in run 1
// with k = 36 and becomes 0, 255, 111.
void test_texture_ramp(unsigned char *rgb) {
  for (int i = 0; i < TEST_RAMP_ENTRIES; i++) {
    const int run = i / 64, k = i % 64;
    unsigned char *c = rgb + 3 * i;
    switch (run) {
      case 0:  // blue to cyan
        // The largest product is 4 * 63 = 252, so it fits in a byte; the full 255 is reached at
        // the first entry of the next run.
        c[0] = 0, c[1] = (unsigned char)(4 * k), c[2] = 255;
        break;
      case 1:  // cyan to green
        c[0] = 0, c[1] = 255, c[2] = (unsigned char)(255 - 4 * k);
        break;
      case 2:  // green to yellow
        c[0] = (unsigned char)(4 * k), c[1] = 255, c[2] = 0;
        break;
      default:  // yellow to red
        c[0] = 255, c[1] = (unsigned char)(255 - 4 * k), c[2] = 0;
    }
  }
}

// Ties each keyword to its action. An action returns 1 when done, and on failure -1 or whatever
// placom_bad_value returns. The lambdas supply the fixed argument where two keywords share one
// function.
void test_lines_install() {
  placom_register_line("order_2d", order_2d);
  placom_register_line("reload time", reload_time);
  placom_register_line("painfull_read", painfull_read);
  placom_register_line("rem_shared_bord_on", [](const char *) { return shared_borders(1); });
  placom_register_line("rem_shared_bord_off", [](const char *) { return shared_borders(0); });
  placom_register_line("reverse normal", reverse_normal);
  placom_register_line("skip geometry", skip_geometry);
  placom_register_line("aspect_ratio", aspect_ratio);
  placom_register_line("curve_clip_tool", curve_clip_tool);
  placom_register_line("one_light", [](const char *) { return lights(0); });
  placom_register_line("two_lights", [](const char *) { return lights(1); });
  placom_register_line("line wireframe", [](const char *) { return wireframe(1); });
  placom_register_line("poly wireframe", [](const char *) { return wireframe(0); });
  placom_register_line("performance ON", [](const char *) { return performance(1); });
  placom_register_line("performance OFF", [](const char *) { return performance(0); });
  placom_register_line("point_cull", point_cull);
  placom_register_line("poly_offset", poly_offset);
  placom_register_line("field_of_view", field_of_view);
  placom_register_line("tools_color", tools_color);
  placom_register_line("frames_color", frames_colour);
  placom_register_line("line_color", line_color);
  placom_register_line("standard viewport", standard_viewport);
  placom_register_line("texture_setup", texture_setup);
  placom_register_line("clip_plane2", clip_plane2);
  placom_register_line("part_info", part_info);
  placom_register_line("size_of_window", size_of_window);
  placom_register_line("wave", wave);
  placom_register_line("dump_constants", dump_constants);
  placom_register_line("trace_dump", trace_dump);
  placom_register_line("annotate_bars_new", annotate_bars_new);
  placom_register_line("annotate_bars_modify", annotate_bars_modify);
  placom_register_line("old_time", old_time);
  placom_register_line("special 2d plot", clip_sweep);
}
