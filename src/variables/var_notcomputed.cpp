// Building the calculator lines of a variable still to be computed (see
// var_notcomputed.h).  Owns the name table of the derived flow quantities.
#include "variables/var_notcomputed.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/real_text.h"
#include "model/variables.h"
#include "palette/annotate.h"
#include "parts/attribute.h"
#include "variables/var_activate.h"
#include "variables/variables.h"

namespace {

// One row ties an offered variable name to its calculator code and to the call text.
// extcfd_function_code goes from name to code, func_of from code back to the row, and group then
// picks the argument list in check_variable_not_yet_computed.
struct Extcfd_func_rec {
  const char *name;  // the row's name as the servers offer it
  int code;          // calculator function code
  const char *func;  // the function the line calls ("" none)
  char group;        // argument group, 0 none
};

// The called function can differ from the row's name: "Vorticity" is computed by "Vort".
// "Velocity" has no function and group 0 because its line is built apart from the others. Both
// lookups take the first match, so names and codes must stay unique.
const Extcfd_func_rec Extcfd_func_tbl[] = {
    {"Mach", 31, "Mach", 'a'},
    {"Enthalpy", 32, "Enthalpy", 'a'},
    {"EnthalpyStag", 33, "EnthalpyStag", 'a'},
    {"EnthalpyNormStag", 34, "EnthalpyNormStag", 'c'},
    {"EnthalpyNorm", 35, "EnthalpyNorm", 'h'},
    {"Entropy", 36, "Entropy", 'd'},
    {"DensityNorm", 37, "DensityNorm", 'e'},
    {"DensityLogNorm", 38, "DensityLogNorm", 'e'},
    {"DensityStag", 39, "DensityStag", 'a'},
    {"DensityNormStag", 40, "DensityNormStag", 'c'},
    {"TemperNorm", 42, "TemperNorm", 'd'},
    {"TemperLogNorm", 43, "TemperLogNorm", 'd'},
    {"TemperStag", 44, "TemperStag", 'f'},
    {"TemperNormStag", 45, "TemperNormStag", 'b'},
    {"Pres", 21, "Pres", 'a'},
    {"PresLogNorm", 46, "PresLogNorm", 'h'},
    {"PresNorm", 41, "PresNorm", 'h'},
    {"PresStag", 47, "PresStag", 'a'},
    {"PresNormStag", 48, "PresNormStag", 'c'},
    {"PresPitot", 49, "PresPitot", 'a'},
    {"PresDynam", 50, "PresDynam", 'g'},
    {"PresPitotRatio", 51, "PresPitotRatio", 'h'},
    {"PresCoef", 52, "PresCoef", 'c'},
    {"PresStagCoef", 53, "PresStagCoef", 'c'},
    {"Speed", 13, "Speed", 'i'},
    {"Temperature", 16, "Temperature", 'f'},
    {"Velocity", 18, "", 0},
    {"Vorticity", 20, "Vort", 'i'},
};

const Extcfd_func_rec *func_of(int code) {
  for (const Extcfd_func_rec &f : Extcfd_func_tbl)
    if (f.code == code) return &f;
  return nullptr;
}

// Ids are not row numbers, so each id is searched for. An unset id of -1 or a missing table gives
// -1, which lets callers pass optional ids unchecked.
int row_of(int id) {
  for (int r = 0; id >= 0 && Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return r;
  return -1;
}

std::string num(float v) { return real_text(v, "%f").c; }

// A variable's name, or the number when it is unset.
std::string name_or(int id, float value) {
  int r = row_of(id);
  return r >= 0 ? std::string(Variables[r].name) : num(value);
}

// Text longer than VAR_CALC_LINE - 1 characters is cut, and the line still ends in a NUL.
void put(char out[VAR_CALC_LINE], const std::string &text) {
  snprintf(out, VAR_CALC_LINE, "%s", text.c_str());
}

}  // namespace

int extcfd_function_code(const char *name) {
  for (const Extcfd_func_rec &f : Extcfd_func_tbl)
    if (strcmp(f.name, name) == 0) return f.code;
  return -1;
}

void activate_density_energy_and_momentum(int density, int energy, int momentum, int velocity) {
  bool any = false;
  for (int id : {density, energy, momentum, velocity}) {
    const int r = row_of(id);
    // Skipping active rows makes a repeated call do nothing, not even the string reload at the
    // end.
    if (r < 0 || Variables[r].active) continue;
    var_load_source(r, 0);
    update_partdefaults(Variables[r].type == 1 ? 1 : 0, Variables[r].id);
    var_make_palettes(Variables[r], 0);
    any = true;
  }
  // The strings are reloaded once after the loop, not once per variable.
  if (any) load_dynamic_strings();
}

int check_variable_not_yet_computed(int id, char line1[VAR_CALC_LINE], char line2[VAR_CALC_LINE]) {
  // Cleared before the first return, so the caller can read both lines even when the result is 0.
  line1[0] = line2[0] = '\0';
  const int r = row_of(id);
  if (r < 0 || Variables[r].computed != 2) return 0;
  // A copy, so the name does not depend on the table staying put while the inputs are activated
  // below.
  const std::string name = Variables[r].name;
  if (Variables[r].complex_part != 0) {
    const int cr = row_of(Variables[r].complex_id);
    if (cr >= 0 && !Variables[cr].active) var_load_source(cr, 0);
    const char *fn = Variables[r].complex_part == 1 ? "CmplxModu"
                     : Variables[r].complex_part == 2 ? "CmplxArg" : nullptr;
    if (fn && cr >= 0) put(line2, name + " = " + fn + "(allplist," + Variables[cr].name + ")");
  } else {
    int dens = -1, energy = -1, ratio = -1, mom = -1, vel = -1;
    float mach = 0, gas = 0, fdens = 0, fsound = 0, dconst = 0, rconst = 0;
    plot3d_extended_variables(&dens, &energy, &ratio, &mom, &vel, &mach, &gas, &fdens, &fsound,
                              &dconst, &rconst, 0);
    activate_density_energy_and_momentum(dens, energy, mom, vel);
    const int code = extcfd_function_code(name.c_str());
    // Density and ratio may be plain constants, so their number stands in when no variable is set.
    // Energy and momentum have no such fallback and become empty text.
    const std::string D = name_or(dens, dconst), G = name_or(ratio, rconst);
    const std::string E = row_of(energy) >= 0 ? Variables[row_of(energy)].name : "";
    const std::string M = row_of(mom) >= 0 ? Variables[row_of(mom)].name : "";
    std::string V = row_of(vel) >= 0 ? Variables[row_of(vel)].name : "";
    // Without a velocity variable the derived "Velocity" serves as input. If it is itself still to
    // be computed, line1 must make it first: momentum Mom and density Rho give "Velocity =
    // Velo(allplist, Mom, Rho)".
    if (row_of(vel) < 0 && row_of(mom) >= 0) {
      const int vr = varindx_by_name("Velocity");
      if (vr < 0) {
        printf("Internal Error in check_variable_not_yet_computed\n");
      } else {
        V = Variables[vr].name;
        if (Variables[vr].computed == 2)
          put(line1, V + " = Velo(allplist, " + M + ", " + D + ")");
      }
    }
    // FV is a speed made from the Mach number and the sound speed: 0.5 and 340 give 170.
    const std::string FD = num(fdens), FA = num(fsound), FV = num(mach * fsound), R = num(gas);
    const Extcfd_func_rec *f = func_of(code);
    std::string text;
    if (code != 18) text = name + " = " + (f ? f->func : name.c_str()) + "(allplist, ";
    // Argument order matters to the called function. Group 'a' for Mach ends as "Mach =
    // Mach(allplist, D, E, V, G)" with the names or numbers filled in.
    switch (f ? f->group : '?') {
      case 'a': text += D + ", " + E + ", " + V + ", " + G + ")"; break;
      case 'b': text += D + ", " + E + ", " + V + ", " + G + ", " + FD + ", " + FA + ", " + FV + ", " + R + ")"; break;
      case 'c': text += D + ", " + E + ", " + V + ", " + G + ", " + FD + ", " + FA + ", " + FV + ")"; break;
      // R stands before FD and FA here, whereas group 'b' puts it last.
      case 'd': text += D + ", " + E + ", " + V + ", " + G + ", " + R + ", " + FD + ", " + FA + ")"; break;
      case 'e': text += D + ", " + FD + ")"; break;
      case 'f': text += D + ", " + E + ", " + V + ", " + G + ", " + R + ")"; break;
      case 'g': text += D + ", " + V + ")"; break;
      case 'h': text += D + ", " + E + ", " + V + ", " + G + ", " + FD + ", " + FA + ")"; break;
      case 'i': text += V + ")"; break;
      case 0: break;  // the velocity: only its own line
      default: printf("Unknown function type in check_variable_not_yet_computed!!!!\n");
    }
    put(line2, text);
  }
  // A single line always moves up to line1, so a filled line2 means that line1 has to run before
  // it.
  if (!line1[0]) {
    memcpy(line1, line2, VAR_CALC_LINE);
    line2[0] = '\0';
  }
  return 1;
}
