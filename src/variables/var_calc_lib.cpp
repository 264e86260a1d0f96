// The calculator's function library and the parser of general-function
// calls (see var_calc_lib.h).  Owns Nvc_defs, Nvc_math, Nvc_gen_prompts and
// the per-row prompt, code and action tables.  Nothing
// here talks to a server: a parsed call goes to do_func (var_genfunc.h).
#include "variables/var_calc_lib.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <string>

#include "base/number_text.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/context_map.h"
#include "client/testcmd.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "variables/var_table.h"
#include "variables/variables_dlog.h"

// Describes the general calculator functions and turns a typed call such as "Max(plist,p,[X])"
// into arrays of values. A row of Nvc_defs ties a function's syntax to three parallel arrays:
// prompts and actions drive the guided entry, parameter codes drive both the picks and the checks.
// var_checkfor_genfunc() finds the row, var_parse_gen_func() splits the text at its commas, and
// var_check_genfunc_param() checks and stores one argument at a time. Parts go to a list of their
// own, so the value arrays begin with the second argument. The dialog hooks start out null and are
// tested before use.
Var_calc_dialog_calls_rec Var_calc_dialog_calls = {};

// ---- the tables ------------------------------------------------------------------

static const int Nvc_area_prompts[] = {3};
// Codes as var_check_genfunc_param() treats them: 0 to 4 are parts, 11 to 13 a typed number, 14 a
// component, 18 a number that may be left out, and the others in these tables a variable. Argument
// 0 is a part code in every row and no later argument is, which keeps the value index pos - 1 from
// falling below 0.
static const int Nvc_area_params[] = {1};
// The guide calls entry i with the code from the params array when argument i is due. A result of
// -1 keeps it on that argument; otherwise it goes on to the next.
static Calc_list_cback const Nvc_area_cbacks[] = {var_calc_pick_parts};
// The case number stands between the parts and the variable and is typed by the user, so prompt 56
// is paired with var_calc_pick_none, which inserts nothing.
static const int Nvc_casemap_prompts[] = {55, 56, 9};
// Codes 11, 12 and 13 share the number_param() check, so the case number must be written as a
// number; variable names are not looked up for it.
static const int Nvc_casemap_params[] = {3, 12, 7};
static Calc_list_cback const Nvc_casemap_cbacks[] = {var_calc_pick_parts, var_calc_pick_none, var_calc_pick_variable};
// The component prompt is 21, not 16. The guide closes a call early when 16 follows a scalar, and
// the variable here is a scalar, so with 16 the component would never be asked for.
static const int Nvc_coef_prompts[] = {4, 7, 21};
// Code 6 takes a scalar and refuses vectors, tensors and constants; code 10, used in other rows,
// is the one that also accepts a constant or a number.
static const int Nvc_coef_params[] = {4, 6, 14};
static Calc_list_cback const Nvc_coef_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_component};
// The real portion, prompt 39, comes before the imaginary one, 38, although the two texts stand
// the other way round in Nvc_gen_prompts. The order follows the arguments in the description, not
// the prompt numbers.
static const int Nvc_cplx_prompts[] = {3, 39, 38, 36};
// Code 18 makes the frequency optional. "Cmplx(1,a,b)" gives two values; "Cmplx(1,a,b,)" gives
// three, the last being -1 with kind CALC_KIND_OMITTED.
static const int Nvc_cplx_params[] = {3, 7, 7, 18};
static Calc_list_cback const Nvc_cplx_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none};
static const int Nvc_cplxa_prompts[] = {3, 41};
// Code 19 passes scalars and vectors and refuses constants and tensors. The complex functions that
// take one variable all use it.
static const int Nvc_cplxa_params[] = {3, 19};
static Calc_list_cback const Nvc_cplxa_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_cplxc_prompts[] = {3, 41};
static const int Nvc_cplxc_params[] = {3, 19};
static Calc_list_cback const Nvc_cplxc_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_cplxi_prompts[] = {3, 41};
static const int Nvc_cplxi_params[] = {3, 19};
static Calc_list_cback const Nvc_cplxi_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_cplxm_prompts[] = {3, 41};
static const int Nvc_cplxm_params[] = {3, 19};
static Calc_list_cback const Nvc_cplxm_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_cplxp_prompts[] = {3, 41, 40};
// The angle has code 11, a typed number, so neither a variable nor the name of a constant can
// supply it.
static const int Nvc_cplxp_params[] = {3, 19, 11};
static Calc_list_cback const Nvc_cplxp_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_none};
static const int Nvc_cplxr_prompts[] = {3, 41};
static const int Nvc_cplxr_params[] = {3, 19};
static Calc_list_cback const Nvc_cplxr_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_curl_prompts[] = {5, 8};
// Code 5 refuses scalars, so a scalar is turned away by var_check_variable(). Curl is also listed
// in differentiates(), which bars element-based input.
static const int Nvc_curl_params[] = {3, 5};
static Calc_list_cback const Nvc_curl_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_denl_prompts[] = {3, 10, 30};
// The density has code 10 and may be a scalar, a constant or a number, while the freestream
// density has code 13 and must be a number.
static const int Nvc_denl_params[] = {3, 10, 13};
static Calc_list_cback const Nvc_denl_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_none};
static const int Nvc_denn_prompts[] = {3, 10, 30};
static const int Nvc_denn_params[] = {3, 10, 13};
static Calc_list_cback const Nvc_denn_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_none};
// The last three prompts run 30, 32, 31: freestream density, speed of sound, then velocity
// magnitude, as in the syntax text. Sorting them by number would ask for the last two in the wrong
// places. The other eight-argument functions that end in a free velocity use the same sequence.
static const int Nvc_deno_prompts[] = {3, 10, 57, 8, 29, 30, 32, 31};
static const int Nvc_deno_params[] = {3, 10, 6, 5, 10, 13, 13, 13};
static Calc_list_cback const Nvc_deno_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_dens_prompts[] = {3, 10, 57, 8, 29};
// Density, total energy, velocity and ratio form the common opening of the gas functions. Total
// energy has code 6 and so must be a scalar variable; density and ratio have code 10 and may be
// given as values.
static const int Nvc_dens_params[] = {3, 10, 6, 5, 10};
static Calc_list_cback const Nvc_dens_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_dive_prompts[] = {5, 6};
static const int Nvc_dive_params[] = {3, 5};
static Calc_list_cback const Nvc_dive_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_elemnode_prompts[] = {3, 34};
static const int Nvc_elemnode_params[] = {3, 17};
static Calc_list_cback const Nvc_elemnode_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_enth_prompts[] = {3, 10, 57, 8, 29};
static const int Nvc_enth_params[] = {3, 10, 6, 5, 10};
static Calc_list_cback const Nvc_enth_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_entn_prompts[] = {3, 10, 57, 8, 29, 30, 32};
static const int Nvc_entn_params[] = {3, 10, 6, 5, 10, 13, 13};
static Calc_list_cback const Nvc_entn_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_enns_prompts[] = {3, 10, 57, 8, 29, 30, 32, 31};
static const int Nvc_enns_params[] = {3, 10, 6, 5, 10, 13, 13, 13};
static Calc_list_cback const Nvc_enns_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_ents_prompts[] = {3, 10, 57, 8, 29};
static const int Nvc_ents_params[] = {3, 10, 6, 5, 10};
static Calc_list_cback const Nvc_ents_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
// The gas constant, prompt 22, comes before the freestream values here, while the normalized
// temperature functions have it last. Arguments are stored by position, so this order cannot be
// made uniform without changing what each slot means.
static const int Nvc_entr_prompts[] = {3, 10, 57, 8, 29, 22, 30, 32};
static const int Nvc_entr_params[] = {3, 10, 6, 5, 10, 13, 13, 13};
static Calc_list_cback const Nvc_entr_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_flow_prompts[] = {4, 8};
static const int Nvc_flow_params[] = {3, 5};
static Calc_list_cback const Nvc_flow_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_flowrate_prompts[] = {4, 8};
static const int Nvc_flowrate_params[] = {3, 5};
static Calc_list_cback const Nvc_flowrate_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_fshr_prompts[] = {1, 25, 23};
// The velocity gradient is a vector, code 5; the viscosity may be a scalar, a constant or a
// number, code 10.
static const int Nvc_fshr_params[] = {1, 5, 10};
static Calc_list_cback const Nvc_fshr_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_fshm_prompts[] = {5, 8, 10, 26, 27, 28};
// The two turbulence inputs have code 6 and must be scalar variables, whereas the laminar
// viscosity at the end has code 13 and must be a number.
static const int Nvc_fshm_params[] = {3, 5, 10, 6, 6, 13};
static Calc_list_cback const Nvc_fshm_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none};
static const int Nvc_forc_prompts[] = {1, 12};
static const int Nvc_forc_params[] = {1, 6};
static Calc_list_cback const Nvc_forc_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_grad_prompts[] = {5, 9};
static const int Nvc_grad_params[] = {3, 7};
static Calc_list_cback const Nvc_grad_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
// Prompt 16 marks a component that matters for vectors only. After a scalar the guide closes the
// call, giving "IntegralLine(plist,p)"; after a vector it adds "," and asks for the component.
static const int Nvc_intl_prompts[] = {0, 9, 16};
static const int Nvc_intl_params[] = {0, 7, 14};
static Calc_list_cback const Nvc_intl_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_component};
static const int Nvc_ints_prompts[] = {1, 9, 16};
static const int Nvc_ints_params[] = {1, 7, 14};
static Calc_list_cback const Nvc_ints_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_component};
static const int Nvc_intv_prompts[] = {2, 9, 16};
static const int Nvc_intv_params[] = {2, 7, 14};
static Calc_list_cback const Nvc_intv_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_component};
static const int Nvc_kine_prompts[] = {3, 8, 10};
static const int Nvc_kine_params[] = {3, 5, 10};
static Calc_list_cback const Nvc_kine_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_leng_prompts[] = {0};
static const int Nvc_leng_params[] = {0};
static Calc_list_cback const Nvc_leng_cbacks[] = {var_calc_pick_parts};
static const int Nvc_mach_prompts[] = {3, 10, 57, 8, 29};
static const int Nvc_mach_params[] = {3, 10, 6, 5, 10};
static Calc_list_cback const Nvc_mach_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_merg_prompts[] = {3, 7, 7, 18};
// The third component has code 10 where the first two have 6, so that a 2D case can give 0 in its
// place: "MakeVect(plist,u,v,0)".
static const int Nvc_merg_params[] = {3, 6, 6, 10};
static Calc_list_cback const Nvc_merg_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_massfluxavg_prompts[] = {4, 7, 8, 10};
static const int Nvc_massfluxavg_params[] = {3, 6, 5, 10};
static Calc_list_cback const Nvc_massfluxavg_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_max_prompts[] = {3, 9, 16};
static const int Nvc_max_params[] = {3, 7, 14};
static Calc_list_cback const Nvc_max_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_component};
static const int Nvc_min_prompts[] = {3, 9, 16};
static const int Nvc_min_params[] = {3, 7, 14};
static Calc_list_cback const Nvc_min_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_component};
// The variable is always a vector, so the component is always needed; prompt 21 keeps the guide
// from treating it as one it may skip.
static const int Nvc_mmnt_prompts[] = {3, 6, 21};
static const int Nvc_mmnt_params[] = {3, 5, 14};
static Calc_list_cback const Nvc_mmnt_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_component};
static const int Nvc_nodeelem_prompts[] = {3, 33};
static const int Nvc_nodeelem_params[] = {3, 16};
static Calc_list_cback const Nvc_nodeelem_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_normal_prompts[] = {1};
static const int Nvc_normal_params[] = {3};
static Calc_list_cback const Nvc_normal_cbacks[] = {var_calc_pick_parts};
static const int Nvc_normvect_prompts[] = {3, 8};
static const int Nvc_normvect_params[] = {3, 5};
static Calc_list_cback const Nvc_normvect_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_norm_prompts[] = {24, 12, 8, 23};
static const int Nvc_norm_params[] = {4, 6, 5, 10};
static Calc_list_cback const Nvc_norm_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
// The offset is typed into the expression, so its action only lets the guide move on; the number
// is checked when the call is parsed.
static const int Nvc_offsetvar_prompts[] = {5, 9, 35};
static const int Nvc_offsetvar_params[] = {3, 7, 11};
static Calc_list_cback const Nvc_offsetvar_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_none};
static const int Nvc_prsr_prompts[] = {3, 10, 57, 8, 29};
static const int Nvc_prsr_params[] = {3, 10, 6, 5, 10};
static Calc_list_cback const Nvc_prsr_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_prsc_prompts[] = {3, 10, 57, 8, 29, 30, 32, 31};
static const int Nvc_prsc_params[] = {3, 10, 6, 5, 10, 13, 13, 13};
static Calc_list_cback const Nvc_prsc_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_prsd_prompts[] = {3, 10, 8};
static const int Nvc_prsd_params[] = {3, 10, 5};
static Calc_list_cback const Nvc_prsd_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_prsl_prompts[] = {3, 10, 57, 8, 29, 30, 32};
static const int Nvc_prsl_params[] = {3, 10, 6, 5, 10, 13, 13};
static Calc_list_cback const Nvc_prsl_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_prsn_prompts[] = {3, 10, 57, 8, 29, 30, 32};
static const int Nvc_prsn_params[] = {3, 10, 6, 5, 10, 13, 13};
static Calc_list_cback const Nvc_prsn_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_prss_prompts[] = {3, 10, 57, 8, 29, 30, 32, 31};
static const int Nvc_prss_params[] = {3, 10, 6, 5, 10, 13, 13, 13};
static Calc_list_cback const Nvc_prss_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_prsp_prompts[] = {3, 10, 57, 8, 29};
static const int Nvc_prsp_params[] = {3, 10, 6, 5, 10};
static Calc_list_cback const Nvc_prsp_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_prsa_prompts[] = {3, 10, 57, 8, 29, 30, 32};
static const int Nvc_prsa_params[] = {3, 10, 6, 5, 10, 13, 13};
static Calc_list_cback const Nvc_prsa_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_prst_prompts[] = {3, 10, 57, 8, 29};
static const int Nvc_prst_params[] = {3, 10, 6, 5, 10};
static Calc_list_cback const Nvc_prst_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_prso_prompts[] = {3, 10, 57, 8, 29, 30, 32, 31};
static const int Nvc_prso_params[] = {3, 10, 6, 5, 10, 13, 13, 13};
static Calc_list_cback const Nvc_prso_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_rtoc_prompts[] = {3, 6};
static const int Nvc_rtoc_params[] = {3, 5};
static Calc_list_cback const Nvc_rtoc_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_spam_prompts[] = {3, 9, 16};
static const int Nvc_spam_params[] = {3, 7, 14};
static Calc_list_cback const Nvc_spam_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_component};
static const int Nvc_sped_prompts[] = {3, 8};
static const int Nvc_sped_params[] = {3, 5};
static Calc_list_cback const Nvc_sped_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};
static const int Nvc_strm_prompts[] = {1, 8, 10};
static const int Nvc_strm_params[] = {1, 5, 10};
static Calc_list_cback const Nvc_strm_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_temp_prompts[] = {3, 10, 57, 8, 29, 22};
// Same opening as the other gas functions, followed by the gas constant as a typed number, code
// 13.
static const int Nvc_temp_params[] = {3, 10, 6, 5, 10, 13};
static Calc_list_cback const Nvc_temp_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none};
// The gas constant follows the freestream density and speed of sound, which makes it argument 8
// here, whereas in Temperature it is argument 6.
static const int Nvc_teml_prompts[] = {3, 10, 57, 8, 29, 30, 32, 22};
static const int Nvc_teml_params[] = {3, 10, 6, 5, 10, 13, 13, 13};
static Calc_list_cback const Nvc_teml_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_temn_prompts[] = {3, 10, 57, 8, 29, 30, 32, 22};
static const int Nvc_temn_params[] = {3, 10, 6, 5, 10, 13, 13, 13};
static Calc_list_cback const Nvc_temn_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none, var_calc_pick_none};
// The longest argument list in the table, nine entries: the gas constant comes after all three
// freestream values.
static const int Nvc_tems_prompts[] = {3, 10, 57, 8, 29, 30, 32, 31, 22};
static const int Nvc_tems_params[] = {3, 10, 6, 5, 10, 13, 13, 13, 13};
static Calc_list_cback const Nvc_tems_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_temt_prompts[] = {3, 10, 57, 8, 29, 22};
static const int Nvc_temt_params[] = {3, 10, 6, 5, 10, 13};
static Calc_list_cback const Nvc_temt_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_none};
static const int Nvc_tmpm_prompts[] = {3, 9, 13, 14};
// The variable may be a scalar or a vector, code 7; the two time steps after it are typed numbers.
static const int Nvc_tmpm_params[] = {3, 7, 13, 13};
static Calc_list_cback const Nvc_tmpm_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none};
static const int Nvc_eten_prompts[] = {3, 44, 45, 46};
// Code 21 accepts a tensor and refuses a scalar, unlike code 20 of the determinant, Tresca and Von
// Mises rows. Row and column follow as typed numbers.
static const int Nvc_eten_params[] = {3, 21, 12, 12};
static Calc_list_cback const Nvc_eten_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_none, var_calc_pick_none};
// Seven entries cover the longest form, the parts and six components. Shorter forms work because
// the parser accepts ")" after any argument: one tensor gives one value, three principals give
// three. Prompt 43 lets the guide close the call once a tensor has been picked.
static const int Nvc_idet_prompts[] = {3, 42, 43, 43, 43, 43, 43};
// Code 20 in the first variable place accepts a tensor or a scalar; the places after it have code
// 6, so a tensor cannot follow a scalar.
static const int Nvc_idet_params[] = {3, 20, 6, 6, 6, 6, 6};
static Calc_list_cback const Nvc_idet_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_eiva_prompts[] = {3, 44, 47};
static const int Nvc_eiva_params[] = {3, 21, 12};
static Calc_list_cback const Nvc_eiva_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_none};
static const int Nvc_eive_prompts[] = {3, 44, 48};
static const int Nvc_eive_params[] = {3, 21, 12};
static Calc_list_cback const Nvc_eive_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_none};
// The diagonal comes first: T11, T22, T33, then T12, T13, T23. Each place has its own prompt, and
// none is 43, so the guide asks for all six.
static const int Nvc_mten_prompts[] = {3, 49, 50, 51, 52, 53, 54};
static const int Nvc_mten_params[] = {3, 6, 6, 6, 6, 6, 6};
static Calc_list_cback const Nvc_mten_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_itrs_prompts[] = {3, 42, 43, 43, 43, 43, 43};
static const int Nvc_itrs_params[] = {3, 20, 6, 6, 6, 6, 6};
static Calc_list_cback const Nvc_itrs_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_ivms_prompts[] = {3, 42, 43, 43, 43, 43, 43};
static const int Nvc_ivms_params[] = {3, 20, 6, 6, 6, 6, 6};
static Calc_list_cback const Nvc_ivms_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_tprs_prompts[] = {3, 12, 8, 10};
static const int Nvc_tprs_params[] = {3, 6, 5, 10};
static Calc_list_cback const Nvc_tprs_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable, var_calc_pick_variable};
// Momentum is a vector, code 5, and comes before the density, which may also be typed as a value.
static const int Nvc_velo_prompts[] = {3, 17, 10};
static const int Nvc_velo_params[] = {3, 5, 10};
static Calc_list_cback const Nvc_velo_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable, var_calc_pick_variable};
static const int Nvc_volu_prompts[] = {2};
static const int Nvc_volu_params[] = {2};
static Calc_list_cback const Nvc_volu_cbacks[] = {var_calc_pick_parts};
static const int Nvc_vort_prompts[] = {5, 8};
// The velocity must be a vector. Vort is one of the names in differentiates(), so element-based
// input is refused here too.
static const int Nvc_vort_params[] = {3, 5};
static Calc_list_cback const Nvc_vort_cbacks[] = {var_calc_pick_parts, var_calc_pick_variable};

// A row's index is its identity: the general list passes index + 1, and the guide and the parser
// use the index itself. nparams counts the parts as well, so Area has 1. A short name must stand
// above longer names that begin with it, because var_checkfor_genfunc() takes the first row that
// fits. The closing row of nulls ends that search and is not counted in NVC_FUNCTIONS.
const Calc_function_rec Nvc_defs[NVC_FUNCTIONS + 1] = {
    {"Area(part)",
     "Area(any part(s))",
     0, 1, -1, 1, Nvc_area_prompts, Nvc_area_params, Nvc_area_cbacks},
    {"CaseMap(part, case number, scalar or vector)",
     "Case Map(2D or 3D part(s), case to map from, scalar or vector)",
     76, 1, 100, 3, Nvc_casemap_prompts, Nvc_casemap_params, Nvc_casemap_cbacks},
    {"Coeff(part, scalar, component)",
     "Coefficients(1D or 2D part(s), scalar,component)",
     1, 1, -1, 3, Nvc_coef_prompts, Nvc_coef_params, Nvc_coef_cbacks},
    {"Cmplx(part, scalar or vector, scalar or vector, frequency)",
     "Complex(any part(s), scalar/vector(real portion), scalar/vector(imaginary portion), [optional frequency(Degrees)])",
     63, 1, 100, 4, Nvc_cplx_prompts, Nvc_cplx_params, Nvc_cplx_cbacks},
    {"CmplxArg(part, scalar or vector)",
     "ComplexArgument(any part(s), complex scalar or vector)",
     62, 1, 100, 2, Nvc_cplxa_prompts, Nvc_cplxa_params, Nvc_cplxa_cbacks},
    {"CmplxConj(part, scalar or vector)",
     "ComplexConjugate(any part(s), complex scalar or vector)",
     66, 1, 100, 2, Nvc_cplxc_prompts, Nvc_cplxc_params, Nvc_cplxc_cbacks},
    {"CmplxImag(part, scalar or vector)",
     "ComplexImaginary(any part(s), complex scalar or vector)",
     65, 1, 100, 2, Nvc_cplxi_prompts, Nvc_cplxi_params, Nvc_cplxi_cbacks},
    {"CmplxModu(part, scalar or vector)",
     "ComplexModulus(any part(s), complex scalar or vector)",
     61, 1, 100, 2, Nvc_cplxm_prompts, Nvc_cplxm_params, Nvc_cplxm_cbacks},
    {"CmplxTransResp(part, scalar or vector, phi)",
     "CmplxTransientResponse(any part(s), complex scalar or vector, constant PHI(0.0-360.0 Degrees)",
     67, 1, 0, 3, Nvc_cplxp_prompts, Nvc_cplxp_params, Nvc_cplxp_cbacks},
    {"CmplxReal(part, scalar or vector)",
     "ComplexReal(any part(s), complex scalar or vector)",
     64, 1, 100, 2, Nvc_cplxr_prompts, Nvc_cplxr_params, Nvc_cplxr_cbacks},
    {"Curl(part, vector)",
     "Curl(2D or 3D part(s), vector)",
     29, 1, 1, 2, Nvc_curl_prompts, Nvc_curl_params, Nvc_curl_cbacks},
    {"DensityLogNorm(part, density, free density)",
     "Density-Log of Normalized(any part(s), density, freestream density)",
     38, 1, 0, 3, Nvc_denl_prompts, Nvc_denl_params, Nvc_denl_cbacks},
    {"DensityNorm(part, density, free density)",
     "Density-Normalized(any part(s), density, freestream density)",
     37, 1, 0, 3, Nvc_denn_prompts, Nvc_denn_params, Nvc_denn_cbacks},
    {"DensityNormStag(part, density, total energy, velocity, ratio, free density, free speed of sound, free velocity)",
     "Density-Normalized Stagnation(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound, freestream velocity magnitude)",
     40, 1, 0, 8, Nvc_deno_prompts, Nvc_deno_params, Nvc_deno_cbacks},
    {"DensityStag(part, density, total energy, velocity, ratio)",
     "Density-Stagnation(any part(s), density, total energy, velocity, ratio of specific heats)",
     39, 1, 0, 5, Nvc_dens_prompts, Nvc_dens_params, Nvc_dens_cbacks},
    {"Div(part, vector)",
     "Divergence(2D or 3D part(s), vector)",
     2, 1, 0, 2, Nvc_dive_prompts, Nvc_dive_params, Nvc_dive_cbacks},
    {"ElemToNode(part, elemental scalar or vector)",
     "ElementToNode(any part(s), element-based scalar or vector)",
     55, 1, 1, 2, Nvc_elemnode_prompts, Nvc_elemnode_params, Nvc_elemnode_cbacks},
    {"Enthalpy(part, density, total energy, velocity, ratio)",
     "Enthalpy(any part(s), density, total energy, velocity, ratio of specific heats)",
     32, 1, 0, 5, Nvc_enth_prompts, Nvc_enth_params, Nvc_enth_cbacks},
    {"EnthalpyNorm(part, density, total energy, velocity, ratio, free density, free speed of sound)",
     "Enthalpy-Normalized(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound)",
     35, 1, 0, 7, Nvc_entn_prompts, Nvc_entn_params, Nvc_entn_cbacks},
    {"EnthalpyNormStag(part, density, total energy, velocity, ratio, free density, free speed of sound, free velocity)",
     "Enthalpy-Normalized Stagnation(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound, freestream velocity magnitude)",
     34, 1, 0, 8, Nvc_enns_prompts, Nvc_enns_params, Nvc_enns_cbacks},
    {"EnthalpyStag(part, density, total energy, velocity, ratio)",
     "Enthalpy-Stagnation(any part(s), density, total energy, velocity, ratio of specific heats)",
     33, 1, 0, 5, Nvc_ents_prompts, Nvc_ents_params, Nvc_ents_cbacks},
    {"Entropy(part, density, total energy, velocity, ratio, gas, free density, free speed of sound)",
     "Entropy(any part(s), density, total energy, velocity, ratio of specific heats, gas constant, freestream density, freestream speed of sound)",
     36, 1, 0, 8, Nvc_entr_prompts, Nvc_entr_params, Nvc_entr_cbacks},
    {"Flow(part, velocity)",
     "Flow(any 1D or 2D part(s), velocity)",
     3, 1, -1, 2, Nvc_flow_prompts, Nvc_flow_params, Nvc_flow_cbacks},
    {"FlowRate(part, velocity)",
     "FlowRate(any 1D or 2D part(s), velocity)",
     56, 1, 0, 2, Nvc_flowrate_prompts, Nvc_flowrate_params, Nvc_flowrate_cbacks},
    {"FluidShear(part, velocity gradient, viscosity)",
     "Fluid Shear(2D part(s), velocity gradient, viscosity)",
     28, 1, 0, 3, Nvc_fshr_prompts, Nvc_fshr_params, Nvc_fshr_cbacks},
    {"FluidShearMax(part, velocity, density, turb_kinetic_energy, turb_dissipation, laminar_viscosity)",
     "Fluid Shear Stress Max(2D or 3D part(s), velocity , density, turbulent kinetic energy, turbulent dissipation, laminar viscosity)",
     30, 1, 0, 6, Nvc_fshm_prompts, Nvc_fshm_params, Nvc_fshm_cbacks},
    {"Force(part, pressure)",
     "Force(2D part(s), pressure)",
     59, 1, 1, 2, Nvc_forc_prompts, Nvc_forc_params, Nvc_forc_cbacks},
    {"Grad(part, scalar or vector)",
     "Gradient(2D or 3D part(s), scalar or vector(Magnitude will be used))",
     4, 1, 1, 2, Nvc_grad_prompts, Nvc_grad_params, Nvc_grad_cbacks},
    {"IntegralLine(part,variable,component)",
     "Integral Over A Line(1D part(s), scalar or (vector,component))",
     24, 1, -1, 3, Nvc_intl_prompts, Nvc_intl_params, Nvc_intl_cbacks},
    {"IntegralSurface(part,variable,component)",
     "Integral Over A Surface(2D part(s), scalar or (vector,component))",
     25, 1, -1, 3, Nvc_ints_prompts, Nvc_ints_params, Nvc_ints_cbacks},
    {"IntegralVolume(part,variable,component)",
     "Integral Over A Volume(3D part(s), scalar or (vector,component))",
     26, 1, -1, 3, Nvc_intv_prompts, Nvc_intv_params, Nvc_intv_cbacks},
    {"KinEn(part, velocity, density)",
     "Kinetic Energy(any part(s), velocity, density)",
     5, 1, 0, 3, Nvc_kine_prompts, Nvc_kine_params, Nvc_kine_cbacks},
    {"Length(part)",
     "Length(any 1D part(s))",
     6, 1, -1, 1, Nvc_leng_prompts, Nvc_leng_params, Nvc_leng_cbacks},
    {"Mach(part, density, total energy, velocity, ratio)",
     "Mach Number(any part(s), density, total energy, velocity, ratio of specific heats)",
     31, 1, 0, 5, Nvc_mach_prompts, Nvc_mach_params, Nvc_mach_cbacks},
    {"MakeVect(part, scalar, scalar, scalar)",
     "Make Vector(any part(s), scalar, scalar, scalar or 0)",
     8, 1, 1, 4, Nvc_merg_prompts, Nvc_merg_params, Nvc_merg_cbacks},
    {"MassFluxAvg(part, scalar, velocity, density)",
     "Mass Flux Average Number(any 1D or 2D part(s), scalar, velocity, density)",
     75, 1, -1, 4, Nvc_massfluxavg_prompts, Nvc_massfluxavg_params, Nvc_massfluxavg_cbacks},
    {"Max(part,variable,component)",
     "Max(any part(s),scalar or vector,component)",
     9, 1, -1, 3, Nvc_max_prompts, Nvc_max_params, Nvc_max_cbacks},
    {"Min(part,variable,component)",
     "Min(any part(s),scalar or vector,component)",
     10, 1, -1, 3, Nvc_min_prompts, Nvc_min_params, Nvc_min_cbacks},
    {"Moment(part, vector, component)",
     "MomentBasedOnCurrentCursorToolLocation(Any part(s),vector,component)",
     58, 1, -1, 3, Nvc_mmnt_prompts, Nvc_mmnt_params, Nvc_mmnt_cbacks},
    {"NodeToElem(part, nodal scalar or vector)",
     "NodeToElement(any part(s), node-based scalar or vector)",
     54, 1, 1, 2, Nvc_nodeelem_prompts, Nvc_nodeelem_params, Nvc_nodeelem_cbacks},
    {"Normal(part)",
     "Normal(2D part(s))",
     27, 1, 1, 1, Nvc_normal_prompts, Nvc_normal_params, Nvc_normal_cbacks},
    {"NormVect(part, vector)",
     "NormalizeVector(Any part(s), vector)",
     57, 1, 1, 2, Nvc_normvect_prompts, Nvc_normvect_params, Nvc_normvect_cbacks},
    {"NormC(part, pressure, velocity, viscosity)",
     "Normal Constraints(2D part(s), pressure, velocity, viscosity)",
     11, 1, -1, 4, Nvc_norm_prompts, Nvc_norm_params, Nvc_norm_cbacks},
    {"OffsetVar(part, scalar or vector, offset)",
     "OffsetVariable(2D or 3D part(s), scalar or vector, constant offset value)",
     60, 1, 100, 3, Nvc_offsetvar_prompts, Nvc_offsetvar_params, Nvc_offsetvar_cbacks},
    {"Pres(part, density, total energy, velocity, ratio)",
     "Pressure(any part(s), density, total energy, velocity, ratio of specific heats)",
     21, 1, 0, 5, Nvc_prsr_prompts, Nvc_prsr_params, Nvc_prsr_cbacks},
    {"PresCoef(part, density, total energy, velocity, ratio, free density, free speed of sound, free velocity)",
     "Pressure-Coefficient(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound, freestream velocity magnitude)",
     52, 1, 0, 8, Nvc_prsc_prompts, Nvc_prsc_params, Nvc_prsc_cbacks},
    {"PresDynam(part, density, velocity)",
     "Pressure-Dynamic(any part(s), density, velocity)",
     50, 1, 0, 3, Nvc_prsd_prompts, Nvc_prsd_params, Nvc_prsd_cbacks},
    {"PresLogNorm(part, density, total energy, velocity, ratio, free density, free speed of sound)",
     "Pressure-Log of Normalized(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound)",
     46, 1, 0, 7, Nvc_prsl_prompts, Nvc_prsl_params, Nvc_prsl_cbacks},
    {"PresNorm(part, density, total energy, velocity, ratio, free density, free speed of sound)",
     "Pressure-Normalized(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound)",
     41, 1, 0, 7, Nvc_prsn_prompts, Nvc_prsn_params, Nvc_prsn_cbacks},
    {"PresNormStag(part, density, total energy, velocity, ratio, free density, free speed of sound, free velocity)",
     "Pressure-Normalized Stagnation(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound, freestream velocity magnitude)",
     48, 1, 0, 8, Nvc_prss_prompts, Nvc_prss_params, Nvc_prss_cbacks},
    {"PresPitot(part, density, total energy, velocity, ratio)",
     "Pressure-Pitot(any part(s), density, total energy, velocity, ratio of specific heats)",
     49, 1, 0, 5, Nvc_prsp_prompts, Nvc_prsp_params, Nvc_prsp_cbacks},
    {"PresPitotRatio(part, density, total energy, velocity, ratio, free density, free speed of sound)",
     "Pressure-Pitot Ratio(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound)",
     51, 1, 0, 7, Nvc_prsa_prompts, Nvc_prsa_params, Nvc_prsa_cbacks},
    {"PresStag(part, density, total energy, velocity, ratio)",
     "Pressure-Stagnation(any part(s), density, total energy, velocity, ratio of specific heats)",
     47, 1, 0, 5, Nvc_prst_prompts, Nvc_prst_params, Nvc_prst_cbacks},
    {"PresStagCoef(part, density, total energy, velocity, ratio, free density, free speed of sound, free velocity)",
     "Pressure-Stagnation Coefficient(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound, freestream velocity magnitude)",
     53, 1, 0, 8, Nvc_prso_prompts, Nvc_prso_params, Nvc_prso_cbacks},
    {"RectToCyl(part, vector)",
     "RectangularToCylindrical(any part(s), vector)",
     23, 1, 1, 2, Nvc_rtoc_prompts, Nvc_rtoc_params, Nvc_rtoc_cbacks},
    {"SpaMean(part,variable,component)",
     "Spatial Mean(any part(s),scalar or vector,component)",
     12, 1, -1, 3, Nvc_spam_prompts, Nvc_spam_params, Nvc_spam_cbacks},
    {"Speed(part, velocity)",
     "Speed(any part(s), velocity)",
     13, 1, 0, 2, Nvc_sped_prompts, Nvc_sped_params, Nvc_sped_cbacks},
    {"Stream(part, velocity, density)",
     "Stream Function(2D part(s), velocity, density)",
     14, 1, 0, 3, Nvc_strm_prompts, Nvc_strm_params, Nvc_strm_cbacks},
    {"Temperature(part, density, total energy, velocity, ratio, gas)",
     "Temperature(any part(s), density, total energy, velocity, ratio of specific heats, gas constant)",
     16, 1, 0, 6, Nvc_temp_prompts, Nvc_temp_params, Nvc_temp_cbacks},
    {"TemperLogNorm(part, density, total energy, velocity, ratio, free density, free speed of sound, gas)",
     "Temperature-Log of Normalized(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound, gas constant)",
     43, 1, 0, 8, Nvc_teml_prompts, Nvc_teml_params, Nvc_teml_cbacks},
    {"TemperNorm(part, density, total energy, velocity, ratio, free density, free speed of sound, gas)",
     "Temperature-Normalized(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound, gas constant)",
     42, 1, 0, 8, Nvc_temn_prompts, Nvc_temn_params, Nvc_temn_cbacks},
    {"TemperNormStag(part, density, total energy, velocity, ratio, free density, free speed of sound, free velocity, gas)",
     "Temperature-Normalized Stagnation(any part(s), density, total energy, velocity, ratio of specific heats, freestream density, freestream speed of sound, freestream velocity magnitude, gas constant)",
     45, 1, 0, 9, Nvc_tems_prompts, Nvc_tems_params, Nvc_tems_cbacks},
    {"TemperStag(part, density, total energy, velocity, ratio, gas)",
     "Temperature-Stagnation(any part(s), density, total energy, velocity, ratio of specific heats, gas constant)",
     44, 1, 0, 6, Nvc_temt_prompts, Nvc_temt_params, Nvc_temt_cbacks},
    {"TempMean(part, variable, t1, t2)",
     "Temporal Mean(any part(s),  scalar or vector , time1, time2)",
     15, 1, 100, 4, Nvc_tmpm_prompts, Nvc_tmpm_params, Nvc_tmpm_cbacks},
    {"TensorComponent(part, tensor, row(1-3), col(1-3))",
     "Tensor-Component(any part(s), tensor, tensor row(1-3), tensor col(1-3))",
     71, 1, 0, 4, Nvc_eten_prompts, Nvc_eten_params, Nvc_eten_cbacks},
    {"TensorDeterminant(part, 1 Tensor(or 3 Principals or 6 Tensor Components))",
     "Tensor-Determinant(any part(s), Tensor or 3 Principals or 6 Tensor Components, [If Components, then order is TC11, TC22, TC33, TC12, TC13, TC23])",
     72, 1, 0, 7, Nvc_idet_prompts, Nvc_idet_params, Nvc_idet_cbacks},
    {"TensorEigenvalue(part, tensor, num(1-3))",
     "Tensor-Eigenvalue(any part(s), tensor, which number(1-3))",
     73, 1, 0, 3, Nvc_eiva_prompts, Nvc_eiva_params, Nvc_eiva_cbacks},
    {"TensorEigenvector(part, tensor, num(1-3))",
     "Tensor-Eigenvector(any part(s), tensor, which number(1-3))",
     74, 1, 1, 3, Nvc_eive_prompts, Nvc_eive_params, Nvc_eive_cbacks},
    {"TensorMake(part, scalar, scalar, scalar, scalar, scalar, scalar)",
     "Tensor-Make(any part(s), 6 Tensor Components [Order is TC11, TC22, TC33, TC12, TC13, TC23])",
     70, 1, 4, 7, Nvc_mten_prompts, Nvc_mten_params, Nvc_mten_cbacks},
    {"TensorTresca(part, 1 Tensor(or 3 Principals or 6 Tensor Components))",
     "Tensor-Tresca(any part(s), Tensor or 3 Principals or 6 Tensor Components, [If Components, then order is TC11, TC22, TC33, TC12, TC13, TC23])",
     69, 1, 0, 7, Nvc_itrs_prompts, Nvc_itrs_params, Nvc_itrs_cbacks},
    {"TensorVonMises(part, 1 Tensor(or 3 Principals or 6 Tensor Components))",
     "TensorVonMises(any part(s), Tensor or 3 Principals or 6 Tensor Components, [If Components, then order is TC11, TC22, TC33, TC12, TC13, TC23])",
     68, 1, 0, 7, Nvc_ivms_prompts, Nvc_ivms_params, Nvc_ivms_cbacks},
    {"TPres(part, pressure, velocity, density)",
     "Total Pressure(any part(s), pressure, velocity, density)",
     17, 1, 0, 4, Nvc_tprs_prompts, Nvc_tprs_params, Nvc_tprs_cbacks},
    {"Velo(part, momentum, density)",
     "Velocity(any part(s), momentum, density)",
     18, 1, 1, 3, Nvc_velo_prompts, Nvc_velo_params, Nvc_velo_cbacks},
    {"Vol(part)",
     "Volume(3D part(s))",
     19, 1, -1, 1, Nvc_volu_prompts, Nvc_volu_params, Nvc_volu_cbacks},
    {"Vort(part, velocity)",
     "Vorticity(2D or 3D part(s), velocity)",
     20, 1, 1, 2, Nvc_vort_prompts, Nvc_vort_params, Nvc_vort_cbacks},
    {nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr}};

// The prompt arrays refer to these texts by position, counted from 0, so inserting one in the
// middle would shift the meaning of every later number. Positions 16 and 43 are also tested by
// number in the guide, where they decide whether a call may be closed early.
const char *const Nvc_gen_prompts[NVC_PROMPTS] = {
    "Select any 1D part(s) and select Okay or\nenter a part number and select Okay.",
    "Select any 2D part(s) and select Okay or\nenter a part number and select Okay.",
    "Select any 3D part(s) and select Okay or\nenter a part number and select Okay.",
    "Select any part(s) and select Okay or\nenter a part number and select Okay.",
    "Select any 1D or 2D part(s) and select Okay\nor enter a part number and select Okay.",
    "Select any 2D or 3D part(s) and select Okay\nor enter a part number and select Okay.",
    "Select a vector variable.",
    "Select a scalar variable.",
    "Select a velocity variable.",
    "Select a scalar or vector variable.",
    "Select a density variable or enter a\nvalue and select Okay.",
    "Select a viscosity variable.",
    "Select a pressure variable.",
    "Enter a beginning time step and select Okay.",
    "Enter an ending time step and select Okay.",
    "Enter a variable name or a value and\nselect Okay.",
    "Enter a vector component [X], [Y],\n[Z] or [] for magnitude and select Okay.",
    "Select a momentum variable.",
    "Select a scalar variable or enter\na 0 to indicate a 2D case and select Okay..",
    "Select a stagnation energy variable.",
    "Enter a 'ratio of specific heats'(value>=1.0)\nand select Okay.",
    "Enter a component [X], [Y], or [Z] and \nselect Okay.",
    "Enter a gas constant(value>0.0)\nand select Okay.",
    "Select a viscosity variable or enter\na value and select Okay.",
    "Select any 2D part(s) and select\nOkay or enter a part number and select Okay.",
    "Select a velocity gradient variable.",
    "Select a turbulent kinetic energy variable.",
    "Select a turbulent dissipation variable.",
    "Enter a 'laminar viscosity'\nand select Okay.",
    "Select a ratio of specific heats variable \nor enter a value and select Okay.",
    "Enter a 'freestream density'(value>=1.0)\nand select Okay.",
    "Enter a 'freestream velocity \nmagnitude'(value>=1.0) and select Okay.",
    "Enter a 'freestream speed \nof sound'(value>=1.0) and select Okay.",
    "Select a node based scalar or vector variable.",
    "Select a element based scalar or vector variable.",
    "Enter an offset value.",
    "Enter a frequency value in degrees or\nleave blank and UNDEFINED will be used.",
    "Select a complex scalar variable.",
    "Select a scalar/vector variable\nfor the imaginary portion.",
    "Select a scalar/vector variable\nfor the real portion.",
    "Enter a value for PHI(Range 0.0 - 360.0).",
    "Select a complex scalar or vector variable.",
    "Select a Tensor or Tensor component variable.",
    "Select a Tensor component scalar variable.",
    "Select a Tensor variable.",
    "Enter a the row(ie. 1-3) of the Tensor to extract.",
    "Enter a the column(ie. 1-3) of the Tensor to extract.",
    "Enter which eigenvalue number(ie. 1-3).",
    "Enter which eigenvector number(ie. 1-3).",
    "Select a Scalar variable for component T11.",
    "Select a Scalar variable for component T22.",
    "Select a Scalar variable for component T33.",
    "Select a Scalar variable for component T12.",
    "Select a Scalar variable for component T13.",
    "Select a Scalar variable for component T23.",
    "Select any part(s) to map the variable to\n or enter a part number, then select Okay.",
    "Enter number of the case to map the variable\nfrom and select Okay.",
    "Select a total energy variable.",
    "This is just a place holder to make adding new variables easier.",
};

// The names carry no parenthesis because var_select_mthfnc() adds the "(" itself. The null at the
// end is the extra entry in the array size.
const char *const Nvc_math[NVC_MATH + 1] = {"ABS", "ACOS", "ASIN", "ATAN", "COS",  "CROSS", "DOT",
                                            "EXP", "LOG",  "LOG10", "RMS", "SIN", "SQRT",  "TAN",
                                            nullptr};

// ---- look-up -----------------------------------------------------------------------

int var_checkfor_genfunc(const char *text) {
  if (!text) return -1;
  const char *paren = strchr(text, '(');
  // Text without a parenthesis, or starting with one as in "(a+b)", has no function name to look
  // up.
  if (!paren || paren == text) return -1;
  // Only the characters before "(" are compared, with case, and the first row beginning with them
  // wins. "Pres(" has n = 4 and finds Pres because that row stands above PresCoef and the other
  // longer names.
  size_t n = (size_t)(paren - text);
  for (int r = 0; Nvc_defs[r].syntax; r++)
    if (strncmp(Nvc_defs[r].syntax, text, n) == 0) return r;
  return -1;
}

// ---- checking one parameter ---------------------------------------------------------

static int refuse(const char *message) {
  // Returns -1 so that a check can show its message and leave in one statement.
  disperr(message);
  return -1;
}

// A calculator parameter that must be a number: 1 with *value, else -1
// after the refusal, which names the function, the parameter and the text.
static int number_param(const Calc_function_rec &f, int pos, const char *text, float *value) {
  double v = 0.0;
  // The text is read as a double but judged against the float range, so the narrowing after a good
  // verdict cannot overflow.
  const Number_text_verdict verdict = read_number_text(text, float_range(), &v);
  if (verdict == NUMBER_TEXT_OK) {
    *value = (float)v;
    return 1;
  }
  refuse("Parameter does not match it's specification.");
  // pos counts from 0 with the parts first, and the user is shown pos + 1: the density of
  // DensityNorm, at pos 1, is reported as parameter 2.
  const std::string field = std::string(f.syntax) + " parameter " + std::to_string(pos + 1);
  disperr(number_text_refusal(field.c_str(), text, verdict, float_range()).c_str());
  return -1;
}

// Tells whether a variable of the given type may fill a parameter of the given code; 1, or -1 with
// a message box if show is set. The case labels are variable types, the numbers compared with code
// are parameter codes. A scalar, type 0, passes for code 6 and fails for 5; a vector, type 1, does
// the reverse.
int var_check_variable(int code, int type, int show) {
  bool ok;
  switch (type) {
    // A constant passes where a plain value is also possible, code 10, and for 8, the code the
    // guide uses for a free operand outside a function.
    case -1: ok = code == 8 || code == 9 || code == 10; break;
    case 0:
      ok = code == 6 || code == 7 || code == 8 || code == 10 || code == 16 || code == 17 ||
           code == 19 || code == 20;
      break;
    case 1: ok = code == 5 || code == 7 || code == 8 || code == 16 || code == 17 || code == 19; break;
    // A tensor is accepted by the two tensor codes only, so it does not pass as a free operand,
    // code 8.
    case 4: ok = code == 20 || code == 21; break;
    // Types without a case, complex scalars and vectors (5 and 6) among them, pass for any code.
    // Types that a server function cannot use are turned away later, by the switch in
    // var_check_genfunc_param().
    default: ok = true;
  }
  if (ok) return 1;
  if (show) disperr("In correct variable type for this operation.");
  return -1;
}

// "plist", "allplist" or one part number into a new list.
static int gather_parts(const char *text, int *part_count, int **parts, int from_command) {
  // On entry *parts must be null or a heap list. It is released and cleared first, so a refusal
  // leaves null and a count of 0 instead of an older selection.
  free(*parts);
  *parts = nullptr;
  *part_count = 0;
  if (strcmp(text, "plist") == 0) {
    int count = 0, *numbers = nullptr;
    if (from_command) {
      // A command uses the part selection of the command language. It is copied because the caller
      // releases the list it gets, while the working selection has to stay as it is.
      count = Cmd_part_wrking_cnt;
      if (count > 0 && Cmd_part_wrking_extnumber) {
        numbers = (int *)malloc(sizeof(int) * count);
        if (!numbers) {
          report_alloc_failure(__LINE__, __FILE__, "var_check_genfunc_param");
          return refuse("Error allocating memory for variable creation.");
        }
        // Only real part numbers: "select_default" leaves -1, which would
        // stand for every part further on.
        int kept = 0;
        // Packs the kept numbers to the front of the same array: 4, -1, 7 becomes 4, 7 and the
        // count drops from 3 to 2.
        for (int k = 0; k < count; k++)
          if (Cmd_part_wrking_extnumber[k] > 0) numbers[kept++] = Cmd_part_wrking_extnumber[k];
        count = kept;
      }
    } else if (part_selected_parts_windep) {
      // The dialog's selection comes back in two arrays. Only numbers is passed on, so internal is
      // released here in either case.
      int *internal = nullptr;
      if (part_selected_parts_windep(0, &count, &internal, &numbers) != 1) count = 0;
      free(internal);
    }
    if (count <= 0 || !numbers) {
      // The array can exist although nothing is left in it, for example after every entry was
      // dropped above, so it is released before the refusal.
      free(numbers);
      return refuse("No parts selected.");
    }
    *parts = numbers;
    *part_count = count;
    return 1;
  }
  if (strcmp(text, "allplist") == 0) {
    int *all = (int *)malloc(sizeof(int));
    if (!all) {
      report_alloc_failure(__LINE__, __FILE__, "var_check_genfunc_param");
      return refuse("Error allocating memory for variable creation.");
    }
    // All parts are passed on as a list with the single entry -1, not as their numbers.
    all[0] = -1;
    *parts = all;
    *part_count = 1;
    return 1;
  }
  double part = 0.0;
  // The digit test lets plain whole numbers through and nothing else: "3.0", "+3" and "1e3" are
  // refused although they are valid numbers. The upper limit of 999999999 fits in an int, so the
  // cast below keeps the value.
  if (!text[0] || text[strspn(text, "0123456789")] != '\0' ||
      read_number_text(text, whole_range(0, 999999999), &part) != NUMBER_TEXT_OK)
    return refuse("Parts incorrectly specified.");
  const int number = (int)part;
  // The limit is tested first, so partxid_check() is called only with numbers below
  // MAX_PART_NUMBER.
  if (number >= MAX_PART_NUMBER || partxid_check(number) < 0)
    return refuse("Specified part does not exist.");
  int *one = (int *)malloc(sizeof(int));
  if (!one) {
    report_alloc_failure(__LINE__, __FILE__, "var_check_genfunc_param");
    return refuse("Error allocating memory for part number.");
  }
  one[0] = number;
  *parts = one;
  *part_count = 1;
  return 1;
}

// The functions that differentiate, which take no element-based input.
static bool differentiates(const char *syntax) {
  // Each name includes its "(", so a match means the whole function name: FluidShear is not caught
  // by the entry for FluidShearMax.
  static const char *const names[] = {"Curl(", "Vort(", "Div(", "Grad(", "FluidShearMax("};
  for (const char *n : names)
    if (strncmp(syntax, n, strlen(n)) == 0) return true;
  return false;
}

// Checks argument pos of function row and stores it; 1, or -1 after a message box. The parts at
// pos 0 become a new list in *parts. Any later argument fills slot pos - 1 of the three arrays:
// the value, what kind of value it is (number, component, omitted or a variable id) and the
// variable type. The caller provides arrays of at least nparams - 1 entries and owns the part
// list.
int var_check_genfunc_param(int row, int pos, const char *text, int *part_count, int **parts,
                            float *values, int *kinds, int *types, int from_command) {
  if (row < 0 || row >= NVC_FUNCTIONS) return refuse("Expression syntax error.");
  const Calc_function_rec &f = Nvc_defs[row];
  // This test comes before the code is read, because params has just nparams entries: "Area(1,2)"
  // is stopped here at pos 1.
  if (pos >= f.nparams) return refuse("Expression has too many parameters.");
  const int code = f.params[pos];
  const int k = pos - 1;
  // Such a code is accepted without storing anything; the slot keeps what the caller put there,
  // which is 0 under var_parse_gen_func().
  if (code == 15 || code > 21) return 1;
  if (code <= 4) {
    // A caller that wants no part list passes null, and the parts argument is then accepted
    // without being read.
    if (!part_count || !parts) return 1;
    return gather_parts(text, part_count, parts, from_command);
  }
  // An optional number that was given is treated like a required one. If its text is empty it
  // falls through to the next branch, which records the omission.
  if (code == 11 || code == 12 || code == 13 || (code == 18 && text[0])) {
    if (number_param(f, pos, text, &values[k]) < 0) return -1;
    kinds[k] = CALC_KIND_NUMBER;
    types[k] = 0;
    return 1;
  }
  if (code == 18) {
    // A typed -1 gives the same value, so the kind, not the value, tells whether the argument was
    // left out.
    values[k] = -1.0f;
    kinds[k] = CALC_KIND_OMITTED;
    types[k] = 0;
    return 1;
  }
  if (code == 14) {
    static const char *const comps[] = {"[X]", "[Y]", "[Z]"};
    // "[X]", "[Y]" and "[Z]" in either case become 0, 1 and 2; other text, "[]" for the magnitude
    // included, keeps the 3.
    values[k] = 3.0f;
    for (int c = 0; c < 3; c++)
      if (strcasecmp(text, comps[c]) == 0) values[k] = (float)c;
    kinds[k] = CALC_KIND_COMPONENT;
    types[k] = 0;
    return 1;
  }
  // A variable, by name (or by the name a restored context file mapped).
  int r = varindx_by_name(text);
  // The name may be one the context file used for a variable that has another name now. The
  // context table gives a uniq_id, and the loop turns that into a row of the present table.
  if (r < 0 && Context_old_varcnt > 0) {
    int uniq = cmd_varindx_from_contexttable(text);
    for (int i = 0; uniq >= 0 && Variables && i < Var_avail_cnt; i++)
      if (Variables[i].uniq_id == uniq) r = i;
  }
  if (r < 0) {
    // Names are looked up before numbers, so a number is considered only when no variable matches,
    // and only for code 10. check_float() separates text that is no number at all, which gets the
    // plain refusal below, from a number that number_param() may still find out of range.
    if (code == 10 && text[0] && check_float(text) == 1) {
      if (number_param(f, pos, text, &values[k]) < 0) return -1;
      kinds[k] = CALC_KIND_NUMBER;
      types[k] = 0;
      return 1;
    }
    return refuse(code == 10 ? "Parameter does not match it's specification."
                             : "Variable does not exist.");
  }
  const Variable_rec &v = Variables[r];
  // An order of 1 marks an element-based variable. The test switch Test_out_elembase_usage lifts
  // this refusal.
  if (differentiates(f.syntax) && v.order == 1 && !Test_out_elembase_usage)
    return refuse("This general function does not currently allow usage of element based "
                  "variables.");
  // The message box is shown inside the call, so nothing more is reported here.
  if (var_check_variable(code, v.type, 1) < 0) return -1;
  // Scalars and complex scalars get the same kind below, as do vectors and complex vectors, so
  // this entry is what still tells 0 from 5 and 1 from 6.
  types[k] = v.type;
  switch (v.type) {
    case 0:
    case 5:
      // Ids travel in the same float array as numbers. A float holds whole numbers exactly up to
      // 16777216, so an id below that comes back unchanged.
      values[k] = (float)v.id;
      kinds[k] = CALC_KIND_SCALAR;
      break;
    case 1:
    case 6:
      values[k] = (float)v.id;
      kinds[k] = CALC_KIND_VECTOR;
      break;
    case 4:
      values[k] = (float)v.id;
      kinds[k] = CALC_KIND_TENSOR;
      break;
    case -1: {
      // A constant goes as its value: the servers compute with numbers.
      float value = 0.0f;
      if (what_are_constants(v.id, &value, 0) < 0)
        return refuse("Parameter does not match it's specification.");
      values[k] = value;
      kinds[k] = CALC_KIND_NUMBER;
      // Replaces the -1 stored above, so a constant looks just like a typed number: one holding
      // 1.4 gives value 1.4, CALC_KIND_NUMBER and type 0.
      types[k] = 0;
      break;
    }
    default:
      // Coordinates and Time are no values a server function can take.
      return refuse("In correct variable type for this operation.");
  }
  return 1;
}

// ---- splitting a call ---------------------------------------------------------------

int var_parse_gen_func(const char *text, int row, int *part_count, int **parts, int *nparams,
                       float **values, int **kinds, int **types, int from_command) {
  // The outputs are cleared first and set only on success, so after a failure there is nothing to
  // release. After a success the caller owns the part list and the three arrays and must release
  // them with free().
  if (part_count) *part_count = 0;
  if (parts) *parts = nullptr;
  *nparams = 0;
  *values = nullptr;
  *kinds = nullptr;
  *types = nullptr;
  if (row < 0 || row >= NVC_FUNCTIONS || !text) return refuse("Expression syntax error.");
  const int n = Nvc_defs[row].nparams;
  // One entry more than is used, since the parts take no slot. Every row has at least one
  // parameter, so the size is never 0 and a null result does mean a failed allocation.
  float *vals = (float *)calloc(n, sizeof(float));
  int *kds = (int *)calloc(n, sizeof(int));
  int *tps = (int *)calloc(n, sizeof(int));
  int count = 0, *list = nullptr;
  // Shared way out for all failures below: it releases what was gathered so far and returns -1,
  // and a null message means that the box has already been shown.
  auto fail = [&](const char *message) {
    if (message) disperr(message);
    free(vals);
    free(kds);
    free(tps);
    free(list);
    return -1;
  };
  if (!vals || !kds || !tps) {
    report_alloc_failure(__LINE__, __FILE__, "var_parse_gen_func");
    return fail("Could not allocate memory for function parameters.");
  }
  const char *p = strchr(text, '(');
  if (!p) return fail("Expression syntax error. No starting parenthesis.");
  p++;
  int last = 0;  // position of the last parameter given (a trailing "," adds none)
  // Traced for "Max(plist, p, [Y])" with a vector p: pos 0 fills the part list, pos 1 puts the id
  // of p in slot 0, pos 2 puts 1 in slot 1. last ends as 2, the number of filled slots, since pos
  // 0 has none.
  for (int pos = 0;; pos++) {
    char param[NVC_PARAM_TEXT];
    size_t len = 0;
    bool too_long = false;
    for (; *p && *p != ',' && *p != ')'; p++) {
      // Blanks are dropped inside an argument as well as around it, so "[ X ]" reads as "[X]".
      if (*p == ' ' || *p == '\t' || *p == '\n') continue;
      // Leaves one byte for the terminator. Text that is too long is still scanned to its
      // delimiter, so a missing ")" is reported ahead of the length.
      if (len + 1 < sizeof param)
        param[len++] = *p;
      else
        too_long = true;
    }
    param[len] = '\0';
    if (!*p) return fail("Expression syntax error. No ending parenthesis.");
    // Steps over the delimiter, so that the next round starts at the following argument; end
    // remembers whether there is one.
    const char end = *p++;
    if (too_long) return fail("Parameter does not match it's specification.");
    // An empty optional argument still has to go through the check, because that is where
    // CALC_KIND_OMITTED is stored. The pos < n test protects the look into params.
    bool optional = pos < n && Nvc_defs[row].params[pos] == 18;
    if (len > 0 || optional) {
      // Too many arguments are caught in this call, since it refuses a position of nparams or
      // more.
      if (var_check_genfunc_param(row, pos, param, part_count ? &count : nullptr,
                                  part_count ? &list : nullptr, vals, kds, tps,
                                  from_command) < 0)
        return fail(nullptr);
      last = pos;
    } else if (end == ',' || pos < n) {
      // An empty argument is an error unless it comes after the last possible one: "Area(1,)" is
      // accepted and last stays 0, while "Max(1,p,)" fails because pos 2 is below n = 3.
      return fail("Expression syntax error. Missing parameter.");
    }
    // A call may end after any argument. "Max(1,p)" is accepted without its component and gives
    // one value; text after the ")" is not examined.
    if (end == ')') {
      *nparams = last;
      break;
    }
  }
  if (part_count) *part_count = count;
  // If the caller asked for the count but not for the list, the list has no owner and is released
  // here.
  if (parts)
    *parts = list;
  else
    free(list);
  *values = vals;
  *kinds = kds;
  *types = tps;
  return 1;
}

// ---- the dialog actions ---------------------------------------------------------------

int var_create_getparts() {
  const Var_calc_dialog_calls_rec &d = Var_calc_dialog_calls;
  const char *expr = d.expression ? d.expression() : nullptr;
  // Without a dialog there is no expression to complete, and the result is still 1, so the guide
  // can go on.
  if (!expr || !d.insert) return 1;
  size_t n = strlen(expr);
  // The selection is inserted only if the expression stops where an argument is due. After "Area("
  // it adds "plist" or "allplist"; after "Area(3" the user has typed a part number, and the text
  // is left alone.
  if (n == 0 || (expr[n - 1] != ',' && expr[n - 1] != '(')) return 1;
  // With no parts selected the call is made for all parts instead of being refused.
  d.insert(d.parts_selected && d.parts_selected() ? "plist" : "allplist");
  return 1;
}

// This and the next three adapt the dialog's actions to the one signature the tables need. The
// parameter code matters to the variable pick only, which passes it on; parts and components
// ignore it.
int var_calc_pick_parts(int) { return var_create_getparts(); }
int var_calc_pick_component(int) { return var_select_component(); }
int var_calc_pick_variable(int code) { return var_select_actvar(code); }
// For arguments the user types into the expression: reporting success makes the guide add its ","
// or ")" after the typed text. The number itself is not checked until the call is parsed.
int var_calc_pick_none(int) { return 1; }

// Passes the news of changed variables on to the trace animation menu, if its hook is set, and
// then to the parts, whose result is returned.
int var_info_updtneeded() {
  if (Var_neighbour_calls.traceanim_menu_stale) Var_neighbour_calls.traceanim_menu_stale();
  return part_var_updtneeded();
}
