// The developer settings of the stand-in server: what the client's
// developer console switches.  Those that change something this server
// computes are read where it computes them (traces, isosurfaces, the border
// representations of parts with periodic instances, the PLOT3D reader); the
// others are kept, logged and answered as the client expects.
#pragma once

struct Srv_dev_rec {
  int trace_stop_element = 0;      // 1: surface restricted traces stop after trace_stop_numele elements
  int trace_stop_numele = 1000;    // elements a surface restricted trace may enter (>= 1)
  float velocity_min = 0;          // surface restricted traces stop below this tangential speed
  int max_skin_segs = 0;           // > 0: most segments of a surface restricted trace half
  int raw_isos = 0;                // 1: isosurface nodes are not shared between elements
  int shared_border_removal = 1;   // 0: border representations keep the faces shared with instances
  int datacheck = 0;               // kept: mixed data checking of clips
  int partial_elements = 0;        // kept: iblanked cells subdivided into partial cells
  int fidap_entities = 1;          // kept: FIDAP parts made from entities
  int both_orders = 0;             // kept: both 0- and 1-order results sent
  int other_order = 0;             // kept: the non-current order's results sent
  int debug_node_ids = 0;          // kept: node ids of derived parts reported
  int float_hash_digits = 6;       // kept: digits of float hashing, 2..14
  int degen_hex8_check = 0;        // kept: degenerate hexa8 checking
  int simple_grid = 0;             // kept: grid clips of full quads only
  int better_border = 0;           // kept: better border processing
  int abaqus_shell_side = 0;       // kept: shell sides swapped (flips per request)
  int attached = 0;                // kept: simulation attachment asked
};

extern Srv_dev_rec Srv_dev;

int srv_reload_case_time(int ch);
int srv_datacheck(int ch);
int srv_order_2d_part(int ch);
int srv_trace_stop_element(int ch);
int srv_trace_stop_numele(int ch);
int srv_velocity_min(int ch);
int srv_max_skin_segs(int ch);
int srv_partial_elements(int ch);
int srv_fidap_entities(int ch);
int srv_both_orders(int ch);
int srv_other_order(int ch);
int srv_toggle_raw_isos(int ch);
int srv_toggle_debug_node_ids(int ch);
int srv_float_hash_digits(int ch);
int srv_shared_border_removal(int ch);
int srv_plot3d_grid_precision(int ch);
int srv_plot3d_qr_precision(int ch);
int srv_degen_hex8_check(int ch);
int srv_abaqus_shell_side(int ch);
int srv_attach(int ch);
int srv_simple_grid(int ch);
int srv_better_border(int ch);
int srv_change_undef_value(int ch);
int srv_free_geom_temps(int ch);
int srv_free_var_temps(int ch);
