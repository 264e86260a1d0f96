// The phase angle of a complex transient response variable (one computed
// with "CmplxTransResp"): previewed on the client while the detail editor's
// scale is dragged, recomputed on the case servers when the scale is
// released, a value typed or a "variables: modify_parameter" line played.
#pragma once

// Variable id of the transient response variable being changed, -1 none;
// the "variables:" processor sets it before a change from a command.
extern int Transresp_var_id;

// What the section's widgets do; variables/ui fills it.  Unfilled: no section.
struct Var_transresp_windep_rec {
  void (*show)(int on);             // manages (1) or unmanages (0) the section frame
  void (*set_field)(float angle);   // the angle field, "%.4e"
  void (*set_scale)(int degrees);   // the scale
};
extern Var_transresp_windep_rec Var_transresp_windep;

// Shows the section filled for table row (hide 0) when it holds a variable
// computed with "CmplxTransResp", else hides it; hide 1 only hides it.
void var_transphasesect_init(int row, int hide);
// Previews angle (degrees) on the shown parts, without the servers.
void var_cplxtransresp_movmnt(float angle);
// Recomputes the variable with the phase angle on the servers, rewrites its
// expression and reports it; from_command 1 for "modify_parameter" (the
// line fails through Command_proc_err), 0 from the dialog (which records
// the line and refreshes the editor).
void var_cplxtransresp_chng(float angle, int from_command);
