// Variables the servers offer before they exist (computed 2): the modulus
// and argument of a complex variable and the derived flow quantities of the
// extended CFD settings.  On first activation their inputs are activated
// and at most two calculator lines are built that have the servers compute
// them; var_active hands the lines to the calculator in order.
#pragma once

#define VAR_CALC_LINE 300  // bytes of one built calculator line, the NUL included

// Calculator function code of a derived flow quantity by its exact name,
// -1 for a name that is none.
int extcfd_function_code(const char *name);
// 0 with both lines empty when variable id is not a variable still to be
// computed; else its inputs are activated, line1 and line2 filled (a
// non-empty line2 implies a non-empty line1) and 1.
int check_variable_not_yet_computed(int id, char line1[VAR_CALC_LINE], char line2[VAR_CALC_LINE]);
// Activates the input variables that are set (ids, -1 unset) and not yet
// active: the density and total energy as scalars, the momentum and
// velocity as vectors, each with its palettes and without a message line.
void activate_density_energy_and_momentum(int density, int energy, int momentum, int velocity);
