// Coded annotation texts filled by the real stand-in server: the geometry
// description lines and a variable's description line of a case read from
// a legacy VTK file, asked for with "send strings".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/cases.h"
#include "client/conect.h"
#include "data_server.h"
#include "model/annotation.h"
#include "model/case_files.h"
#include "model/variables.h"
#include "palette/annot_codes.h"
#include "test_variables.h"

namespace {

TEST(AnnotCodesServer, HeaderCodesShowTheCasesDescriptionLines) {
  qtest::DataServer s("vtk/mixed.vtk");
  ASSERT_GE(s.ch, 0);
  const Ds_case_rec &m = s.model;
  ASSERT_FALSE(m.vars.empty());
  const Case_rec saved_case = Case_info[0];
  const int saved_online = Online[1], saved_sock = Isockt[0], saved_gexist = Gexist[0];
  Case_info[0].active = 1;
  Online[1] = 1;
  Isockt[0] = s.ch;
  Gexist[0] = 1;
  {
    qtest::TestVariables rows;
    Variable_rec v{};
    snprintf(v.name, sizeof v.name, "%.19s", m.vars[0].name.c_str());
    for (int &sid : v.server_id) sid = -1;
    v.server_id[0] = 0;
    rows.add(v);
    text_line_init();
    int geom = make_new_text_annotation("<\\\\geom C1 1\\\\> (<\\\\geom C1 2\\\\>)");
    int var = make_new_text_annotation((std::string("<\\\\vari C1 ") + v.name + "\\\\>").c_str());
    ASSERT_GE(geom, 0);
    ASSERT_GE(var, 0);
    const std::string file = m.source.substr(m.source.find_last_of('/') + 1);
    EXPECT_EQ(std::string(Annot_texts[geom].text), file + " (" + m.format + ")");
    const std::string desc =
        m.vars[0].description.empty() ? m.vars[0].name : m.vars[0].description;
    EXPECT_EQ(std::string(Annot_texts[var].text), desc.substr(0, ANNOT_SHOWN_LEN));
    text_line_init();
  }
  Case_info[0] = saved_case;
  Online[1] = saved_online;
  Isockt[0] = saved_sock;
  Gexist[0] = saved_gexist;
  // each expansion that needed the lines asked once
  std::string log = s.log();
  size_t asked = 0;
  for (size_t at = log.find("send strings"); at != std::string::npos;
       at = log.find("send strings", at + 1))
    asked++;
  EXPECT_EQ(asked, 2u) << log;
}

}  // namespace
