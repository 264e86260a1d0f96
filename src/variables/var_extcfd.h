// The extended CFD settings: which variables hold the density, total energy
// per unit volume, ratio of specific heats and momentum or velocity of a
// flow solution, and the flow's constants, from which the case servers
// offer the derived flow quantities as variables not yet computed.  The
// settings are read and written through plot3d_extended_variables
// (variables.h); the servers' list is switched on and off here, and the
// "varextcfd:" commands and the "Extended CFD Variable Settings" dialog's
// logic live here (its widgets in variables/ui).
#pragma once

#include "client/cmd_tables.h"

#define EXTCFD_TEXT 20  // a dialog field's text: 19 characters and the NUL

struct Extcfd_settings_rec {
  int density_id;           // variable id of the density, -1: the density constant is used
  int energy_id;            // variable id of the total energy per unit volume, -1 unset
  int ratio_id;             // variable id of the ratio of specific heats, -1: the ratio constant
  int momentum_id;          // variable id of the momentum, -1 unset
  int velocity_id;          // variable id of the velocity, -1 unset
  float freestream_mach;    // freestream Mach number
  float gas_constant;       // gas constant
  float freestream_density; // freestream density
  float freestream_sound;   // freestream speed of sound
  float density_constant;   // density used while density_id is -1
  float ratio_constant;     // ratio of specific heats used while ratio_id is -1
};

extern int Extcfd_functions_on;  // 1 while the servers offer the extended functions
extern const Cmd_keyword_rec Cmds_cfdvars[];

// The settings back at their start values (no variable named, the
// constants 1.0 and the ratio 1.4): a restore's variable table has ids of
// its own, which the settings of the session it replaces do not name.
void extcfd_settings_reset();

// The flag as a restored session's servers left it: on when the variable
// table holds a flow function the servers offer (one not read from the
// data, made or not yet made), off otherwise.  Nothing is sent: the
// servers' archives brought their lists back.
void extcfd_functions_on_from_table();

// 1 when some connected case's server confirms, with the current settings,
// that it can offer the extended functions ("check_plot3d_standard_functions",
// cases asked in order until one says yes); 0 otherwise (nothing is sent
// without a total energy and a momentum or velocity variable).
int plot3d_extended_variables_available();
// Has every case holding the inputs offer the extended functions
// ("extend_plot3d_standard_functions") and reads the table again; 1, or -1
// when no server can offer them (nothing sent).
int extend_plot3d_functions();
// "contract_plot3d_standard_functions" to every connected case, then the
// table read again.
int contract_plot3d_functions();

// The texts of the dialog's fields, top to bottom, and its toggle.
struct Extcfd_fields {
  char density[EXTCFD_TEXT], energy[EXTCFD_TEXT], ratio[EXTCFD_TEXT], momentum[EXTCFD_TEXT],
      velocity[EXTCFD_TEXT];
  char mach[EXTCFD_TEXT], gas[EXTCFD_TEXT], freedens[EXTCFD_TEXT], freesound[EXTCFD_TEXT];
  int show;  // the "Show Extended CFD Variables" toggle
};
// The fields as the settings fill them: a variable's name, or the constant
// with "%.4e"; unset roles empty.
void extcfd_fields_from_settings(Extcfd_fields *f);
// Checks and stores the fields (recording the changed settings between
// "modify_begin" and "modify_end") and switches the servers' list when
// the toggle differs; 1, or -1 after the error box.
int extcfd_apply_fields(const Extcfd_fields &f);

// What the dialog's widgets do; variables/ui fills it.  Unfilled: no dialog.
struct Var_extcfd_windep_rec {
  void (*init)();  // refills the dialog when it exists and is shown
};
extern Var_extcfd_windep_rec Var_extcfd_windep;
// Refills the dialog from the table and the settings (nothing without it).
void var_extendcfddialog_init();

// "varextcfd:" lines; 1, or -1 after the error box with Command_proc_err set.
int varcfd_cmdproc(CMD_PROC_PARAMS);
// Refreshes the dialog and clears the category's refresh-pending flag.
void varcfd_ref(int cat_index);
