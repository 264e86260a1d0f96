// Flow quantities of a compressible solution (ideal gas) from density rho,
// total energy per unit volume E, velocity V and the ratio of specific heats
// gamma: static pressure p = (gamma - 1)(E - rho |V|^2 / 2), speed of sound
// c = sqrt(gamma p / rho), Mach M = |V| / c, enthalpy h = gamma p /
// ((gamma - 1) rho), temperature T = p / (rho R) with the gas constant R.
// Stagnation values are the isentropic ones; the pitot pressure above
// Mach 1 is that behind a normal shock (Rayleigh's formula). Freestream
// values come from the freestream density rho_inf, speed of sound c_inf
// and speed V_inf: p_inf = rho_inf c_inf^2 / gamma, h_inf = c_inf^2 /
// (gamma - 1), T_inf = c_inf^2 / (gamma R), M_inf = V_inf / c_inf.
//
// The four numbers of a function (f1 to f4) are placed by its layout:
// B: rho_inf, c_inf, V_inf; C: rho_inf, c_inf; D: rho_inf, c_inf, -, R;
// E: rho_inf; F: -, -, -, R; G: rho_inf, c_inf, V_inf, R.
#include <cmath>

#include "compute/calc_fields.h"

namespace {

double speed2(const Calc_flow_in &q) { return q.u * q.u + q.v * q.v + q.w * q.w; }

double sound(const Calc_flow_in &q) { return std::sqrt(q.gamma * calc_pressure(q) / q.rho); }

double mach2(const Calc_flow_in &q) {
  double c = sound(q);
  return speed2(q) / (c * c);
}

// 1 + (gamma - 1) / 2 M^2: stagnation over static temperature.
double stag_factor(double gamma, double m2) { return 1 + 0.5 * (gamma - 1) * m2; }

double enthalpy(const Calc_flow_in &q) { return q.gamma * calc_pressure(q) / ((q.gamma - 1) * q.rho); }

double pres_stag(const Calc_flow_in &q) {
  return calc_pressure(q) * std::pow(stag_factor(q.gamma, mach2(q)), q.gamma / (q.gamma - 1));
}

double pres_pitot(const Calc_flow_in &q) {
  const double m2 = mach2(q), g = q.gamma;
  if (m2 <= 1) return pres_stag(q);
  return calc_pressure(q) * std::pow((g + 1) / 2 * m2, g / (g - 1)) *
         std::pow((g + 1) / (2 * g * m2 - (g - 1)), 1 / (g - 1));
}

double temperature(const Calc_flow_in &q, double gas) { return calc_pressure(q) / (q.rho * gas); }

// Freestream values.
double p_inf(const Calc_flow_in &q) { return q.f1 * q.f2 * q.f2 / q.gamma; }
double m2_inf(const Calc_flow_in &q) { return q.f3 * q.f3 / (q.f2 * q.f2); }
double t_inf(const Calc_flow_in &q, double gas) { return q.f2 * q.f2 / (q.gamma * gas); }
double dyn_inf(const Calc_flow_in &q) { return 0.5 * q.f1 * q.f3 * q.f3; }

}  // namespace

double calc_pressure(const Calc_flow_in &q) { return (q.gamma - 1) * (q.energy - 0.5 * q.rho * speed2(q)); }

bool calc_thermo_known(int code) { return code >= 31 && code <= 53; }

double calc_thermo(int code, const Calc_flow_in &q) {
  const double g = q.gamma;
  switch (code) {
    case 31: return std::sqrt(mach2(q));                                   // Mach
    case 32: return enthalpy(q);                                           // Enthalpy
    case 33: return enthalpy(q) + 0.5 * speed2(q);                         // EnthalpyStag
    case 34:                                                               // EnthalpyNormStag
      return (enthalpy(q) + 0.5 * speed2(q)) / (q.f2 * q.f2 / (g - 1) + 0.5 * q.f3 * q.f3);
    case 35: return enthalpy(q) / (q.f2 * q.f2 / (g - 1));                 // EnthalpyNorm
    case 36: {                                                             // Entropy
      const double cv = q.f4 / (g - 1);
      return cv * std::log((calc_pressure(q) / p_inf(q)) / std::pow(q.rho / q.f1, g));
    }
    case 37: return q.rho / q.f1;                                          // DensityNorm
    case 38: return std::log(q.rho / q.f1);                                // DensityLogNorm
    case 39: return q.rho * std::pow(stag_factor(g, mach2(q)), 1 / (g - 1));  // DensityStag
    case 40:                                                               // DensityNormStag
      return q.rho * std::pow(stag_factor(g, mach2(q)), 1 / (g - 1)) /
             (q.f1 * std::pow(stag_factor(g, m2_inf(q)), 1 / (g - 1)));
    case 41: return calc_pressure(q) / p_inf(q);                           // PresNorm
    case 42: return temperature(q, q.f4) / t_inf(q, q.f4);                 // TemperNorm
    case 43: return std::log(temperature(q, q.f4) / t_inf(q, q.f4));       // TemperLogNorm
    case 44: return temperature(q, q.f4) * stag_factor(g, mach2(q));       // TemperStag
    case 45:                                                               // TemperNormStag
      return temperature(q, q.f4) * stag_factor(g, mach2(q)) /
             (t_inf(q, q.f4) * stag_factor(g, m2_inf(q)));
    case 46: return std::log(calc_pressure(q) / p_inf(q));                 // PresLogNorm
    case 47: return pres_stag(q);                                          // PresStag
    case 48:                                                               // PresNormStag
      return pres_stag(q) / (p_inf(q) * std::pow(stag_factor(g, m2_inf(q)), g / (g - 1)));
    case 49: return pres_pitot(q);                                         // PresPitot
    case 50: return 0.5 * q.rho * speed2(q);                               // PresDynam
    case 51: return pres_pitot(q) / p_inf(q);                              // PresPitotRatio
    case 52: return (calc_pressure(q) - p_inf(q)) / dyn_inf(q);            // PresCoef
    case 53: return (pres_stag(q) - p_inf(q)) / dyn_inf(q);                // PresStagCoef
  }
  return 0;
}
