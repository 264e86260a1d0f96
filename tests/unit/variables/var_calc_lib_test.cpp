// The calculator's function library: look-up by the text in front of "(",
// the splitting of a call into parameters (blanks dropped, components,
// optional numbers, numbers where a variable may stand, constants as their
// values), and the messages of refused calls, over a small variable table
// and part table of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "calc_fixture.h"
#include "client/cmd_tables.h"
#include "client/testcmd.h"
#include "model/variables.h"
#include "parts/part_apply.h"
#include "test_variables.h"
#include "variables/var_calc_lib.h"
#include "variables/var_table.h"

using namespace qtest;

namespace {


// Gives the parser nine variables, parts 1 and 3, and a selection of both. The ids run from 0 in
// the order of adding and the server ids lie 100 higher, so a parsed value of 1 can only be
// velocity's id, not its server id.
class CalcLib : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    vars_.add(calc_var_row("temperature", 0, 0, 100));
    vars_.add(calc_var_row("velocity", 1, 1, 101));
    // The last argument gives this row order 1 where the others have 4. The refusal of element
    // based variables is tested with it.
    vars_.add(calc_var_row("evel", 1, 2, 102, -1, 0, 1));
    vars_.add(calc_var_row("stress", 4, 3, 103));
    vars_.add(calc_var_row("harm", 5, 4, 104));
    vars_.add(calc_var_row("c1", -1, 5, 105));
    vars_.add(calc_var_row("Coordinates", 2, 6, 106));
    vars_.add(calc_var_row("u", 0, 7, 107));
    vars_.add(calc_var_row("v", 0, 8, 108));
    float c = 2.5f;
    // Gives c1, id 5, the value 2.5 that the KinEn call below must show in place of the id.
    what_are_constants(5, &c, 1);
    model_part(1, "hex");
    model_part(3, "shell");
    int sel[] = {1, 3};
    cmd_part_selection_set(2, sel);
  }
  void TearDown() override {
    cmd_part_selection_set(0, nullptr);
    // Takes back what the developer line in the refusal test switches on, so that later tests
    // refuse element based inputs again.
    Test_out_elembase_usage = 0;
    PartsTest::TearDown();
  }
  TestVariables vars_;
};

// What one call gave, copied out of the parser's arrays. The vectors stay empty when the call was
// refused.
struct Parsed {
  int rc = 0, np = 0, nparams = 0;
  std::vector<int> parts, kinds, types;
  std::vector<float> values;
  std::string err;
};

// Looks up the function and parses the call, then copies and frees the arrays. The text must begin
// with a name the look-up knows, since its row number indexes the function table after a success.
Parsed parse(const char *text, int from_command = 1) {
  Parsed p;
  int row = var_checkfor_genfunc(text);
  int *parts = nullptr, *kinds = nullptr, *types = nullptr;
  float *values = nullptr;
  testing::internal::CaptureStderr();
  p.rc = var_parse_gen_func(text, row, &p.np, &parts, &p.nparams, &values, &kinds, &types,
                            from_command);
  p.err = testing::internal::GetCapturedStderr();
  if (p.rc == 1) {
    p.parts.assign(parts, parts + p.np);
    // The length comes from the function's row, not from the number of parameters found, so the
    // slot of an optional number left out can be checked too.
    int n = Nvc_defs[row].nparams;
    p.values.assign(values, values + n);
    p.kinds.assign(kinds, kinds + n);
    p.types.assign(types, types + n);
  } else {
    // A refused call must hand back no arrays.
    EXPECT_EQ(parts, nullptr);
    EXPECT_EQ(values, nullptr);
  }
  free(parts);
  free(values);
  free(kinds);
  free(types);
  return p;
}

// Walks the function table to the row without syntax and checks it against the rules the parser
// and the dialog rely on.
TEST(CalcLibTable, RowsEndWithZerosAndNamesFindTheirOwnRow) {
  int n = 0;
  while (Nvc_defs[n].syntax) {
    const Calc_function_rec &f = Nvc_defs[n];
    const char *paren = strchr(f.syntax, '(');
    ASSERT_NE(paren, nullptr) << f.syntax;
    // Looking up a row's own syntax must lead back to that row. An earlier row that also fitted
    // the name, as Pres might fit PresCoef, would hide it.
    EXPECT_EQ(var_checkfor_genfunc(f.syntax), n) << f.syntax;
    // Every row begins with a part list, and its dialog actions follow its codes.
    EXPECT_LE(f.params[0], 4) << f.syntax;
    EXPECT_EQ(f.cbacks[0], &var_calc_pick_parts) << f.syntax;
    // Parameter 0 is the part list, checked above. For the rest, code 14 wants the component
    // action, codes 11, 12, 13 and 18 want none, and other codes want a variable.
    for (int k = 1; k < f.nparams; k++) {
      int code = f.params[k];
      Calc_list_cback want = code == 14 ? &var_calc_pick_component
                             : (code == 11 || code == 12 || code == 13 || code == 18)
                                 ? &var_calc_pick_none
                                 : &var_calc_pick_variable;
      EXPECT_EQ(f.cbacks[k], want) << f.syntax << " parameter " << k;
      EXPECT_LT(f.prompts[k], NVC_PROMPTS);
    }
    n++;
  }
  EXPECT_EQ(n, NVC_FUNCTIONS);
  // PlistNeedsASelection passes 36 as the row of a Max call, so a row inserted before it has to be
  // noticed.
  EXPECT_EQ(Nvc_defs[36].code, 9);
  EXPECT_STREQ(Nvc_math[NVC_MATH - 1], "TAN");
}

// A shortened name finds a row that begins with it, so Temper leads to Temperature, while the full
// name Pres is not taken for PresCoef. A blank before the parenthesis, other letter case, an empty
// name or a missing parenthesis finds nothing.
TEST(CalcLibTable, LookUpByTheTextBeforeTheParenthesis) {
  struct Case {
    const char *text;
    const char *found;  // syntax of the row, null: no general function
  } cases[] = {
      {"Pres(plist,d,e,v,1.4)", "Pres(part, density, total energy, velocity, ratio)"},
      {"PresCoef(plist)", "PresCoef(part, density, total energy, velocity, ratio, free density, "
                          "free speed of sound, free velocity)"},
      {"Temper(plist)", "Temperature(part, density, total energy, velocity, ratio, gas)"},
      {"Den(plist)", "DensityLogNorm(part, density, free density)"},
      {"Max (plist,v,[X])", nullptr},
      {"max(plist,v,[X])", nullptr},
      {"(a+b)", nullptr},
      {"velocity*2", nullptr},
  };
  for (const Case &c : cases) {
    int row = var_checkfor_genfunc(c.text);
    if (!c.found)
      EXPECT_EQ(row, -1) << c.text;
    else
      EXPECT_STREQ(row >= 0 ? Nvc_defs[row].syntax : "", c.found) << c.text;
  }
}

// A variable comes back as its id, a number as itself, and a component as 0 to 3 for X, Y, Z and
// W. The kind tells them apart: 3 for a number, 9 for a component. In Cmplx a trailing comma
// counts the optional number as given but empty, with value -1 and kind 10; without the comma the
// count is 2 and the slot stays zero.
TEST_F(CalcLib, CallsSplitIntoTheirParameters) {
  struct Case {
    const char *text;
    int nparams;
    std::vector<float> values;
    std::vector<int> kinds;
  } cases[] = {
      {"Max( plist , velocity , [y] )", 2, {1, 1}, {1, 9}},
      {"Max(plist,velocity,[W])", 2, {1, 3}, {1, 9}},
      {"Max(plist,velocity,[X],)", 2, {1, 0}, {1, 9}},
      {"Cmplx(plist,u,v,)", 3, {7, 8, -1}, {0, 0, 10}},
      {"Cmplx(plist,u,v)", 2, {7, 8, 0}, {0, 0, 0}},
      {"Cmplx(plist,u,v,45)", 3, {7, 8, 45}, {0, 0, 3}},
      {"MakeVect(plist,u,v,0)", 3, {7, 8, 0}, {0, 0, 3}},
      {"TensorComponent(plist,stress,2.5,1)", 3, {3, 2.5f, 1}, {11, 3, 3}},
      {"Speed(plist,evel)", 1, {2}, {1}},
      {"CmplxModu(plist,harm)", 1, {4}, {0}},
      {"CmplxModu(plist,temperature)", 1, {0}, {0}},
      // A constant goes as its value.
      {"KinEn(plist,velocity,c1)", 2, {1, 2.5f}, {1, 3}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Parsed p = parse(c.text);
    // Stops at a refused call, because its vectors are empty and the loop below would read past
    // their end.
    ASSERT_EQ(p.rc, 1) << p.err;
    EXPECT_EQ(p.nparams, c.nparams);
    EXPECT_EQ(p.parts, (std::vector<int>{1, 3}));
    // Runs over the expected values, which for Cmplx without its number are one more than the
    // parameters counted.
    for (size_t k = 0; k < c.values.size(); k++) {
      EXPECT_FLOAT_EQ(p.values[k], c.values[k]) << "value " << k + 1;
      EXPECT_EQ(p.kinds[k], c.kinds[k]) << "kind " << k + 1;
    }
  }
  Parsed all = parse("Area(allplist)");
  // All parts are passed on as the single number -1, not as a list of the parts there are.
  EXPECT_EQ(all.parts, (std::vector<int>{-1}));
  Parsed one = parse("Vol(3)");
  EXPECT_EQ(one.parts, (std::vector<int>{3}));
  // The part list is not counted among the parameters.
  EXPECT_EQ(one.nparams, 0);
}

// The message depends on what may stand in a place: an unknown name in Max is a missing variable,
// but in the last place of KinEn, where a number may stand too, it is a parameter that does not
// match. The parse helper also checks that no arrays come back.
TEST_F(CalcLib, RefusedCallsSayWhyAndLeaveNothing) {
  struct Case {
    const char *text;
    const char *message;
  } cases[] = {
      {"Area(plist,x)", "Expression has too many parameters."},
      {"Area()", "Expression syntax error. Missing parameter."},
      {"Max(plist,,[X])", "Expression syntax error. Missing parameter."},
      {"Max(plist,velocity,[X]", "Expression syntax error. No ending parenthesis."},
      {"Area(12a)", "Parts incorrectly specified."},
      {"Area(7)", "Specified part does not exist."},
      {"Max(plist,nothing)", "Variable does not exist."},
      {"KinEn(plist,velocity,rho)", "Parameter does not match it's specification."},
      {"OffsetVar(plist,velocity,1x)", "Parameter does not match it's specification."},
      {"Vort(plist,evel)",
       "This general function does not currently allow usage of element based variables."},
      {"Speed(plist,temperature)", "In correct variable type for this operation."},
      {"TensorEigenvalue(plist,velocity,1)", "In correct variable type for this operation."},
      {"Speed(plist,Coordinates)", "In correct variable type for this operation."},
      {"Max(plist,aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa)",
       "Parameter does not match it's specification."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Parsed p = parse(c.text);
    EXPECT_EQ(p.rc, -1);
    EXPECT_NE(p.err.find(c.message), std::string::npos) << p.err;
  }
  // The developer line lets element-based inputs through.
  EXPECT_EQ(placom("test: comp_elem_based"), 1);
  // The very call refused in the table above.
  EXPECT_EQ(parse("Vort(plist,evel)").rc, 1);
}

TEST_F(CalcLib, PlistNeedsASelection) {
  // Undoes the selection made in SetUp.
  cmd_part_selection_set(0, nullptr);
  Parsed cmd = parse("Area(plist)", 1);
  EXPECT_EQ(cmd.rc, -1);
  EXPECT_NE(cmd.err.find("No parts selected."), std::string::npos);
  // From the dialog: the main part list's selection (none without a list).
  auto keep = part_selected_parts_windep;
  part_selected_parts_windep = nullptr;
  Parsed dlg = parse("Area(plist)", 0);
  EXPECT_NE(dlg.err.find("No parts selected."), std::string::npos);
  // Answers with part 3 while the command selection is still empty, so the 3 expected below can
  // only have come through this hook.
  part_selected_parts_windep = [](int, int *count, int **internal, int **numbers) {
    *count = 1;
    *internal = (int *)calloc(1, sizeof(int));
    *numbers = (int *)malloc(sizeof(int));
    (*numbers)[0] = 3;
    return 1;
  };
  Parsed sel = parse("Area(plist)", 0);
  // Put back before the check, so that the hook does not stay in place for other tests.
  part_selected_parts_windep = keep;
  EXPECT_EQ(sel.parts, (std::vector<int>{3}));
  // Without a part count the parts are not gathered at all.
  int np = 0, *kinds = nullptr, *types = nullptr;
  float *values = nullptr;
  // Nothing is selected here, yet plist passes because no part list is asked for. The np argument
  // receives the parameter count.
  EXPECT_EQ(var_parse_gen_func("Max(plist,velocity,[Z])", 36, nullptr, nullptr, &np, &values,
                               &kinds, &types, 1),
            1);
  // The component [Z] as its number.
  EXPECT_FLOAT_EQ(values[1], 2.0f);
  free(values);
  free(kinds);
  free(types);
}

// Lists for four variable types which parameter codes take them, and tries the codes 5 to 21
// against each list, so a code accepted by mistake fails as well as one wrongly refused. Type 5
// fits the whole range and is checked apart.
TEST(CalcLibTable, VariableTypesAcceptedByCode) {
  struct Case {
    int type;
    std::vector<int> accepted;
  } cases[] = {{-1, {8, 9, 10}},
               {0, {6, 7, 8, 10, 16, 17, 19, 20}},
               {1, {5, 7, 8, 16, 17, 19}},
               {4, {20, 21}}};
  for (const Case &c : cases)
    for (int code = 5; code <= 21; code++) {
      bool want = false;
      for (int a : c.accepted) want = want || a == code;
      EXPECT_EQ(var_check_variable(code, c.type, 0), want ? 1 : -1)
          << "type " << c.type << " code " << code;
    }
  for (int code = 5; code <= 21; code++) EXPECT_EQ(var_check_variable(code, 5, 0), 1);
}

// Stands in for the dialog with a string as its expression field. The variables are static so that
// the lambdas can reach them without capturing. After an opening parenthesis the action adds
// plist, or allplist when no part is selected; after other text, as in the third case, it adds
// nothing but still returns 1.
TEST(CalcLibTable, PartActionInsertsAfterCommaOrParenthesis) {
  static std::string field;
  static int selected = 0;
  // A copy of the whole record, put back at the end because the hooks set below belong to this
  // test alone.
  Var_calc_dialog_calls_rec keep = Var_calc_dialog_calls;
  Var_calc_dialog_calls.expression = [] { return field.c_str(); };
  Var_calc_dialog_calls.insert = [](const char *t) { field += t; };
  Var_calc_dialog_calls.parts_selected = [] { return selected; };
  struct Case {
    const char *before;
    int selected;
    const char *after;
  } cases[] = {{"Max(", 1, "Max(plist"}, {"Max(", 0, "Max(allplist"}, {"Max(plist,v", 1, "Max(plist,v"}};
  for (const Case &c : cases) {
    field = c.before;
    selected = c.selected;
    EXPECT_EQ(var_create_getparts(), 1);
    EXPECT_EQ(field, c.after);
  }
  Var_calc_dialog_calls = keep;
}

}  // namespace
